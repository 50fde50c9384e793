#include "download/phone_install.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <tuple>
#include <filesystem>
#include <vector>

#include "download/background_call.h"
#include "download/transfer_session.h"
#include "phone/adb_client.h"
#include "platform/form.h"
#include "platform/services.h"

namespace qf {
namespace {

struct Phone {
    std::string serial;
    QString name;  // its model, as the player knows the phone
};

struct Listing {
    std::vector<Phone> ready;
    int locked = 0;  // connected, but USB debugging not allowed yet
};

phone::ClientOptions OptionsOf(const PhoneAccess& access) {
    phone::ClientOptions options;
    options.port = access.port;
    options.startServer = access.startServer;
    options.adbProgram = access.adbProgram.toStdString();
    options.searchPath = access.searchPath.toStdString();
    return options;
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A failure to reach the server (none running, adb not installed) lists no phone: the
// player who has none connected is asked nothing.
Listing List(const phone::ClientOptions& options) {
    phone::AdbClient client(options);
    const auto devices = client.Devices();
    Listing listing;
    if (!devices.ok()) return listing;
    for (const phone::DeviceEntry& device : devices.value) {
        if (device.state == phone::DeviceState::Unauthorized) ++listing.locked;
        if (device.state != phone::DeviceState::Device) continue;
        // The phone's own name for itself; the server's list spells it with '_' for spaces.
        const auto model = client.Model(device.serial);
        QString name = model.ok() ? FromUtf8(model.value) : QString();
        if (name.isEmpty()) name = FromUtf8(device.model).replace(u'_', u' ');
        if (name.isEmpty()) name = FromUtf8(device.serial);
        listing.ready.push_back({device.serial, name});
    }
    // The server lists phones in an order of its own; the player finds one by its name.
    std::sort(listing.ready.begin(), listing.ready.end(), [](const Phone& a, const Phone& b) {
        return std::tie(a.name, a.serial) < std::tie(b.name, b.serial);
    });
    return listing;
}

QString InstallQuestion(const QString& game, const QString& phone) {
    return QStringLiteral("Install %1 on %2?").arg(game, phone);
}

QString PickPrompt(const QString& game) {
    return QStringLiteral("Several phones are connected. Which one should %1 be installed on?")
        .arg(game);
}

QString LockedPrompt() {
    return QStringLiteral(
        "A phone is connected, but it has not allowed this computer to install games on it. "
        "Unlock the phone, allow USB debugging when it asks, then press Retry.");
}

struct Outcome {
    QString text;
    int style;
};

Outcome OutcomeOf(const phone::Status& status, const QString& phone) {
    using phone::Failure;
    switch (status.failure) {
    case Failure::None:
        return {QStringLiteral("Installed on %1.").arg(phone), vbOKOnly | vbInformation};
    case Failure::InstallRefused: {
        if (status.code.empty()) {
            return {QStringLiteral("The phone refused the package: %1").arg(FromUtf8(status.detail)),
                    vbOKOnly | vbExclamation};
        }
        const std::string_view reason = phone::RefusalReason(status.code);
        return {QStringLiteral("The phone refused the package: %1 (%2)")
                    .arg(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())),
                         FromUtf8(status.code)),
                vbOKOnly | vbExclamation};
    }
    case Failure::ConnectionLost:
    case Failure::TimedOut:
    case Failure::NoDevice:
    case Failure::DeviceOffline:
        return {QStringLiteral("The connection to %1 was lost before the game was installed, "
                               "so it is not on the phone. Connect the phone again and download "
                               "the game once more to install it.")
                    .arg(phone),
                vbOKOnly | vbExclamation};
    case Failure::DeviceUnauthorized:
        return {QStringLiteral("%1 no longer allows this computer to install games on it. Unlock "
                               "the phone, allow USB debugging, and download the game once more "
                               "to install it.")
                    .arg(phone),
                vbOKOnly | vbExclamation};
    default:
        return {QStringLiteral("The game could not be installed on %1: %2.")
                    .arg(phone, FromUtf8(phone::Printable(status.detail, 200))),
                vbOKOnly | vbExclamation};
    }
}

}  // namespace

PhoneInstaller::PhoneInstaller(Form& form, Services& services, TransferSession& session)
    : form_(form), services_(services), session_(session), calls_(std::make_unique<BackgroundCall>()) {}

PhoneInstaller::~PhoneInstaller() = default;

void PhoneInstaller::Offer(const QString& game, const QString& package) {
    if (!services_.phone.enabled) return;
    const Form::Opening opening = form_.CurrentOpening();
    const phone::ClientOptions options = OptionsOf(services_.phone);
    MessageBoxes& boxes = *services_.messages;

    std::vector<Phone> ready;
    for (;;) {
        const auto listed = calls_->Await<Listing>(
            [options](BackgroundCall::Shared&) { return List(options); }, opening);
        if (!listed) return;
        if (!listed->ready.empty()) {
            ready = listed->ready;
            break;
        }
        if (listed->locked == 0) return;
        if (boxes.Show(form_.Widget(), LockedPrompt(), vbRetryCancel | vbExclamation) != vbRetry)
            return;
        if (!opening.StillOpen()) return;
    }

    Phone target = ready.front();
    if (ready.size() == 1) {
        if (boxes.Show(form_.Widget(), InstallQuestion(game, target.name), vbYesNo | vbQuestion) !=
            vbYes)
            return;
    } else {
        QStringList choices;
        for (const Phone& phone : ready)
            choices << QStringLiteral("%1 (%2)").arg(phone.name, FromUtf8(phone.serial));
        const int picked = boxes.Choose(form_.Widget(), PickPrompt(game), choices);
        if (picked < 0 || picked >= static_cast<int>(ready.size())) return;
        target = ready[static_cast<std::size_t>(picked)];
    }
    if (!opening.StillOpen()) return;

    const qint64 size = QFileInfo(package).size();
    session_.SetStatusText(QStringLiteral("Installing on %1...").arg(target.name));
    session_.ShowSent(0, size);
    const std::filesystem::path path(package.toStdU16String());
    const std::string serial = target.serial;
    const auto installed = calls_->Await<phone::Status>(
        [options, serial, path](BackgroundCall::Shared& shared) {
            return phone::AdbClient(options).Install(
                serial, path, [&shared](std::uint64_t sent, std::uint64_t total) {
                    shared.done = sent;
                    shared.total = total;
                    BackgroundCall::Wake();
                    return !shared.stop;
                });
        },
        opening,
        [this](const BackgroundCall::Shared& shared) {
            session_.ShowSent(static_cast<qint64>(shared.done), static_cast<qint64>(shared.total));
        });
    // A closed window stopped the install; there is no one left to tell.
    if (!installed) return;
    const Outcome outcome = OutcomeOf(*installed, target.name);
    session_.SetStatusText(installed->ok() ? QStringLiteral("Installed on %1.").arg(target.name)
                                           : QStringLiteral("Not installed."));
    boxes.Show(form_.Widget(), outcome.text, outcome.style);
}

}  // namespace qf

/*
 * Offers a verified package to the phones an ADB server reports, and streams it to the one chosen.
 * Offer lists the phones on a background call and repeats the listing after a Retry prompt while
 * only unauthorized phones are connected. It then asks a yes/no question for a single phone, or a
 * choice among several. The install runs on a second background call, whose progress callback
 * fills the shared counters that the waiting side hands to the session's bar and read-out. The
 * window's opening, taken once, goes to each wait and is checked after the prompts.
 */
#include "download/phone_install.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "download/background_call.h"
#include "download/transfer_session.h"
#include "phone/adb_client.h"
#include "platform/form.h"
#include "platform/services.h"

namespace qf {
namespace {

// A phone ready for an install: the serial addresses it on the server, and the name is what the
// prompts show.
struct Phone {
    std::string serial;
    std::string name;  // its model, as the player knows the phone
};

// What one listing found: phones in the Device state, sorted by name, and a count of unauthorized
// ones, which decides whether a Retry prompt is shown.
struct Listing {
    std::vector<Phone> ready;
    int locked = 0;  // connected, but USB debugging not allowed yet
};

// Copies the phone settings into client options, which each background call captures by value.
phone::ClientOptions OptionsOf(const PhoneAccess& access) {
    phone::ClientOptions options;
    options.port = access.port;
    options.startServer = access.startServer;
    options.adbProgram = access.adbProgram;
    options.searchPath = access.searchPath;
    return options;
}

// A failure to reach the server (none running, adb not installed) lists no phone: the
// player who has none connected is asked nothing.
Listing List(const phone::ClientOptions& options) {
    phone::AdbClient client(options);
    const auto devices = client.Devices();
    Listing listing;
    if (!devices.ok()) return listing;
    for (const phone::DeviceEntry& device : devices.value) {
        // Unauthorized phones are only counted; any state other than Device is then skipped, so
        // offline phones are neither counted nor listed.
        if (device.state == phone::DeviceState::Unauthorized) ++listing.locked;
        if (device.state != phone::DeviceState::Device) continue;
        // The phone's own name for itself; the server's list spells it with '_' for spaces.
        const auto model = client.Model(device.serial);
        // A failed or empty model query falls back to the listing's model field, then to the
        // serial.
        std::string name = model.ok() ? model.value : std::string();
        if (name.empty()) {
            name = device.model;
            std::replace(name.begin(), name.end(), '_', ' ');
        }
        if (name.empty()) name = device.serial;
        listing.ready.push_back({device.serial, name});
    }
    // The server lists phones in an order of its own; the player finds one by its name.
    std::sort(listing.ready.begin(), listing.ready.end(), [](const Phone& a, const Phone& b) {
        // Ties on name fall to the serial, so two phones of one model keep a fixed order.
        return std::tie(a.name, a.serial) < std::tie(b.name, b.serial);
    });
    return listing;
}

std::string InstallQuestion(const std::string& game, const std::string& phone) {
    return "Install " + game + " on " + phone + "?";
}

std::string PickPrompt(const std::string& game) {
    return "Several phones are connected. Which one should " + game + " be installed on?";
}

std::string LockedPrompt() {
    return "A phone is connected, but it has not allowed this computer to install games on it. "
           "Unlock the phone, allow USB debugging when it asks, then press Retry.";
}

struct Outcome {
    std::string text;
    int style;
};

// Maps an install's status to the final message and box style; only success gets the information
// icon.
Outcome OutcomeOf(const phone::Status& status, const std::string& phone) {
    using phone::Failure;
    switch (status.failure) {
    case Failure::None:
        return {"Installed on " + phone + ".", vbOKOnly | vbInformation};
    case Failure::InstallRefused: {
        // Without a refusal code the server's detail is shown as it came; with one, RefusalReason
        // words it and the code follows in parentheses.
        if (status.code.empty()) {
            return {"The phone refused the package: " + status.detail, vbOKOnly | vbExclamation};
        }
        const std::string_view reason = phone::RefusalReason(status.code);
        return {"The phone refused the package: " + std::string(reason) + " (" + status.code + ")",
                vbOKOnly | vbExclamation};
    }
    // These failures share one message: the install did not finish, so the player is told to
    // reconnect and download again.
    case Failure::ConnectionLost:
    case Failure::TimedOut:
    case Failure::NoDevice:
    case Failure::DeviceOffline:
        return {"The connection to " + phone +
                    " was lost before the game was installed, so it is not on the phone. "
                    "Connect the phone again and download the game once more to install it.",
                vbOKOnly | vbExclamation};
    case Failure::DeviceUnauthorized:
        return {phone +
                    " no longer allows this computer to install games on it. Unlock the phone, "
                    "allow USB debugging, and download the game once more to install it.",
                vbOKOnly | vbExclamation};
    // Any other failure names the phone and quotes the detail as Printable gives it.
    default:
        return {"The game could not be installed on " + phone + ": " +
                    std::string(phone::Printable(status.detail, 200)) + ".",
                vbOKOnly | vbExclamation};
    }
}

}  // namespace

PhoneInstaller::PhoneInstaller(Form& form, Services& services, TransferSession& session)
    : form_(form), services_(services), session_(session), calls_(std::make_unique<BackgroundCall>()) {}

PhoneInstaller::~PhoneInstaller() = default;

void PhoneInstaller::Offer(const std::string& game, const std::filesystem::path& package) {
    // With phone access disabled nothing is listed and nothing is asked.
    if (!services_.phone.enabled) return;
    // Taken before any wait, so a window closed and reopened meanwhile is not taken for the one
    // this offer belongs to.
    const Form::Opening opening = form_.CurrentOpening();
    const phone::ClientOptions options = OptionsOf(services_.phone);
    MessageBoxes& boxes = *services_.messages;

    std::vector<Phone> ready;
    // The loop ends with ready phones, or returns when the listing is abandoned, no phone is
    // connected at all, the player does not press Retry, or the window closed under the prompt.
    for (;;) {
        const auto listed = calls_->Await<Listing>(
            [options](BackgroundCall::Shared&) { return List(options); }, opening);
        if (!listed) return;
        if (!listed->ready.empty()) {
            ready = listed->ready;
            break;
        }
        if (listed->locked == 0) return;
        if (boxes.Show(&form_, LockedPrompt(), vbRetryCancel | vbExclamation) != vbRetry)
            return;
        if (!opening.StillOpen()) return;
    }

    // With one phone this target is asked about directly; with several, the pick replaces it.
    Phone target = ready.front();
    if (ready.size() == 1) {
        if (boxes.Show(&form_, InstallQuestion(game, target.name), vbYesNo | vbQuestion) != vbYes)
            return;
    } else {
        std::vector<std::string> choices;
        for (const Phone& phone : ready) choices.push_back(phone.name + " (" + phone.serial + ")");
        const int picked = boxes.Choose(&form_, PickPrompt(game), choices);
        // A cancelled or out-of-range choice ends the offer without installing.
        if (picked < 0 || picked >= static_cast<int>(ready.size())) return;
        target = ready[static_cast<std::size_t>(picked)];
    }
    // The window may have closed while a prompt was open; nothing is sent then.
    if (!opening.StillOpen()) return;

    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(package, error);
    // An unreadable size becomes 0, which the bar treats as an unknown length: 2048 bytes sent
    // then show as 2 (kilobytes).
    const std::int64_t size = error ? 0 : static_cast<std::int64_t>(bytes);
    session_.SetStatusText("Installing on " + target.name + "...");
    // ShowSent acts only in the session's Sending phase, which the session sets before calling
    // this offer.
    session_.ShowSent(0, size);
    const std::filesystem::path path = package;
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
            session_.ShowSent(static_cast<std::int64_t>(shared.done),
                              static_cast<std::int64_t>(shared.total));
        });
    // A closed window stopped the install; there is no one left to tell.
    if (!installed) return;
    const Outcome outcome = OutcomeOf(*installed, target.name);
    // The status line keeps a short result; the box carries the full outcome text.
    session_.SetStatusText(installed->ok() ? "Installed on " + target.name + "."
                                           : std::string("Not installed."));
    boxes.Show(&form_, outcome.text, outcome.style);
}

}  // namespace qf

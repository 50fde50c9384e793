#pragma once
// The download windows of a program folder of their own, with faked services and the network
// pointed at a local server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "download/catalog_entry.h"
#include "download/download_dialog.h"
#include "download/download_windows.h"
#include "download/local_http_server.h"
#include "download/update_program.h"
#include "platform/form.h"
#include "platform/network_session.h"
#include "platform/paths.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/window_set.h"
#include "platform/window_timer.h"
#include "support/fake_services.h"

// Readable failures: gtest prints Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qf::test {

// The tests name files and texts in Qt's types; the windows take UTF-8 and paths.
inline QString ToQString(const QString& text) { return text; }
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString ToQString(const std::string& text) { return ToQString(std::string_view(text)); }
inline QString ToQString(const char* text) { return ToQString(std::string_view(text)); }
inline QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.generic_u16string());
}
inline std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}
inline QStringList ToQStringList(const QStringList& texts) { return texts; }
inline QStringList ToQStringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << ToQString(text);
    return list;
}
// A path of the program's tables under |folder|, as ProgramPath finds it.
inline QString ProgramPathIn(const QString& folder, std::string_view relative) {
    return ToQString(ProgramPath(ToPath(folder), relative));
}
inline QString ProgramPathIn(const std::filesystem::path& folder, std::string_view relative) {
    return ToQString(ProgramPath(folder, relative));
}

// A catalog text as the tests compare it.
inline QString QCatalogText(std::string_view text) { return ToQString(text); }

inline QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// Certificates for the local HTTPS servers, made once per test run. The trusted one is added
// to the default trust store; the system's own authorities stay in it, so any other
// certificate is refused as it would be on the Internet.
inline const TlsIdentity& TrustedIdentity() {
    static const TlsIdentity identity = [] {
        std::optional<TlsIdentity> made = MakeSelfSignedIdentity();
        if (!made) throw std::runtime_error("openssl could not make a certificate");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificate(made->certificate);
        QSslConfiguration::setDefaultConfiguration(config);
        return *made;
    }();
    return identity;
}
inline const TlsIdentity& UntrustedIdentity() {
    static const TlsIdentity identity = [] {
        std::optional<TlsIdentity> made = MakeSelfSignedIdentity();
        if (!made) throw std::runtime_error("openssl could not make a certificate");
        return *made;
    }();
    return identity;
}

class DownloadFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 20000;

    // |checkPackages|: the dialogs check every package before it takes its name, as the
    // program's do. The transfer's own tests serve arbitrary bytes and leave the check out;
    // the check through the dialog is tested with signed packages (tests/download_check).
    explicit DownloadFixture(bool checkPackages = false) : checkPackages_(checkPackages) {
        services.programFolder = ToPath(folder.path());
        services.network = network.get();
        QDir(folder.path()).mkpath(QStringLiteral("File Download"));
        QDir(folder.path()).mkpath(QStringLiteral("Update"));
        CreateWindows();
    }
    // The download windows of a run of the program.
    void CreateWindows() {
        forms = CreateDownloadWindows(windows, services);
        for (const auto& form : forms) {
            // A test that goes wrong fails in seconds instead of waiting out the minute.
            SessionOf(*form).SetRequestTimeout(std::chrono::seconds(10));
            if (!checkPackages_) SessionOf(*form).SetPlacement({});
        }
    }
    ~DownloadFixture() override {
        windows.CloseAllWindows();
        forms.clear();
    }

    DownloadDialog& Dialog(const char* name) {
        auto* dialog = dynamic_cast<DownloadDialog*>(windows.Find(name));
        EXPECT_NE(dialog, nullptr) << name;
        return *dialog;
    }
    UpdateProgram& Updater() {
        return *dynamic_cast<UpdateProgram*>(windows.Find(UpdateProgram::kName));
    }

    // Points the built-in link |builtIn| at |url| instead.
    void Override(std::string_view builtIn, const QString& url) {
        services.linkOverrides.insert_or_assign(std::string(builtIn), url.toStdString());
    }
    void Override(const QString& builtIn, const QString& url) {
        Override(builtIn.toStdString(), url);
    }
    // What the message boxes said, in order.
    QString Prompt(std::size_t index) const {
        return ToQString(services.fakeMessages.shown.at(index).prompt);
    }
    QStringList Prompts() const {
        QStringList prompts;
        for (const auto& shown : services.fakeMessages.shown) prompts << ToQString(shown.prompt);
        return prompts;
    }
    // The links handed to the desktop, in order.
    QStringList Opened() const {
        QStringList opened;
        for (const auto& link : services.fakeShell.opened) opened << ToQString(link);
        return opened;
    }

    // Serves |response| at |path| and points the entry's direct link there.
    void Serve(const DownloadDialog& dialog, LocalHttpServer& on, const QString& path,
               Response response) {
        on.Route(path, std::move(response));
        Override(dialog.Entry().directLink, on.Url(path));
    }

    static TransferSession& SessionOf(Form& form) {
        if (auto* dialog = dynamic_cast<DownloadDialog*>(&form)) return dialog->Session();
        return dynamic_cast<UpdateProgram&>(form).Session();
    }

    // Runs |action| once, from inside whichever event loop runs at the time (a download
    // handler's yield included), as soon as |condition| holds.
    void When(std::function<bool()> condition, std::function<void()> action) {
        auto& timer = probes.emplace_back(std::make_unique<QTimer>());
        timer->setInterval(1);
        QTimer* raw = timer.get();
        QObject::connect(raw, &QTimer::timeout, raw,
                         [raw, condition = std::move(condition), action = std::move(action)] {
                             if (!condition()) return;
                             raw->stop();
                             action();
                         });
        timer->start();
    }

    template <typename T>
    static T* Control(const Form& form, const char* name) {
        QWidget* top = NativeWindow(form);
        return top ? top->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    static QString Text(const Form& form, const char* label) {
        const QLabel* control = Control<QLabel>(form, label);
        return control ? control->text() : QStringLiteral("<no %1>").arg(QLatin1String(label));
    }
    static void Click(const Form& form, const char* button) {
        QPushButton* control = Control<QPushButton>(form, button);
        ASSERT_NE(control, nullptr) << button;
        control->click();
    }
    static void ClickLabel(const Form& form, const char* label) {
        QLabel* control = Control<QLabel>(form, label);
        ASSERT_NE(control, nullptr) << label;
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Timer1 of an open window.
    static void FireReadout(const Form& form) {
        if (!form.IsOpen()) return;
        WindowTimer* timer = nullptr;
        if (const auto* dialog = dynamic_cast<const DownloadDialog*>(&form))
            timer = dialog->ReadoutTimer();
        else if (const auto* updater = dynamic_cast<const UpdateProgram*>(&form))
            timer = updater->ReadoutTimer();
        ASSERT_NE(timer, nullptr) << form.Name();
        timer->Fire();
    }

    // Runs the event loop until the session has no transfer under way.
    static bool WaitIdle(TransferSession& session) {
        return QTest::qWaitFor(
            [&] {
                return session.CurrentPhase() == TransferSession::Phase::Idle &&
                       !session.Inet1().StillExecuting();
            },
            kWaitMs);
    }

    // Presses "Download!" and runs the event loop until the first message box has been shown
    // and the transfer has ended.
    template <typename Window>
    bool DownloadUntilTheFirstBox(Window& window) {
        Click(window, "btnStartDL");
        return QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs) &&
               WaitIdle(window.Session());
    }

    QString PathOf(std::string_view relative) const { return ProgramPathIn(folder.path(), relative); }
    QString SavedPathOf(const DownloadDialog& dialog) const {
        return ProgramPathIn(folder.path(), dialog.Entry().savePath);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    bool checkPackages_;
    FakeServices services;
    QTemporaryDir folder;
    std::unique_ptr<NetworkSession> network = CreateNetworkSession();
    WindowSet windows;
    std::vector<std::unique_ptr<Form>> forms;
    LocalHttpServer server;
    std::vector<std::unique_ptr<QTimer>> probes;
};

}  // namespace qf::test

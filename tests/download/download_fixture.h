#pragma once
// The download windows of a program folder of their own, with faked services and the network
// pointed at a local server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "download/catalog_entry.h"
#include "download/download_dialog.h"
#include "download/download_windows.h"
#include "download/local_http_server.h"
#include "download/update_program.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/window_set.h"
#include "platform/window_timer.h"
#include "support/fake_services.h"

// Readable failures: gtest prints Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qf::test {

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
        services.programFolder = folder.path();
        services.network = &network;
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
        auto* dialog = dynamic_cast<DownloadDialog*>(windows.Find(QLatin1String(name)));
        EXPECT_NE(dialog, nullptr) << name;
        return *dialog;
    }
    UpdateProgram& Updater() {
        return *dynamic_cast<UpdateProgram*>(windows.Find(QLatin1String(UpdateProgram::kName)));
    }

    // Serves |response| at |path| and points the entry's direct link there.
    void Serve(const DownloadDialog& dialog, LocalHttpServer& on, const QString& path,
               Response response) {
        on.Route(path, std::move(response));
        services.linkOverrides.insert(CatalogText(dialog.Entry().directLink), on.Url(path));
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
        return form.Widget() ? form.Widget()->findChild<T*>(QLatin1String(name)) : nullptr;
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
    static void FireReadout(const Form& form) {
        for (WindowTimer* timer : form.Widget()->findChildren<WindowTimer*>()) {
            if (timer->objectName() == QLatin1String("Timer1")) timer->Fire();
        }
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

    QString PathOf(const char* relative) const {
        return ProgramPath(folder.path(), QLatin1String(relative));
    }
    QString SavedPathOf(const DownloadDialog& dialog) const {
        return ProgramPath(folder.path(), CatalogText(dialog.Entry().savePath));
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
    QNetworkAccessManager network;
    WindowSet windows;
    std::vector<std::unique_ptr<Form>> forms;
    LocalHttpServer server;
    std::vector<std::unique_ptr<QTimer>> probes;
};

}  // namespace qf::test

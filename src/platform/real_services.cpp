// The real services on Linux, on Qt.
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

#include "platform/connectivity_probe.h"
#include "platform/message_box.h"
#include "platform/network_session.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/time_of_day.h"
#include "platform/ui_qt/qt_access.h"
#include "platform/ui_qt/qt_strings.h"

namespace qf {
namespace {

class RealMessageBoxes final : public MessageBoxes {
public:
    int Show(const Form* owner, std::string_view prompt, int style) override {
        // The owner may close while the box is open (its window closed by another window's
        // handler): then the owner deletes the box with its children, so the box is not
        // kept on this stack, and the guard tells whether it still needs deleting.
        QPointer<QMessageBox> box = BuildMessageBox(NativeWindow(owner), ToQString(prompt), style);
        const int answer = RunMessageBox(*box);
        delete box.data();
        return answer;
    }
    int Choose(const Form* owner, std::string_view prompt,
               const std::vector<std::string>& choices) override {
        QStringList buttons;
        for (const std::string& choice : choices) buttons << ToQString(choice);
        QPointer<QMessageBox> box = BuildChoiceBox(NativeWindow(owner), ToQString(prompt), buttons);
        const int answer = RunChoiceBox(*box);
        delete box.data();
        return answer;
    }
};

class DesktopShell final : public Shell {
public:
    // Only web addresses go to the desktop: a file path or another scheme handed over here
    // could start a local program instead of the browser.
    void OpenLink(std::string_view target, const Form*) override {
        const QUrl url(ToQString(target), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) return;
        QDesktopServices::openUrl(url);
    }
};

class SystemClock final : public Clock {
public:
    double SecondsSinceMidnight() const override { return timeOfDay_.Seconds(); }

private:
    mutable TimeOfDay timeOfDay_;
};

class SystemRandom final : public RandomSource {
public:
    float Next() override {
        // A double just below 1 rounds up to 1.0f; the source promises values below 1.
        const auto value = static_cast<float>(QRandomGenerator::global()->generateDouble());
        return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
    }
};

// Outside Windows there is no registry; its values read as missing.
class NoRegistry final : public Registry {
public:
    std::string ReadMachineString(std::string_view, std::string_view) const override { return {}; }
};

struct RealServices : Services {
    RealMessageBoxes realMessages;
    DesktopShell realShell;
    SystemClock realClock;
    SystemRandom realRandom;
    NoRegistry realRegistry;
    NetworkSession realNetwork;
    HttpConnectivityProbe realProbe{kAppTitle};
};

}  // namespace

std::unique_ptr<Services> CreateRealServices(const std::filesystem::path& programFolder) {
    auto services = std::make_unique<RealServices>();
    services->messages = &services->realMessages;
    services->shell = &services->realShell;
    services->clock = &services->realClock;
    services->random = &services->realRandom;
    services->registry = &services->realRegistry;
    services->network = &services->realNetwork;
    services->probe = &services->realProbe;
    services->programFolder = programFolder;
    services->dataFolder = DataFolder(
        programFolder,
        FileSystemPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    services->probeAddress = "http://www.msn.com/";
    // adb's own server on its own port, started when adb is installed.
    services->phone.enabled = true;
    return services;
}

}  // namespace qf

#pragma once
// Everything outside the program that a window talks to. main() passes the real services;
// tests pass fakes (answered message boxes, recorded links, a fixed clock) and local servers.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

class ConnectivityProbe;
class Form;
class NetworkSession;

// Message box styles and answers, with the values of the platform the program was designed on.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbMsgBoxHelpButton = 16384,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7 };

// The application title that every message box shows as its caption.
inline constexpr const char* kAppTitle = "QuillfernGames";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal message box and waits until the user closes it. |owner| may be null.
    virtual int Show(const Form* owner, std::string_view prompt, int style) = 0;
    // Shows a modal box with one button per choice and Cancel; the index of the choice the
    // user pressed, or -1 for Cancel.
    virtual int Choose(const Form* owner, std::string_view prompt,
                       const std::vector<std::string>& choices) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Hands a web address to the desktop to open in the user's browser; failures are silent.
    virtual void OpenLink(std::string_view target, const Form* owner) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Time of day in seconds since midnight, with fractions.
    virtual double SecondsSinceMidnight() const = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1).
    virtual float Next() = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // A string value under HKEY_LOCAL_MACHINE; empty when the key or value is missing.
    virtual std::string ReadMachineString(std::string_view key, std::string_view value) const = 0;
};

// How the program reaches a phone: the ADB server of the Android platform tools on this
// computer. Off unless set: only the shipped program and the tests that bring a private server
// of their own look for a phone, so no other test reaches a developer's own server and phone.
struct PhoneAccess {
    bool enabled = false;
    // The server's port on 127.0.0.1.
    std::uint16_t port = 5037;
    // Whether `adb start-server` may be run when no server answers.
    bool startServer = true;
    // The adb program; empty: adb looked up in |searchPath|.
    std::filesystem::path adbProgram;
    // Folders to look for adb in, separated as in PATH; empty: the program's PATH.
    std::string searchPath;
};

struct Services {
    // The real and the fake services own their parts in a derived object.
    virtual ~Services() = default;

    MessageBoxes* messages = nullptr;
    Shell* shell = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    Registry* registry = nullptr;
    // What the transfers share (connections, TLS sessions); the network backend's own type.
    NetworkSession* network = nullptr;
    ConnectivityProbe* probe = nullptr;
    PhoneAccess phone;
    // The folder of the executable: the base of every file path the program reads.
    std::filesystem::path programFolder;
    // The base of every file path the program writes (File Download\..., Update\...): the
    // user's data folder for an installed copy, else the program folder (see DataFolder).
    // Empty means the program folder.
    std::filesystem::path dataFolder;
    // The address the start-up window probes to tell whether the Internet can be reached.
    std::string probeAddress;
    // Built-in links, replaced where a test points them at its own server. Key: the
    // built-in address; value: the address to use instead.
    std::map<std::string, std::string, std::less<>> linkOverrides;

    std::string Link(std::string_view builtIn) const {
        const auto it = linkOverrides.find(builtIn);
        return it == linkOverrides.end() ? std::string(builtIn) : it->second;
    }
    const std::filesystem::path& WriteFolder() const {
        return dataFolder.empty() ? programFolder : dataFolder;
    }
};

// The real services of the shipped program (message boxes, the desktop's URL handler, the
// system clock, a seeded random source, the network, the connectivity probe).
std::unique_ptr<Services> CreateRealServices(const std::filesystem::path& programFolder);

}  // namespace qf

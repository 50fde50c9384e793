// The real services on Windows: the system's message boxes (their styles and answers are the
// very values the windows pass), the shell's browser hand-over, the local clock, a seeded
// random source, the machine's registry, the network session (WinHTTP) and the connection
// check (WinINet).
#include "platform/connectivity_probe.h"
#include "platform/form.h"
#include "platform/network_session.h"
#include "platform/paths.h"
#include "platform/services.h"

#include "platform/ui_win32/win32_backend.h"

#include <algorithm>
#include <commctrl.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cmath>
#include <random>
#include <string>

namespace qf::win32ui {
namespace {

HWND OwnerWindow(const Form* owner) {
    return owner != nullptr && owner->IsOpen() ? owner->Handle() : nullptr;
}

// Choices as the task dialog's own buttons; Cancel is the dialog's.
constexpr int kFirstChoice = 1000;

class SystemMessageBoxes final : public MessageBoxes {
public:
    int Show(const Form* owner, std::string_view prompt, int style) override {
        // The styles and answers of the design are the system's MB_ and ID values.
        return ::MessageBoxW(OwnerWindow(owner), Wide(prompt).c_str(), Wide(kAppTitle).c_str(),
                             static_cast<UINT>(style) | MB_SETFOREGROUND);
    }

    int Choose(const Form* owner, std::string_view prompt, const std::vector<std::string>& choices) override {
        std::vector<std::wstring> texts;
        for (const std::string& choice : choices) texts.push_back(Wide(choice));
        std::vector<TASKDIALOG_BUTTON> buttons;
        for (std::size_t i = 0; i < texts.size(); ++i)
            buttons.push_back({kFirstChoice + static_cast<int>(i), texts[i].c_str()});
        const std::wstring title = Wide(kAppTitle);
        const std::wstring content = Wide(prompt);
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = OwnerWindow(owner);
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
        config.pszWindowTitle = title.c_str();
        config.pszContent = content.c_str();
        config.cButtons = static_cast<UINT>(buttons.size());
        config.pButtons = buttons.data();
        // Found at run time: common controls 6 has it, and the program's manifest asks for them.
        using TaskDialogFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
        const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
        const auto show = controls ? reinterpret_cast<TaskDialogFn>(
                                         reinterpret_cast<void*>(::GetProcAddress(controls, "TaskDialogIndirect")))
                                   : nullptr;
        int pressed = IDCANCEL;
        if (!show || FAILED(show(&config, &pressed, nullptr, nullptr))) return -1;
        const int index = pressed - kFirstChoice;
        return index >= 0 && index < static_cast<int>(choices.size()) ? index : -1;
    }
};

class ShellBrowser final : public Shell {
public:
    // Only web addresses go to the shell: a path or another scheme could start a program.
    void OpenLink(std::string_view target, const Form* owner) override {
        const auto starts = [&](std::string_view scheme) {
            if (target.size() < scheme.size()) return false;
            for (std::size_t i = 0; i < scheme.size(); ++i) {
                const char c = target[i];
                if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
            }
            return true;
        };
        if (!starts("http://") && !starts("https://")) return;
        ::ShellExecuteW(OwnerWindow(owner), L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
};

class LocalClock final : public Clock {
public:
    double SecondsSinceMidnight() const override {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
    }
};

class SeededRandom final : public RandomSource {
public:
    float Next() override {
        const auto value = static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(engine_));
        // A double just below 1 rounds up to 1.0f; the source promises values below 1.
        return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
    }

private:
    std::mt19937_64 engine_{std::random_device{}()};
};

// The ANSI calls the windows were designed with: the keys and values they read are ASCII.
class MachineRegistry final : public Registry {
public:
    std::string ReadMachineString(std::string_view key, std::string_view value) const override {
        HKEY opened = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(key).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
            ERROR_SUCCESS)
            return {};
        const std::string valueName(value);
        DWORD type = 0;
        DWORD bytes = 0;
        std::string text;
        if (::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
            text.resize(bytes);
            if (::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(text.data()), &bytes) == ERROR_SUCCESS) {
                // A stored string need not end in a NUL, and may end in several.
                text.resize(std::min<std::size_t>(bytes, text.size()));
                while (!text.empty() && text.back() == '\0') text.pop_back();
            } else {
                text.clear();
            }
        }
        ::RegCloseKey(opened);
        return text;
    }
};

std::filesystem::path LocalAppData() {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

struct WindowsServices : Services {
    SystemMessageBoxes realMessages;
    ShellBrowser realShell;
    LocalClock realClock;
    SeededRandom realRandom;
    MachineRegistry realRegistry;
    NetworkSession realNetwork;
    HttpConnectivityProbe realProbe{kAppTitle};
};

}  // namespace
}  // namespace qf::win32ui

namespace qf {

std::unique_ptr<Services> CreateRealServices(const std::filesystem::path& programFolder) {
    auto services = std::make_unique<win32ui::WindowsServices>();
    services->messages = &services->realMessages;
    services->shell = &services->realShell;
    services->clock = &services->realClock;
    services->random = &services->realRandom;
    services->registry = &services->realRegistry;
    services->network = &services->realNetwork;
    services->probe = &services->realProbe;
    services->programFolder = programFolder;
    services->dataFolder = DataFolder(programFolder, win32ui::LocalAppData());
    services->probeAddress = "http://www.msn.com/";
    services->phone.enabled = true;
    return services;
}

}  // namespace qf

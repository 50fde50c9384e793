// The Windows program: wires the real services into the program's windows, opens the start-up
// window and runs the message loop until the last window has closed.
#include <filesystem>

#include "app/program_windows.h"
#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui_win32/win32_backend.h"
#include "platform/window_names.h"
#include "platform/window_set.h"
#include "shell/program_end.h"

namespace {

std::filesystem::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    auto services = qf::CreateRealServices(ProgramFolder());
    qf::WindowSet windows;
    const auto forms = qf::CreateProgramWindows(windows, *services);
    qf::EndProgramWhenNoWindowIsLeft(windows, [] { ::PostQuitMessage(0); });
    if (!windows.Open(qf::window_names::kStartup)) return 1;
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (qf::win32ui::HandleDialogKeys(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    windows.CloseAllWindows();
    return static_cast<int>(message.wParam);
}

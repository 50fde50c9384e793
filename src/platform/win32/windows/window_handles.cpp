// Message-only windows for timers, and the count of the process's GDI and USER objects.
#include "platform/win32/handle_table.h"
#include "platform/win32/timers.h"

#include <windows.h>

namespace win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuillfernHiddenWindow";

ATOM WindowClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = ::DefWindowProcW;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = kClassName;
        return ::RegisterClassExW(&type);
    }();
    return atom;
}

}  // namespace

HWND CreateWindowHandle() {
    if (WindowClass() == 0) return nullptr;
    // A message-only window: never shown, needs no display, and takes timers.
    return ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

void DestroyWindowHandle(HWND hwnd) {
    if (!win32::IsWindow(hwnd)) return;
    KillWindowTimers(hwnd);
    ::DestroyWindow(hwnd);
}

bool IsWindow(HWND hwnd) {
    return hwnd != nullptr && ::IsWindow(hwnd) != 0;
}

std::size_t LiveHandleCount() {
    const HANDLE process = ::GetCurrentProcess();
    return static_cast<std::size_t>(::GetGuiResources(process, GR_GDIOBJECTS)) +
           ::GetGuiResources(process, GR_USEROBJECTS);
}

}  // namespace win32

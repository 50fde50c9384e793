// Yielding to the GUI thread's message loop on Windows.
#include "platform/yield.h"

#include "platform/ui_win32/win32_backend.h"

#include <windows.h>

namespace qf {
namespace {

// A thread message with no window: it only ends a wait. Dispatching it does nothing.
constexpr UINT kWake = WM_APP + 0x30;

void RunPending() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's own loop ends on it, not this yield: put it back for that loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (message.hwnd == nullptr && message.message == kWake) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace

void DoEvents() {
    win32ui::NoteGuiThread();
    RunPending();
}

void WaitForEvents() {
    win32ui::NoteGuiThread();
    // Returns at once when something is queued already, else at the next message, timer
    // tick, or WakeEventLoop().
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    RunPending();
}

void WakeEventLoop() {
    const DWORD thread = win32ui::GuiThread();
    if (thread != 0) ::PostThreadMessageW(thread, kWake, 0, 0);
}

}  // namespace qf

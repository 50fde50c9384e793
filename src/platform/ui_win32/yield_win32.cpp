// Yielding to the GUI thread's message loop on Windows, and calls posted to it. Posted calls
// and wake-ups go to a message-only window of the loop's thread rather than to the thread
// itself: a modal loop (a message box's) drops thread messages, but dispatches a window's.
#include "platform/yield.h"

#include "platform/ui_win32/win32_backend.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace qf {
namespace win32ui {
namespace {

constexpr wchar_t kLoopClass[] = L"QuillfernEventLoop";
constexpr UINT kWake = WM_APP + 0x30;     // only ends a wait
constexpr UINT kRunPosted = WM_APP + 0x31;  // runs the oldest posted call

std::atomic<DWORD> guiThread{0};
std::atomic<HWND> loopWindow{nullptr};
std::mutex postedMutex;
std::deque<std::function<void()>> posted;

LRESULT CALLBACK LoopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunPosted) {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> lock(postedMutex);
            if (posted.empty()) return 0;
            call = std::move(posted.front());
            posted.pop_front();
        }
        if (call) call();
        return 0;
    }
    if (message == kWake) return 0;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeLoopWindow() {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = LoopProc;
    type.hInstance = ::GetModuleHandleW(nullptr);
    type.lpszClassName = kLoopClass;
    ::RegisterClassExW(&type);
    return ::CreateWindowExW(0, kLoopClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
}

void RunPending() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's own loop ends on it, not this yield: put it back for that loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (HandleDialogKeys(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace

bool HandleDialogKeys(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || message.hwnd == nullptr) return false;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    return root != nullptr && (::GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0 &&
           ::IsDialogMessageW(root, &message);
}

void NoteGuiThread() {
    DWORD expected = 0;
    guiThread.compare_exchange_strong(expected, ::GetCurrentThreadId());
    if (guiThread.load() == ::GetCurrentThreadId() && loopWindow.load() == nullptr) loopWindow = MakeLoopWindow();
}

DWORD GuiThread() { return guiThread.load(); }

}  // namespace win32ui

void DoEvents() {
    win32ui::NoteGuiThread();
    win32ui::RunPending();
}

void WaitForEvents() {
    win32ui::NoteGuiThread();
    // Returns at once when something is queued already, else at the next message, timer
    // tick, or WakeEventLoop().
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    win32ui::RunPending();
}

void WakeEventLoop() {
    if (const HWND window = win32ui::loopWindow.load()) ::PostMessageW(window, win32ui::kWake, 0, 0);
}

void PostToEventLoop(std::function<void()> call) {
    win32ui::NoteGuiThread();
    {
        const std::lock_guard<std::mutex> lock(win32ui::postedMutex);
        win32ui::posted.push_back(std::move(call));
    }
    if (const HWND window = win32ui::loopWindow.load()) ::PostMessageW(window, win32ui::kRunPosted, 0, 0);
}

}  // namespace qf

// The message loop's yields on Windows, and what the program's manifest gives the process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <cwctype>

#include "platform/yield.h"

#include <windows.h>
#include <commctrl.h>

namespace qf::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Win32EventLoop, AWaitEndsWhenAnotherThreadWakesTheLoop) {
    DoEvents();  // the loop's thread is this one
    std::atomic<bool> woken{false};
    const auto start = steady_clock::now();
    std::thread waker([&] {
        std::this_thread::sleep_for(milliseconds(100));
        woken = true;
        WakeEventLoop();
    });
    // Nothing else is queued: only the wake ends the wait.
    while (!woken) WaitForEvents();
    const auto waited = steady_clock::now() - start;
    waker.join();
    EXPECT_GE(waited, milliseconds(90));
    EXPECT_LT(waited, milliseconds(2000));
}

TEST(Win32EventLoop, DoEventsRunsWhatIsQueuedAndLeavesTheQuitForTheProgramsLoop) {
    int timerTicks = 0;
    static int* ticks = nullptr;
    ticks = &timerTicks;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++*ticks; });
    ASSERT_NE(timer, 0u);
    const auto end = steady_clock::now() + milliseconds(2000);
    while (timerTicks == 0 && steady_clock::now() < end) WaitForEvents();
    ::KillTimer(nullptr, timer);
    EXPECT_GE(timerTicks, 1);

    ::PostQuitMessage(3);
    DoEvents();
    MSG message;
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST(Win32EventLoop, PostedCallsRunInOrderOnceTheLoopRunsWhicheverThreadPostedThem) {
    DoEvents();
    std::vector<int> order;
    PostToEventLoop([&] { order.push_back(1); });
    std::thread other([&] { PostToEventLoop([&] { order.push_back(2); }); });
    other.join();
    PostToEventLoop([&] {
        order.push_back(3);
        // Posted from a posted call: runs after it, not inside it.
        PostToEventLoop([&] { order.push_back(5); });
        order.push_back(4);
    });
    EXPECT_TRUE(order.empty());  // nothing runs before the loop does
    const auto end = steady_clock::now() + milliseconds(2000);
    while (order.size() < 5 && steady_clock::now() < end) DoEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Win32EventLoop, APostedCallRunsUnderAModalLoopToo) {
    DoEvents();
    bool ran = false;
    // A modal loop of the system's (a message box's, a window being moved) dispatches only
    // what has a window: the posted call must still run there.
    PostToEventLoop([&] { ran = true; });
    MSG message;
    // A loop like a modal one: dispatch everything, drop thread messages.
    const auto end = steady_clock::now() + milliseconds(2000);
    while (!ran && steady_clock::now() < end) {
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
        if (message.hwnd == nullptr) continue;
        ::DispatchMessageW(&message);
    }
    EXPECT_TRUE(ran);
}

TEST(Win32Manifest, GivesCommonControlsSixAndPerMonitorDpiAwareness) {
    // The common controls the process loaded are version 6's side-by-side assembly (its
    // DllGetVersion is no witness: Wine's answers 5 from either copy).
    const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(controls, path, MAX_PATH);
    std::wstring lower(path);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(::towlower(c));
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << "comctl32 loaded from " << std::string(lower.begin(), lower.end());

    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace qf::test

// The system's own ticks reach each timer's procedure: WM_TIMER messages from the thread's
// message loop go through the one system procedure to the procedure the timer was set with,
// and a killed timer gets none.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/timers_fixture.h"
#include "platform/win32/system_tick.h"
#include "platform/win32/timers.h"

#include <windows.h>

namespace win32 {
namespace {

// Runs the thread's message loop until |done| or |boundMs| have passed.
template <typename Done>
void PumpUntil(Done done, DWORD boundMs) {
    const DWORD start = ::GetTickCount();
    while (!done() && ::GetTickCount() - start < boundMs) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

TEST_F(TimersTest, SystemTicksReachTheProcedureOfTheirTimer) {
    ASSERT_NE(win32::SetTimer(first_, 11, 10, Recorder(1)), 0u);
    ASSERT_NE(win32::SetTimer(second_, 11, 10, Recorder(2)), 0u);
    PumpUntil([&] { return tags_.size() >= 6; }, 5000);  // a bound, not a wait
    ASSERT_GE(tags_.size(), 6u);
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        EXPECT_EQ(ticks_[i].hwnd, tags_[i] == 1 ? first_ : second_);
        EXPECT_EQ(ticks_[i].id, 11u);
        EXPECT_EQ(ticks_[i].message, static_cast<UINT>(WM_TIMER));
    }
    EXPECT_NE(std::count(tags_.begin(), tags_.end(), 1), 0);
    EXPECT_NE(std::count(tags_.begin(), tags_.end(), 2), 0);
}

TEST_F(TimersTest, AKilledTimerGetsNoMoreTicks) {
    ASSERT_NE(win32::SetTimer(first_, 12, 10, Recorder(1)), 0u);
    ASSERT_NE(win32::SetTimer(second_, 12, 10, Recorder(2)), 0u);
    ASSERT_NE(win32::KillTimer(first_, 12), 0);
    PumpUntil([&] { return tags_.size() >= 4; }, 5000);
    ASSERT_GE(tags_.size(), 4u);
    EXPECT_EQ(std::count(tags_.begin(), tags_.end(), 1), 0);
}

TEST_F(TimersTest, ADestroyedWindowsTimersGetNoMoreTicks) {
    ASSERT_NE(win32::SetTimer(first_, 13, 10, Recorder(1)), 0u);
    ASSERT_NE(win32::SetTimer(second_, 13, 10, Recorder(2)), 0u);
    DestroyWindowHandle(first_);
    PumpUntil([&] { return tags_.size() >= 4; }, 5000);
    ASSERT_GE(tags_.size(), 4u);
    EXPECT_EQ(std::count(tags_.begin(), tags_.end(), 1), 0);
}

// A window timer is the system's periodic timer: it keeps firing from the message loop
// without being re-armed, and a stopped one fires no more.
TEST(PacedTimerOnWindows, KeepsFiringFromTheMessageLoopUntilStopped) {
    int fired = 0;
    PacedTimer timer([&] { ++fired; });
    timer.Start(10);
    EXPECT_TRUE(timer.IsActive());
    PumpUntil([&] { return fired >= 3; }, 5000);  // a bound, not a wait
    EXPECT_GE(fired, 3);
    timer.Stop();
    const int atStop = fired;
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(fired, atStop);
}

}  // namespace
}  // namespace win32

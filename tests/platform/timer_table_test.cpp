// Window timers keyed by (window, id), delivering to their timer procedure: the table behind
// SetTimer and KillTimer, driven through FireTimer.
#include <gtest/gtest.h>

#include "platform/timers_fixture.h"
#include "platform/win32/handle_value.h"
#include "platform/win32/timers.h"

namespace win32 {
namespace {

// Id 77 on two windows makes two separate timers. SetTimer with a window returns the id asked for,
// and firing second_'s 77 calls only the procedure tagged 2, passing WM_TIMER as its message.
TEST_F(TimersTest, TimersAreKeyedByWindowAndId) {
    EXPECT_EQ(SetTimer(first_, 77, 1000, Recorder(1)), 77u);
    EXPECT_EQ(SetTimer(second_, 77, 1000, Recorder(2)), 77u);
    EXPECT_EQ(SetTimer(first_, 78, 1000, Recorder(3)), 78u);

    ASSERT_TRUE(FireTimer(second_, 77));
    ASSERT_EQ(ticks_.size(), 1u);
    EXPECT_EQ(tags_[0], 2);
    EXPECT_EQ(ticks_[0].hwnd, second_);
    EXPECT_EQ(ticks_[0].message, WM_TIMER);
    EXPECT_EQ(ticks_[0].id, 77u);

    // Killing one leaves the others running.
    EXPECT_NE(KillTimer(first_, 77), 0);
    EXPECT_FALSE(TimerExists(first_, 77));
    EXPECT_FALSE(FireTimer(first_, 77));
    EXPECT_TRUE(TimerExists(second_, 77));
    EXPECT_TRUE(FireTimer(first_, 78));
    EXPECT_EQ(tags_.back(), 3);
    EXPECT_EQ(KillTimer(first_, 77), 0);  // already gone
}

// Setting (first_, 5) a second time replaces the entry rather than adding one: firing it calls
// only the second procedure, so tags_ holds just 2.
TEST_F(TimersTest, SettingAnExistingKeyReplacesIntervalAndProcedure) {
    SetTimer(first_, 5, 500, Recorder(1));
    EXPECT_EQ(TimerInterval(first_, 5), 500u);
    SetTimer(first_, 5, 40, Recorder(2));
    EXPECT_EQ(TimerInterval(first_, 5), 40u);
    FireTimer(first_, 5);
    EXPECT_EQ(tags_, std::vector<int>{2});
}

struct IntervalCase {
    UINT requested;
    UINT effective;
};

class TimerIntervals : public TimersTest, public ::testing::WithParamInterface<IntervalCase> {};

// A requested interval below 10 ms, 0 included, is stored as 10; from 10 up it is kept as asked,
// so 11 stays 11 and 60000 stays 60000.
TEST_P(TimerIntervals, AreRaisedToTenMilliseconds) {
    ASSERT_NE(SetTimer(first_, 1, GetParam().requested, Recorder(0)), 0u);
    EXPECT_EQ(TimerInterval(first_, 1), GetParam().effective);
}

INSTANTIATE_TEST_SUITE_P(Minimum, TimerIntervals,
                         ::testing::Values(IntervalCase{0, 10}, IntervalCase{1, 10},
                                           IntervalCase{9, 10}, IntervalCase{10, 10},
                                           IntervalCase{11, 11}, IntervalCase{60000, 60000}));

// A handle not made by CreateWindowHandle and an empty TIMERPROC each make SetTimer return 0 and
// leave no timer behind.
TEST_F(TimersTest, RefusesNonWindowsAndEmptyProcedures) {
    EXPECT_EQ(SetTimer(HandleFromValue<HWND>(0xBAD), 1, 100, Recorder(0)), 0u);
    EXPECT_EQ(SetTimer(first_, 1, 100, TIMERPROC{}), 0u);
    EXPECT_FALSE(TimerExists(first_, 1));
    // Without a window a fresh id is chosen.
    const UINT_PTR a = SetTimer(0, 0, 100, Recorder(0));
    const UINT_PTR b = SetTimer(0, 0, 100, Recorder(0));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // These timers have no window, so the fixture's destructor would not end them; they are killed
    // by their returned ids.
    KillTimer(0, a);
    KillTimer(0, b);
}

// The first fire swaps in a 250 ms timer under the same key while the old procedure runs. The
// second fire runs the replacement, which kills its own key, so calls ends at 2 and the key is
// gone.
TEST_F(TimersTest, AProcedureMayRearmOrKillItsOwnTimer) {
    int calls = 0;
    SetTimer(first_, 9, 100, [&](HWND hwnd, UINT, UINT_PTR id, DWORD) {
        ++calls;
        // Re-arming replaces the running timer while its procedure is on the stack.
        SetTimer(hwnd, id, 250, [&](HWND h, UINT, UINT_PTR i, DWORD) {
            ++calls;
            KillTimer(h, i);
        });
    });
    ASSERT_TRUE(FireTimer(first_, 9));
    EXPECT_EQ(TimerInterval(first_, 9), 250u);
    ASSERT_TRUE(FireTimer(first_, 9));
    EXPECT_FALSE(TimerExists(first_, 9));
    EXPECT_EQ(calls, 2);
}

TEST_F(TimersTest, DestroyingTheWindowEndsItsTimers) {
    SetTimer(first_, 1, 100, Recorder(1));
    SetTimer(first_, 2, 100, Recorder(1));
    SetTimer(second_, 1, 100, Recorder(2));
    // Both of first_'s timers go, while second_'s timer with the same id 1 stays.
    DestroyWindowHandle(first_);
    EXPECT_FALSE(TimerExists(first_, 1));
    EXPECT_FALSE(TimerExists(first_, 2));
    EXPECT_TRUE(TimerExists(second_, 1));
}

}  // namespace
}  // namespace win32

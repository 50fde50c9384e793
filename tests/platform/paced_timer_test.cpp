// The timer behind SetTimer and every window timer, on a fake clock: the tick it fires on,
// the wake-up it asks the event loop for (never before that tick, less than a millisecond
// after it), what an early or a late wake-up does, and that a timer re-armed from its own
// tick, as the GIF animation re-arms its one-shot timer, keeps the tick rule's period.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/system_tick.h"

namespace win32 {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds Ticks(std::int64_t n) {
    return n * kSystemClockTick;
}

class FakeClockTimer {
public:
    FakeClockTimer() : timer_([this] { ++fired; }, [this] { return now; }) {}

    PacedTimer& operator*() { return timer_; }
    PacedTimer* operator->() { return &timer_; }

    // Advances the clock to |time| and wakes the timer there; whether it fired.
    bool WakeAt(nanoseconds time) {
        now = time;
        const int before = fired;
        timer_.Wake();
        return fired > before;
    }

    // The wake-up asked of the event loop lies at or after NextFire, and less than a
    // millisecond (Qt's unit) after it.
    void ExpectWakeOnItsTick() const {
        const nanoseconds wake = now + milliseconds(timer_.WakeWaitMs());
        EXPECT_GE(wake, timer_.NextFire()) << "woken early";
        EXPECT_LT(wake, timer_.NextFire() + milliseconds(1)) << "woken late";
    }

    nanoseconds now{0};
    int fired = 0;

private:
    PacedTimer timer_;
};

struct DelayCase {
    int intervalMs;
    double armedAfterTickMs;  // how long after a clock tick the timer is set
    int ticksToFirst;         // the first fire, in ticks after the one before arming
    int ticksPerFire;         // then, woken on time, the gap between fires
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.intervalMs << " ms set " << c.armedAfterTickMs << " ms after a tick";
}

class PacedTimerOnAFakeClock : public ::testing::TestWithParam<DelayCase> {};

TEST_P(PacedTimerOnAFakeClock, FiresOnTheFirstTickAtOrAfterItsDueTimeNeitherEarlyNorLate) {
    const DelayCase& c = GetParam();
    const nanoseconds base = Ticks(6400);
    FakeClockTimer timer;
    timer.now = base + std::chrono::duration_cast<nanoseconds>(
                           std::chrono::duration<double, std::milli>(c.armedAfterTickMs));
    timer->Start(c.intervalMs);
    const nanoseconds first = base + Ticks(c.ticksToFirst);
    ASSERT_EQ(timer->NextFire(), first);
    timer.ExpectWakeOnItsTick();

    // An early wake-up fires nothing and keeps the tick; the tick itself fires.
    EXPECT_FALSE(timer.WakeAt(first - nanoseconds(1)));
    EXPECT_EQ(timer->NextFire(), first);
    EXPECT_TRUE(timer.WakeAt(first));
    EXPECT_EQ(timer->NextFire(), first + Ticks(c.ticksPerFire));

    // Woken on time: one fire per period, each wake-up on its tick.
    for (int k = 1; k <= 5; ++k) {
        timer.ExpectWakeOnItsTick();
        EXPECT_TRUE(timer.WakeAt(first + Ticks(k * c.ticksPerFire)));
    }
    EXPECT_EQ(timer.fired, 6);

    // Woken 2.5 ticks late: it fires once, and the next fire counts from the late tick; the
    // ticks it missed do not come again to catch up.
    const nanoseconds missed = timer->NextFire();
    const nanoseconds late = missed + Ticks(2) + kSystemClockTick / 2;
    EXPECT_TRUE(timer.WakeAt(late));
    const nanoseconds next = missed + Ticks(2) + Ticks(c.ticksPerFire);
    EXPECT_EQ(timer->NextFire(), next);
    timer.ExpectWakeOnItsTick();
    EXPECT_FALSE(timer.WakeAt(next - nanoseconds(1)));
    EXPECT_TRUE(timer.WakeAt(next));
    EXPECT_EQ(timer.fired, 8);
}

TEST_P(PacedTimerOnAFakeClock, ReArmedFromItsOwnTickKeepsThePeriod) {
    const DelayCase& c = GetParam();
    FakeClockTimer timer;
    const nanoseconds base = Ticks(640);
    timer.now = base;
    timer->Start(c.intervalMs);
    nanoseconds fired = timer->NextFire();
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(timer.WakeAt(timer->NextFire()));
        fired = timer.now;
        // The tick's own work takes a while before the timer is set again.
        timer.now = fired + std::chrono::duration_cast<nanoseconds>(
                                std::chrono::duration<double, std::milli>(c.armedAfterTickMs));
        timer->Start(c.intervalMs);
        EXPECT_EQ(timer->NextFire() - fired, Ticks(c.ticksToFirst)) << "fire " << k;
        timer.ExpectWakeOnItsTick();
    }
}

// The GIF engine's frame delays (in hundredths of a second, so 10 ms steps) and a window
// timer's "1 ms": set a little after a tick, 10 ms shows a frame for one tick, 20 ms for two
// (31.25 ms), 50 ms for four (62.5 ms), 100 ms for seven (109.375 ms); 250 ms, exactly 16
// ticks, needs a 17th once any time has passed since the tick.
INSTANTIATE_TEST_SUITE_P(TickRule, PacedTimerOnAFakeClock,
                         ::testing::Values(DelayCase{10, 3.0, 1, 1}, DelayCase{20, 3.0, 2, 2},
                                           DelayCase{50, 3.0, 4, 4}, DelayCase{100, 3.0, 7, 7},
                                           DelayCase{100, 9.0, 7, 7}, DelayCase{100, 9.5, 8, 7},
                                           DelayCase{250, 0.5, 17, 16}, DelayCase{1, 0.0, 1, 1},
                                           DelayCase{0, 15.0, 1, 1}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) {
                             return std::to_string(info.param.intervalMs) + "ms_set_" +
                                    std::to_string(
                                        static_cast<int>(info.param.armedAfterTickMs * 10)) +
                                    "_tenths_after_a_tick";
                         });

TEST(PacedTimer, AStoppedTimerNeitherFiresNorWakes) {
    FakeClockTimer timer;
    timer->Start(50);
    const nanoseconds tick = timer->NextFire();
    timer->Stop();
    EXPECT_FALSE(timer->IsActive());
    EXPECT_FALSE(timer.WakeAt(tick));
    EXPECT_EQ(timer.fired, 0);
}

}  // namespace
}  // namespace win32

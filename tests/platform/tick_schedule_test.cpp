// The window timers' tick rule, on a fake clock: which ticks a timer fires on, what a late or
// early wake-up does, and that no run of late wake-ups makes a timer fire faster than its pace.
#include "platform/win32/tick_schedule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace win32 {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds Ticks(std::int64_t n) { return n * kSystemClockTick; }

// Fire ticks of a timer woken exactly on each of its ticks.
std::vector<nanoseconds> FireTicks(int intervalMs, nanoseconds start, int fires) {
    TickSchedule schedule;
    schedule.Start(start, intervalMs);
    std::vector<nanoseconds> ticks;
    while (static_cast<int>(ticks.size()) < fires) {
        const nanoseconds at = schedule.NextFire();
        EXPECT_TRUE(schedule.Wake(at));
        ticks.push_back(at);
    }
    return ticks;
}

struct PaceCase {
    const char* name;
    int intervalMs;
    int ticksPerFire;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class TickPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(TickPace, FiresOnTheFirstTickAtOrAfterItsDueTime) {
    const PaceCase& c = GetParam();
    // Started between two ticks of a clock that has run a while.
    const nanoseconds start = Ticks(1000) + milliseconds(3);
    const std::vector<nanoseconds> fires = FireTicks(c.intervalMs, start, 6);

    const nanoseconds due = start + milliseconds(c.intervalMs);
    EXPECT_GE(fires[0], due);
    EXPECT_LT(fires[0] - kSystemClockTick, std::max(due, start)) << "an earlier tick was due";
    for (std::size_t i = 0; i < fires.size(); ++i) {
        EXPECT_EQ(fires[i] % kSystemClockTick, nanoseconds(0)) << "fire " << i << " is off the tick";
        if (i > 0) {
            EXPECT_EQ(fires[i] - fires[i - 1], Ticks(c.ticksPerFire)) << "fire " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, TickPace,
    ::testing::Values(PaceCase{"Zero", 0, 1}, PaceCase{"OneMs", 1, 1},
                      PaceCase{"BelowATick", 15, 1}, PaceCase{"JustAboveATick", 16, 2},
                      PaceCase{"Forty", 40, 3}, PaceCase{"Ticker", 100, 7},
                      PaceCase{"Marquee", 120, 8}, PaceCase{"Readout", 1000, 64},
                      PaceCase{"Slideshow", 2000, 128}, PaceCase{"Notice", 15000, 960},
                      PaceCase{"HandOver", 20000, 1280}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TickSchedule, ATimerArmedOnATickIsCheckedFromTheNextOne) {
    for (const int interval : {0, 1, 100}) {
        TickSchedule schedule;
        schedule.Start(Ticks(50), interval);
        EXPECT_EQ(schedule.NextFire(), Ticks(50) + std::max(Ticks(1), TickAtOrAfter(
                                                                           milliseconds(interval))))
            << interval << " ms";
    }
}

TEST(TickSchedule, AnEarlyWakeFiresNothingAndKeepsTheTick) {
    TickSchedule schedule;
    schedule.Start(Ticks(10), 100);
    const nanoseconds due = schedule.NextFire();
    EXPECT_FALSE(schedule.Wake(due - nanoseconds(1)));
    EXPECT_EQ(schedule.NextFire(), due);
    EXPECT_TRUE(schedule.Wake(due));
}

// A wake-up late by less than a tick still fired on its tick, so the next fire keeps the pace;
// one late by whole ticks fired on the latest of them, once, and the next counts from there.
struct LateCase {
    const char* name;
    int intervalMs;
    nanoseconds lateness;
    int ticksFromFireToNext;  // counted from the tick the late wake-up fired on
    int ticksLate;            // whole ticks the fire was moved by
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LateWake : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateWake, NeverBringsTheNextFireForward) {
    const LateCase& c = GetParam();
    TickSchedule schedule;
    schedule.Start(Ticks(200), c.intervalMs);
    const nanoseconds due = schedule.NextFire();
    ASSERT_TRUE(schedule.Wake(due + c.lateness));
    EXPECT_EQ(schedule.NextFire(), due + Ticks(c.ticksLate + c.ticksFromFireToNext));
    // Nothing more fires before that tick, however often the timer wakes.
    for (nanoseconds t = due + c.lateness; t < schedule.NextFire(); t += milliseconds(1)) {
        ASSERT_FALSE(schedule.Wake(t)) << "fired again at " << (t - due).count() << " ns";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Latenesses, LateWake,
    ::testing::Values(LateCase{"TickerWithinATick", 100, milliseconds(14), 7, 0},
                      LateCase{"TickerByTwoTicks", 100, milliseconds(40), 7, 2},
                      LateCase{"EveryTickWithinATick", 1, milliseconds(13), 1, 0},
                      LateCase{"EveryTickByThreeTicks", 1, milliseconds(50), 1, 3},
                      LateCase{"ReadoutBySixtyTicks", 1000, milliseconds(950), 64, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// Woken at random lateness (a loaded machine), a timer's fires stay at least its pace apart
// and it fires no more often than on a punctual machine.
TEST(TickSchedule, RandomLatenessNeverCatchesUp) {
    std::mt19937 random(7);
    for (const int interval : {1, 100, 120, 1000}) {
        const int pace = static_cast<int>(TickAtOrAfter(milliseconds(interval)) / kSystemClockTick);
        const int perFire = std::max(pace, 1);
        std::uniform_int_distribution<std::int64_t> lateness(0, 3 * kSystemClockTick.count());
        TickSchedule schedule;
        const nanoseconds start = Ticks(5000) + milliseconds(2);
        schedule.Start(start, interval);
        const nanoseconds end = start + std::chrono::seconds(30);
        nanoseconds lastTick{-1};
        int fires = 0;
        while (schedule.NextFire() < end) {
            const nanoseconds wake = schedule.NextFire() + nanoseconds(lateness(random));
            ASSERT_TRUE(schedule.Wake(wake));
            const nanoseconds tick = TickAtOrBefore(wake);
            if (lastTick.count() >= 0) {
                ASSERT_GE(tick - lastTick, Ticks(perFire)) << interval;
            }
            lastTick = tick;
            ++fires;
        }
        EXPECT_LE(fires, (end - start) / Ticks(perFire)) << interval << " ms";
        EXPECT_GT(fires, 0);
    }
}

}  // namespace
}  // namespace win32

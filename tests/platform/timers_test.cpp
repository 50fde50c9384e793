// Window timers ticking from the event loop: the pace of the system clock, and what killing
// and setting again leaves behind.
#include "platform/win32/timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/timers_fixture.h"
#include "platform/win32/handle_table.h"
#include "platform/window_timer.h"

namespace win32 {
namespace {

// The GIF animation kills and sets its timer again on every tick: that must not leave an
// object behind each time for the event loop to clear up, nor stop the timer from ticking.
TEST_F(TimersTest, KillingAndSettingAgainLeavesNothingBehind) {
    QObject* const app = QCoreApplication::instance();
    SetTimer(first_, 7, 20, Recorder(1));
    const auto before = app->children().size();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(KillTimer(first_, 7));
        ASSERT_NE(SetTimer(first_, 7, 20, Recorder(1)), 0u);
    }
    EXPECT_EQ(app->children().size(), before);

    QEventLoop loop;
    int firstTicks = 0;
    SetTimer(first_, 7, 20, [&](HWND, UINT, UINT_PTR, DWORD) {
        ++firstTicks;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // a bound, not a wait
    loop.exec();
    EXPECT_EQ(firstTicks, 1) << "the timer set again never ticked";

    // A killed timer kept for its key does not tick, and goes with its window.
    KillTimer(first_, 7);
    int ticks = 0;
    SetTimer(second_, 7, 10, [&](HWND, UINT, UINT_PTR, DWORD) {
        if (++ticks == 4) loop.quit();
    });
    loop.exec();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(firstTicks, 1);
    const auto withKilled = app->children().size();
    DestroyWindowHandle(first_);
    first_ = CreateWindowHandle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->children().size(), withKilled - 1);
}

TEST_F(TimersTest, TicksArriveFromTheEventLoop) {
    QEventLoop loop;
    int fast = 0;
    int slow = 0;
    SetTimer(first_, 1, 1, [&](HWND, UINT, UINT_PTR, DWORD) {
        if (++fast == 3) loop.quit();
    });
    SetTimer(second_, 1, 60000, [&](HWND, UINT, UINT_PTR, DWORD) { ++slow; });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // a bound, not a wait
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    EXPECT_EQ(fast, 3);
    EXPECT_EQ(slow, 0);
    // Ticks come on the system clock tick: the first is due 10 ms (the minimum) after the
    // timer was set, the next two a tick after each other, so three take at least
    // 10 + 2 × 15.625 ms.
    EXPECT_GE(clock.elapsed(), 41);

    // A killed timer delivers nothing more.
    KillTimer(first_, 1);
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fast, 3);
}

// Both kinds of timer keep the designed platform's pace: one tick per 15.625 ms at most,
// whatever shorter interval is asked for, and a longer interval as asked. Counted over a
// stretch of time, a loaded machine may deliver fewer ticks, never more.
struct PaceCase {
    UINT intervalMs;
    double periodMs;
};

class TimerPace : public TimersTest, public ::testing::WithParamInterface<PaceCase> {
protected:
    // Runs the event loop for |ms| and returns the ticks counted, with the time it took.
    template <typename Start>
    std::pair<int, double> Count(Start start, int ms) {
        int ticks = 0;
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        start([&ticks] { ++ticks; });
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return {ticks, static_cast<double>(clock.nsecsElapsed()) / 1e6};
    }
};

TEST_P(TimerPace, SetTimerFiresNoFasterThanTheSystemClock) {
    const auto [ticks, ms] = Count(
        [this](std::function<void()> tick) {
            SetTimer(first_, 1, GetParam().intervalMs,
                     [tick](HWND, UINT, UINT_PTR, DWORD) { tick(); });
        },
        400);
    KillTimer(first_, 1);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, static_cast<int>(ms / GetParam().periodMs) + 1) << ms << " ms";
}

TEST_P(TimerPace, WindowTimerFiresNoFasterThanTheSystemClock) {
    std::shared_ptr<qf::WindowTimer> timer;
    const auto [ticks, ms] = Count(
        [&timer](std::function<void()> tick) {
            timer = qf::WindowTimer::Create(static_cast<int>(GetParam().intervalMs), tick);
            timer->SetEnabled(true);
        },
        400);
    timer->SetEnabled(false);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, static_cast<int>(ms / GetParam().periodMs) + 1) << ms << " ms";
}

// A window timer on the real clock keeps the tick rule's period from both sides: the median
// gap between its ticks is robust to the odd late wake-up of a loaded machine, but not to a
// timer running at its bare interval, at half pace or on a coarser clock.
struct PeriodCase {
    int intervalMs;
    double periodMs;
    int gaps;
};

class WindowTimerPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(WindowTimerPeriod, MedianGapIsTheTickRulePeriod) {
    const PeriodCase& c = GetParam();
    QEventLoop loop;
    QElapsedTimer clock;
    std::vector<double> stamps;
    const auto timer = qf::WindowTimer::Create(c.intervalMs, [&] {
        stamps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (static_cast<int>(stamps.size()) > c.gaps) loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a bound, not a wait
    clock.start();
    timer->SetEnabled(true);
    loop.exec();
    timer->SetEnabled(false);
    ASSERT_GT(static_cast<int>(stamps.size()), c.gaps);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < stamps.size(); ++i) gaps.push_back(stamps[i] - stamps[i - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double median = gaps[gaps.size() / 2];
    std::printf("%d ms timer: median gap %.3f ms over %zu gaps\n", c.intervalMs, median,
                gaps.size());
    EXPECT_NEAR(median, c.periodMs, 3.0) << c.intervalMs << " ms timer";
}

INSTANTIATE_TEST_SUITE_P(TickRule, WindowTimerPeriod,
                         ::testing::Values(PeriodCase{1, 15.625, 40}, PeriodCase{100, 109.375, 10},
                                           PeriodCase{120, 125.0, 10}));

INSTANTIATE_TEST_SUITE_P(SystemClockTick, TimerPace,
                         ::testing::Values(PaceCase{1, 15.625}, PaceCase{10, 15.625},
                                           PaceCase{15, 15.625}, PaceCase{40, 40}));

}  // namespace
}  // namespace win32

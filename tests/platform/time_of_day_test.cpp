#include "platform/time_of_day.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTime>
#include <vector>

namespace qf {
namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

// A zone whose offset from UTC the test sets, counting how often it is consulted.
struct FakeZone {
    qint64 offsetMs = 2 * 60 * 60 * 1000;
    std::vector<qint64> asked;
    TimeOfDay Clock() {
        return TimeOfDay([this](qint64 utcMs) {
            asked.push_back(utcMs);
            return ((utcMs + offsetMs) % kDayMs + kDayMs) % kDayMs;
        });
    }
};

TEST(TimeOfDay, ConsultsTheZoneOncePerSecondAndKeepsTheMilliseconds) {
    FakeZone zone;
    TimeOfDay clock = zone.Clock();
    const qint64 noonUtc = 20000LL * kDayMs + 12LL * 60 * 60 * 1000;  // 14:00 local
    EXPECT_DOUBLE_EQ(clock.SecondsAt(noonUtc + 250), 14 * 3600 + 0.25);
    EXPECT_DOUBLE_EQ(clock.SecondsAt(noonUtc + 999), 14 * 3600 + 0.999);
    EXPECT_EQ(zone.asked, std::vector<qint64>{noonUtc});

    // The next second asks again: a change of zone between seconds shows at once.
    zone.offsetMs = 60 * 60 * 1000;
    EXPECT_DOUBLE_EQ(clock.SecondsAt(noonUtc + 1000), 13 * 3600 + 1.0);
    // Going back (the wall clock set back) asks again too.
    EXPECT_DOUBLE_EQ(clock.SecondsAt(noonUtc + 500), 13 * 3600 + 0.5);
    EXPECT_EQ(zone.asked, (std::vector<qint64>{noonUtc, noonUtc + 1000, noonUtc}));
}

TEST(TimeOfDay, WrapsAtLocalMidnightAndCountsSecondsBeforeTheEpoch) {
    FakeZone zone;
    zone.offsetMs = 0;
    TimeOfDay clock = zone.Clock();
    const qint64 midnight = 20000LL * kDayMs;
    EXPECT_DOUBLE_EQ(clock.SecondsAt(midnight - 1), 86399.999);
    EXPECT_DOUBLE_EQ(clock.SecondsAt(midnight), 0.0);
    // 1 ms before the epoch lies in the second that starts 1000 ms before it.
    EXPECT_DOUBLE_EQ(clock.SecondsAt(-1), 86399.999);
    EXPECT_EQ(zone.asked.back(), -1000);
}

TEST(TimeOfDay, SystemZoneAgreesWithTheLocalTime) {
    TimeOfDay clock;
    for (int i = 0; i < 3; ++i) {
        const double before = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        const double now = clock.Seconds();
        const double after = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        if (after < before) continue;  // midnight passed meanwhile
        EXPECT_GE(now, before);
        EXPECT_LE(now, after);
    }
}

}  // namespace
}  // namespace qf

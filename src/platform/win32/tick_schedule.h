#pragma once
// When a window timer fires, by the rule of the platform the windows were designed for: the
// system clock ticks every 15.625 ms (64 times a second), the same ticks for every timer; a
// timer is checked on each tick and fires on the first tick at or after its due time, and its
// next due time counts from the tick it fired on. So a 100 ms timer fires every 7 ticks
// (109.375 ms), a 120 ms one every 8 (125 ms), anything up to one tick on every tick. A tick
// handled late never brings the next one forward to catch up: the late tick is the one the
// timer fired on.
//
// Plain arithmetic on times read from a clock, so the rule is tested with a fake clock.
#include <chrono>
#include <cstdint>

namespace win32 {

inline constexpr std::chrono::nanoseconds kSystemClockTick{15'625'000};

// The clock's ticks lie on whole multiples of kSystemClockTick of the monotonic clock.
std::chrono::nanoseconds TickAtOrAfter(std::chrono::nanoseconds time);
std::chrono::nanoseconds TickAtOrBefore(std::chrono::nanoseconds time);

class TickSchedule {
public:
    // Arms the timer at |now|: it is due |intervalMs| later (a negative interval counts as 0).
    void Start(std::chrono::nanoseconds now, int intervalMs);

    // The tick the timer fires on next, at which to wake.
    std::chrono::nanoseconds NextFire() const { return nextFire_; }

    // Woken at |now|: true when the timer fires (|now| is at or past NextFire), and then the
    // next fire counts from the latest tick at or before |now|. A wake before NextFire (an
    // early wake-up) fires nothing and keeps the schedule.
    bool Wake(std::chrono::nanoseconds now);

private:
    std::chrono::nanoseconds FirstFireAfter(std::chrono::nanoseconds firedTick) const;

    std::chrono::nanoseconds interval_{0};
    std::chrono::nanoseconds nextFire_{0};
};

}  // namespace win32

#include "platform/win32/tick_schedule.h"

#include <algorithm>

namespace win32 {

using std::chrono::nanoseconds;

nanoseconds TickAtOrBefore(nanoseconds time) {
    const std::int64_t tick = kSystemClockTick.count();
    std::int64_t ticks = time.count() / tick;
    if (time.count() % tick < 0) --ticks;  // floor, also before the clock's zero
    return nanoseconds(ticks * tick);
}

nanoseconds TickAtOrAfter(nanoseconds time) {
    const nanoseconds before = TickAtOrBefore(time);
    return before == time ? time : before + kSystemClockTick;
}

void TickSchedule::Start(nanoseconds now, int intervalMs) {
    interval_ = std::chrono::milliseconds(std::max(intervalMs, 0));
    nextFire_ = TickAtOrAfter(now + interval_);
    // A timer armed exactly on a tick is checked on the next one, not the one passing now.
    if (nextFire_ <= now) nextFire_ = TickAtOrBefore(now) + kSystemClockTick;
}

bool TickSchedule::Wake(nanoseconds now) {
    if (now < nextFire_) return false;
    nextFire_ = FirstFireAfter(TickAtOrBefore(now));
    return true;
}

nanoseconds TickSchedule::FirstFireAfter(nanoseconds firedTick) const {
    // Checked again on the next tick at the earliest, however short the interval.
    return std::max(TickAtOrAfter(firedTick + interval_), firedTick + kSystemClockTick);
}

}  // namespace win32

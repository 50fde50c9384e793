#pragma once
// A timer on the GUI thread that keeps the pace of window timers on the platform the program
// was designed for: it fires on the system clock tick by the rule in tick_schedule.h, the
// first tick at or after its due time, and counts its next due time from the tick it fired
// on, never catching up after a late one. So a "1 ms" timer fires 64 times a second, a 50 ms
// one every 62.5 ms and a 100 ms one every 109.375 ms. Every window timer of the program
// keeps this pace through this one class. On Windows it is the system's own timer, which
// keeps that pace itself: the schedule there only records the due time, and only the Linux
// build's wake-ups follow it.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/win32/tick_schedule.h"

namespace win32 {

// The monotonic clock whose whole multiples of kSystemClockTick are the system clock's ticks.
std::chrono::nanoseconds MonotonicNow();

// The wake-ups come from the GUI thread's event loop, which must be running (and, on Linux,
// a QCoreApplication must exist) for a started timer to fire.
class PacedTimer {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // |clock| reads the time; tests give a fake one.
    explicit PacedTimer(std::function<void()> onTick, Clock clock = MonotonicNow);
    ~PacedTimer();
    PacedTimer(const PacedTimer&) = delete;
    PacedTimer& operator=(const PacedTimer&) = delete;

    // Due |intervalMs| from now, and every |intervalMs| after each firing; restarts a
    // running timer.
    void Start(int intervalMs);
    void Stop();
    bool IsActive() const { return active_; }

    // The tick it fires on next, on its clock.
    std::chrono::nanoseconds NextFire() const { return schedule_.NextFire(); }
    // How long the event loop waits before the next wake-up, in its whole milliseconds.
    int WakeWaitMs() const;
    // A wake-up, as the event loop delivers it when that wait is over: fires the timer when
    // its tick has come, and arms the next wake-up. Tests on a fake clock call it directly.
    void Wake();

private:
    void Arm();

    std::function<void()> onTick_;
    Clock clock_;
    // The event loop's single-shot wake-up.
    class Wakeup;
    std::unique_ptr<Wakeup> wake_;
    TickSchedule schedule_;
    bool active_ = false;
};

}  // namespace win32

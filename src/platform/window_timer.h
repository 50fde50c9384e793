#pragma once
// A window timer: owned by one opening of a window, ticks on the GUI thread, and stops for
// good when its window closes. It keeps the pace of the platform the windows were designed
// for: ticks come on the system clock tick, so an interval below 15.625 ms fires once per
// tick (a "1 ms" timer 64 times a second) and a longer one after its interval
// (win32/system_tick.h).
#include <QObject>
#include <functional>

#include "platform/win32/system_tick.h"

namespace qf {

class WindowTimer : public QObject {
    Q_OBJECT
public:
    WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent);

    void SetInterval(int intervalMs);  // restarts a running timer, as the designed control does
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.IsActive(); }

    // Runs the tick handler now: tests drive timers this way instead of waiting.
    void Fire();

private:
    win32::PacedTimer timer_;
    int interval_;
    std::function<void()> onTick_;
};

}  // namespace qf

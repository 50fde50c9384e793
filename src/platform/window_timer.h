#pragma once
// A window timer: owned by one opening of a window, ticks on the GUI thread, and stops for
// good when its window closes. It keeps the pace of the platform the windows were designed
// for: it fires on the system clock tick by the rule in tick_schedule.h, so a "1 ms" timer
// fires 64 times a second and a 100 ms one every 109.375 ms.
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/tick_schedule.h"

namespace qf {

class WindowTimer : public QObject {
    Q_OBJECT
public:
    WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent);

    void SetInterval(int intervalMs);  // restarts a running timer, as the designed control does
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return active_; }

    // Runs the tick handler now: tests drive timers this way instead of waiting.
    void Fire();

private:
    void Arm();
    void Wake();

    QTimer wake_;
    TickSchedule schedule_;
    int interval_;
    bool active_ = false;
    std::function<void()> onTick_;
};

}  // namespace qf

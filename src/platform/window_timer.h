#pragma once
// A window timer: owned by one opening of a window, ticks on the GUI thread, and stops for
// good when its window closes. Intervals below 10 ms are raised to 10 ms, as on the platform
// the windows were designed for, so a "1 ms" timer ticks at the designed pace.
#include <QObject>
#include <QTimer>
#include <functional>

namespace qf {

class WindowTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinimumIntervalMs = 10;

    WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent);

    void SetInterval(int intervalMs);  // restarts a running timer, as the designed control does
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }

    // Runs the tick handler now: tests drive timers this way instead of waiting.
    void Fire();

private:
    QTimer timer_;
    int interval_;
    std::function<void()> onTick_;
};

}  // namespace qf

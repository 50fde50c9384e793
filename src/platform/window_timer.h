#pragma once
// A window timer: owned by one opening of a window, ticks on the GUI thread, and stops for
// good when its window closes. It keeps the pace of the platform the windows were designed
// for, as every timer of the program does (win32/system_tick.h): a "1 ms" timer fires 64
// times a second and a 100 ms one every 109.375 ms.
#include <functional>
#include <memory>

#include "platform/win32/system_tick.h"

namespace qf {

class WindowTimer : public std::enable_shared_from_this<WindowTimer> {
public:
    static std::shared_ptr<WindowTimer> Create(int intervalMs, std::function<void()> onTick);
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    void SetInterval(int intervalMs);  // restarts a running timer, as the designed control does
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return pace_.IsActive(); }
    // Runs the tick handler now: tests drive timers this way instead of waiting.
    void Fire();

private:
    WindowTimer(int intervalMs, std::function<void()> onTick);

    win32::PacedTimer pace_;
    int interval_;
    std::function<void()> onTick_;
};

}  // namespace qf

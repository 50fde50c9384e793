#include "platform/window_timer.h"

namespace qf {

std::shared_ptr<WindowTimer> WindowTimer::Create(int intervalMs, std::function<void()> onTick) {
    return std::shared_ptr<WindowTimer>(new WindowTimer(intervalMs, std::move(onTick)));
}

WindowTimer::WindowTimer(int intervalMs, std::function<void()> onTick)
    : pace_([this] { Fire(); }),
      interval_(intervalMs),
      onTick_(std::move(onTick)) {}

void WindowTimer::SetInterval(int intervalMs) {
    interval_ = intervalMs;
    if (pace_.IsActive()) SetEnabled(true);
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled) {
        pace_.Start(interval_);
    } else {
        pace_.Stop();
    }
}

void WindowTimer::Fire() {
    // The handler may close the window, which lets go of its timers: this one stays until
    // the handler has returned.
    const std::shared_ptr<WindowTimer> keep = shared_from_this();
    if (onTick_) onTick_();
}

}  // namespace qf

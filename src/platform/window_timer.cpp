#include "platform/window_timer.h"

#include <algorithm>

namespace qf {

WindowTimer::WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), timer_([this] { Fire(); }), interval_(intervalMs),
      onTick_(std::move(onTick)) {}

void WindowTimer::SetInterval(int intervalMs) {
    interval_ = intervalMs;
    if (timer_.IsActive()) SetEnabled(true);
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled) {
        timer_.Start(win32::TimerPeriod(static_cast<std::uint32_t>(std::max(interval_, 0))));
    } else {
        timer_.Stop();
    }
}

void WindowTimer::Fire() {
    if (onTick_) onTick_();
}

}  // namespace qf

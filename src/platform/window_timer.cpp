#include "platform/window_timer.h"

namespace qf {

WindowTimer::WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent),
      pace_([this] { Fire(); }),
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
    if (onTick_) onTick_();
}

}  // namespace qf

#include "platform/window_timer.h"

#include <algorithm>

namespace qf {

WindowTimer::WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), interval_(intervalMs), onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(intervalMs, kMinimumIntervalMs));
    connect(&timer_, &QTimer::timeout, this, &WindowTimer::Fire);
}

void WindowTimer::SetInterval(int intervalMs) {
    interval_ = intervalMs;
    timer_.setInterval(std::max(intervalMs, kMinimumIntervalMs));
}

void WindowTimer::SetEnabled(bool enabled) {
    if (enabled) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

void WindowTimer::Fire() {
    if (onTick_) onTick_();
}

}  // namespace qf

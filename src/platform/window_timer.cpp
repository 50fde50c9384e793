#include "platform/window_timer.h"

#include <chrono>

namespace qf {

namespace {

std::chrono::nanoseconds MonotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace

WindowTimer::WindowTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), interval_(intervalMs), onTick_(std::move(onTick)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &WindowTimer::Wake);
}

void WindowTimer::SetInterval(int intervalMs) {
    interval_ = intervalMs;
    if (active_) SetEnabled(true);
}

void WindowTimer::SetEnabled(bool enabled) {
    active_ = enabled;
    if (enabled) {
        schedule_.Start(MonotonicNow(), interval_);
        Arm();
    } else {
        wake_.stop();
    }
}

void WindowTimer::Arm() {
    const auto wait = schedule_.NextFire() - MonotonicNow();
    // Qt wakes in whole milliseconds; rounding up keeps the wake-up at or after the tick.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    wake_.start(waitMs <= 0 ? 0 : static_cast<int>(waitMs));
}

void WindowTimer::Wake() {
    if (!active_) return;
    const bool fires = schedule_.Wake(MonotonicNow());
    Arm();
    // Armed before the handler runs, which may stop, restart or destroy the timer.
    if (fires) Fire();
}

void WindowTimer::Fire() {
    if (onTick_) onTick_();
}

}  // namespace qf

#include "platform/win32/system_tick.h"

namespace win32 {

std::chrono::nanoseconds MonotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

PacedTimer::PacedTimer(std::function<void()> onTick, QObject* parent, Clock clock)
    : QObject(parent), onTick_(std::move(onTick)), clock_(std::move(clock)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &PacedTimer::Wake);
}

void PacedTimer::Start(int intervalMs) {
    active_ = true;
    schedule_.Start(clock_(), intervalMs);
    Arm();
}

void PacedTimer::Stop() {
    active_ = false;
    wake_.stop();
}

void PacedTimer::Arm() {
    const auto wait = schedule_.NextFire() - clock_();
    // Qt wakes in whole milliseconds; rounding up keeps the wake-up at or after the tick.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    wake_.start(waitMs <= 0 ? 0 : static_cast<int>(waitMs));
}

void PacedTimer::Wake() {
    if (!active_) return;
    const bool fires = schedule_.Wake(clock_());
    Arm();
    // Armed before the handler runs, which may stop, restart or destroy the timer.
    if (fires && onTick_) onTick_();
}

}  // namespace win32

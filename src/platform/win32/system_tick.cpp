#include "platform/win32/system_tick.h"

namespace win32 {

PacedTimer::PacedTimer(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &PacedTimer::Tick);
}

void PacedTimer::Start(std::chrono::nanoseconds period) {
    periodNs_ = period.count();
    clock_.start();
    dueNs_ = periodNs_;
    active_ = true;
    Arm();
}

void PacedTimer::Stop() {
    active_ = false;
    wake_.stop();
}

void PacedTimer::Arm() {
    const std::int64_t waitNs = dueNs_ - clock_.nsecsElapsed();
    // Qt wakes in whole milliseconds: never early, at most a millisecond late.
    wake_.start(waitNs <= 0 ? 0 : static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void PacedTimer::Tick() {
    const std::int64_t now = clock_.nsecsElapsed();
    dueNs_ += periodNs_;
    if (dueNs_ <= now) dueNs_ = now + periodNs_;
    Arm();
    // Re-armed before the handler runs, which may stop or restart the timer.
    if (onTick_) onTick_();
}

}  // namespace win32

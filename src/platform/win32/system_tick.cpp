#include "platform/win32/system_tick.h"

#include <QTimer>

namespace win32 {

class PacedTimer::Wakeup {
public:
    explicit Wakeup(PacedTimer& owner) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [&owner] { owner.Wake(); });
    }
    void Start(int waitMs) { timer_.start(waitMs); }
    void Stop() { timer_.stop(); }
    int WaitMs() const { return timer_.interval(); }

private:
    QTimer timer_;
};

std::chrono::nanoseconds MonotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

PacedTimer::PacedTimer(std::function<void()> onTick, Clock clock)
    : onTick_(std::move(onTick)), clock_(std::move(clock)), wake_(std::make_unique<Wakeup>(*this)) {}

PacedTimer::~PacedTimer() = default;

void PacedTimer::Start(int intervalMs) {
    active_ = true;
    schedule_.Start(clock_(), intervalMs);
    Arm();
}

void PacedTimer::Stop() {
    active_ = false;
    wake_->Stop();
}

int PacedTimer::WakeWaitMs() const {
    return wake_->WaitMs();
}

void PacedTimer::Arm() {
    const auto wait = schedule_.NextFire() - clock_();
    // The event loop wakes in whole milliseconds; rounding up keeps the wake-up at or after
    // the tick.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    wake_->Start(waitMs <= 0 ? 0 : static_cast<int>(waitMs));
}

void PacedTimer::Wake() {
    if (!active_) return;
    const bool fires = schedule_.Wake(clock_());
    Arm();
    // Armed before the handler runs, which may stop, restart or destroy the timer.
    if (fires && onTick_) onTick_();
}

}  // namespace win32

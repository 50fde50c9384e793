#pragma once
// The pace of window timers on the platform the program was designed for. Timer messages are
// posted on the system clock tick, 15.625 ms by default (64 ticks a second): a timer whose
// interval is shorter than one tick fires once per tick, a longer one after its interval.
// So a "1 ms" timer ticks 64 times a second, not a thousand, and what it moves moves at the
// designed speed.
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

namespace win32 {

inline constexpr std::chrono::nanoseconds kSystemClockTick{15'625'000};

// The time between two ticks of a timer asked to fire every |intervalMs| milliseconds.
constexpr std::chrono::nanoseconds TimerPeriod(std::uint32_t intervalMs) {
    const std::chrono::nanoseconds asked = std::chrono::milliseconds(intervalMs);
    return asked < kSystemClockTick ? kSystemClockTick : asked;
}

// A repeating timer on the GUI thread that keeps a period finer than Qt's whole milliseconds:
// each tick is due a whole period after the one before, so 15.625 ms ticks average 64 a
// second. A tick that comes too late to catch up is dropped, as the platform coalesces timer
// messages that are still pending.
class PacedTimer : public QObject {
public:
    PacedTimer(std::function<void()> onTick, QObject* parent = nullptr);

    void Start(std::chrono::nanoseconds period);  // restarts a running timer
    void Stop();
    bool IsActive() const { return active_; }

private:
    void Arm();
    void Tick();

    std::function<void()> onTick_;
    QTimer wake_;
    QElapsedTimer clock_;
    std::int64_t periodNs_ = 0;
    std::int64_t dueNs_ = 0;
    bool active_ = false;
};

}  // namespace win32

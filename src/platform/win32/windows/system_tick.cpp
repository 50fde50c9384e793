// The paced timer's wake-up on Windows: a single-shot thread timer (SetTimer without a
// window), which the GUI thread's message loop delivers. The system's timer fires on its own
// clock tick already; the schedule is still ours, so the pace is the same rule as on Linux.
#include "platform/win32/system_tick.h"

#include <windows.h>

#include <map>

namespace win32 {
namespace {

// Thread timers carry only their id: the table finds the wake-up it belongs to. GUI thread only.
std::map<UINT_PTR, PacedTimer*>& Pending() {
    static std::map<UINT_PTR, PacedTimer*> pending;
    return pending;
}

}  // namespace

class PacedTimer::Wakeup {
public:
    explicit Wakeup(PacedTimer& owner) : owner_(owner) {}
    ~Wakeup() { Stop(); }
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Start(int waitMs) {
        Stop();
        waitMs_ = waitMs;
        // Below the system's minimum it is raised to it: the wake-up comes on the next tick.
        id_ = ::SetTimer(nullptr, 0, static_cast<UINT>(waitMs), &Wakeup::Fired);
        if (id_ != 0) Pending()[id_] = &owner_;
    }
    void Stop() {
        if (id_ == 0) return;
        ::KillTimer(nullptr, id_);
        Pending().erase(id_);
        id_ = 0;
    }
    int WaitMs() const { return waitMs_; }

private:
    static void CALLBACK Fired(::HWND, UINT, UINT_PTR id, DWORD) {
        const auto it = Pending().find(id);
        if (it == Pending().end()) {
            ::KillTimer(nullptr, id);
            return;
        }
        PacedTimer& owner = *it->second;
        // Single-shot: Wake() arms the next one.
        owner.wake_->Stop();
        owner.Wake();
    }

    PacedTimer& owner_;
    UINT_PTR id_ = 0;
    int waitMs_ = 0;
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
    // Whole milliseconds, rounded up: the wake-up comes at or after the tick.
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

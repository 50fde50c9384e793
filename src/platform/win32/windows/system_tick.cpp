// Window timers on Windows are the system's own: a periodic thread timer (SetTimer without a
// window), which the GUI thread's message loop delivers. The system checks it on its clock tick
// and counts the next due time from the firing, which is the pace the Linux build models in
// tick_schedule.h; nothing of that model runs here.
#include "platform/win32/system_tick.h"

#include <windows.h>

#include <map>

namespace win32 {
namespace {

// Thread timers carry only their id: the table finds the timer it belongs to. GUI thread only.
std::map<UINT_PTR, PacedTimer*>& Running() {
    static std::map<UINT_PTR, PacedTimer*> running;
    return running;
}

}  // namespace

class PacedTimer::Wakeup {
public:
    explicit Wakeup(PacedTimer& owner) : owner_(owner) {}
    ~Wakeup() { Stop(); }
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Start(int intervalMs) {
        Stop();
        intervalMs_ = intervalMs;
        // Below the system's minimum the interval is raised to it: one firing a tick.
        id_ = ::SetTimer(nullptr, 0, static_cast<UINT>(intervalMs), &Wakeup::Fired);
        if (id_ != 0) Running()[id_] = &owner_;
    }
    void Stop() {
        if (id_ == 0) return;
        ::KillTimer(nullptr, id_);
        Running().erase(id_);
        id_ = 0;
    }
    int IntervalMs() const { return intervalMs_; }

private:
    static void CALLBACK Fired(::HWND, UINT, UINT_PTR id, DWORD) {
        const auto it = Running().find(id);
        if (it == Running().end()) {
            ::KillTimer(nullptr, id);
            return;
        }
        it->second->Wake();
    }

    PacedTimer& owner_;
    UINT_PTR id_ = 0;
    int intervalMs_ = 0;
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
    wake_->Start(intervalMs);
}

void PacedTimer::Stop() {
    active_ = false;
    wake_->Stop();
}

int PacedTimer::WakeWaitMs() const {
    return wake_->IntervalMs();
}

void PacedTimer::Arm() {}

void PacedTimer::Wake() {
    // The handler may stop, restart or destroy the timer; the system timer stays armed.
    if (active_ && onTick_) onTick_();
}

}  // namespace win32

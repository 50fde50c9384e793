#include "platform/win32/timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "platform/win32/system_tick.h"

namespace win32 {
namespace {

using Key = std::pair<HWND, UINT_PTR>;

// A timer's pacer as a child of the application object, so the timers go before the event
// machinery does, and so one can be deleted later when its own tick is what removes it.
class PacedTimerObject : public QObject {
public:
    PacedTimerObject(std::function<void()> onTick, QObject* parent)
        : QObject(parent), pace_(std::move(onTick)) {}
    void Start(int intervalMs) { pace_.Start(intervalMs); }
    void Stop() { pace_.Stop(); }

private:
    PacedTimer pace_;
};

struct Entry {
    UINT interval = 0;
    TIMERPROC proc;
    QPointer<PacedTimerObject> timer;
};

std::map<Key, Entry>& Timers() {
    static std::map<Key, Entry> timers;
    return timers;
}

DWORD TickCount() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<DWORD>(clock.elapsed());
}

void Deliver(const Key& key) {
    const auto it = Timers().find(key);
    if (it == Timers().end()) return;
    // The procedure may kill or replace its own timer while it runs, so it runs from a copy.
    const TIMERPROC proc = it->second.proc;
    proc(key.first, WM_TIMER, key.second, TickCount());
}

// The pacer of a killed window timer, kept stopped for the next SetTimer of the same key. A
// one-shot timer set again from its own tick, as the GIF animation's is on every frame, then
// reuses its pacer instead of making one and leaving one for the event loop to destroy each
// time. Dropped with the window's timers.
std::map<Key, QPointer<PacedTimerObject>>& Idle() {
    static std::map<Key, QPointer<PacedTimerObject>> idle;
    return idle;
}

void Dispose(PacedTimerObject* timer) {
    timer->Stop();
    // Its own tick may be what is removing it.
    timer->deleteLater();
}

void Remove(std::map<Key, Entry>::iterator it) {
    if (PacedTimerObject* timer = it->second.timer) {
        const Key key = it->first;
        if (key.first != 0 && Idle().count(key) == 0) {
            // Kept under its key: its tick, bound to the key, is the one a new timer needs.
            timer->Stop();
            Idle().emplace(key, timer);
        } else {
            Dispose(timer);
        }
    }
    Timers().erase(it);
}

PacedTimerObject* TakeIdle(const Key& key) {
    const auto it = Idle().find(key);
    if (it == Idle().end()) return nullptr;
    PacedTimerObject* timer = it->second;  // null once the application has destroyed it
    Idle().erase(it);
    return timer;
}

UINT_PTR FreshId() {
    static UINT_PTR next = 0x7FF0;
    while (Timers().count(Key{0, next}) != 0) ++next;
    return next++;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (!proc || (hwnd != 0 && !IsWindow(hwnd))) return 0;
    // Owned by the application object, so the timers go before the event machinery does.
    if (QCoreApplication::instance() == nullptr) return 0;
    if (hwnd == 0 && (id == 0 || Timers().count(Key{0, id}) == 0)) id = FreshId();
    const Key key{hwnd, id};
    if (const auto it = Timers().find(key); it != Timers().end()) Remove(it);

    const UINT interval = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, INT_MAX);
    PacedTimerObject* timer = TakeIdle(key);
    if (timer == nullptr)
        timer = new PacedTimerObject([key] { Deliver(key); }, QCoreApplication::instance());
    timer->Start(static_cast<int>(interval));
    Timers().emplace(key, Entry{interval, std::move(proc), timer});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    const auto it = Timers().find(Key{hwnd, id});
    if (it == Timers().end()) return 0;
    Remove(it);
    return 1;
}

bool TimerExists(HWND hwnd, UINT_PTR id) {
    return Timers().count(Key{hwnd, id}) != 0;
}

UINT TimerInterval(HWND hwnd, UINT_PTR id) {
    const auto it = Timers().find(Key{hwnd, id});
    return it == Timers().end() ? 0 : it->second.interval;
}

bool FireTimer(HWND hwnd, UINT_PTR id) {
    if (!TimerExists(hwnd, id)) return false;
    Deliver(Key{hwnd, id});
    return true;
}

void KillWindowTimers(HWND hwnd) {
    auto it = Timers().lower_bound(Key{hwnd, 0});
    while (it != Timers().end() && it->first.first == hwnd) {
        const auto next = std::next(it);
        Remove(it);
        it = next;
    }
    auto idle = Idle().lower_bound(Key{hwnd, 0});
    while (idle != Idle().end() && idle->first.first == hwnd) {
        if (PacedTimerObject* timer = idle->second) Dispose(timer);
        idle = Idle().erase(idle);
    }
}

}  // namespace win32

// Window timers on Windows: the system's SetTimer and KillTimer. The system calls a plain
// procedure; the std::function each timer was set with is kept in a table under its
// (window, id) and reached from that one procedure. The tests' hooks read the same table:
// FireTimer runs the procedure directly, as the system's tick would.
#include "platform/win32/timers.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <utility>

namespace win32 {
namespace {

using Key = std::pair<HWND, UINT_PTR>;

struct Entry {
    UINT interval = 0;
    TIMERPROC proc;
};

// Everything runs on the GUI thread, so the table needs no lock.
std::map<Key, Entry>& Timers() {
    static std::map<Key, Entry> timers;
    return timers;
}

void Deliver(const Key& key, DWORD time) {
    const auto it = Timers().find(key);
    if (it == Timers().end()) return;
    // The procedure may kill or replace its own timer while it runs, so it runs from a copy.
    const TIMERPROC proc = it->second.proc;
    proc(key.first, WM_TIMER, key.second, time);
}

void CALLBACK Route(::HWND hwnd, UINT, UINT_PTR id, DWORD time) {
    Deliver(Key{hwnd, id}, time);
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (!proc || (hwnd != nullptr && !win32::IsWindow(hwnd))) return 0;
    const UINT_PTR set = ::SetTimer(hwnd, id, elapseMs, Route);
    if (set == 0) return 0;
    // A window's timer keeps its id; without a window the system chose one.
    const Key key{hwnd, hwnd != nullptr ? id : set};
    const UINT interval = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, INT_MAX);
    Timers()[key] = Entry{interval, std::move(proc)};
    return key.second;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    const auto it = Timers().find(Key{hwnd, id});
    if (it == Timers().end()) return 0;
    Timers().erase(it);
    return ::KillTimer(hwnd, id);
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
    Deliver(Key{hwnd, id}, ::GetTickCount());
    return true;
}

void KillWindowTimers(HWND hwnd) {
    auto it = Timers().lower_bound(Key{hwnd, 0});
    while (it != Timers().end() && it->first.first == hwnd) {
        ::KillTimer(hwnd, it->first.second);
        it = Timers().erase(it);
    }
}

}  // namespace win32

#pragma once
// Window timers with a timer procedure, as SetTimer/KillTimer provide them. A timer is keyed
// by (window, timer id): setting an existing key replaces that timer's interval and
// procedure. Ticks are delivered on the GUI thread. On Windows these are the system's own
// timers, ticking from the thread's message loop. On Linux the Qt event loop delivers them (a
// QCoreApplication must exist) and, as on Windows, an interval below USER_TIMER_MINIMUM is
// raised to it, and ticks come on the system clock tick: a timer fires on the first
// 15.625 ms tick at or after its due time, and its next due time counts from there
// (system_tick.h). A window's timers end when its handle is destroyed.
#include <functional>

#include "platform/win32/win_types.h"

namespace win32 {

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT USER_TIMER_MINIMUM = 10;

// Called as (window, WM_TIMER, timer id, milliseconds since the program started). A plain
// function converts to it, and so does a lambda that carries its own target.
using TIMERPROC = std::function<void(HWND, UINT, UINT_PTR, DWORD)>;

// Returns the timer id (nonzero) on success. With hwnd 0 a fresh id is chosen and |id| is
// ignored. Returns 0 when |hwnd| is not a window or |proc| is empty.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// For tests: whether the timer exists, its effective interval (0 when it does not), and
// running its procedure now, as a tick would (false when there is no such timer). On Windows
// they read the table through which the system's ticks reach the procedures.
bool TimerExists(HWND hwnd, UINT_PTR id);
UINT TimerInterval(HWND hwnd, UINT_PTR id);
bool FireTimer(HWND hwnd, UINT_PTR id);

// Ends every timer of a window; the window handle's destruction calls it.
void KillWindowTimers(HWND hwnd);

}  // namespace win32

#pragma once
// Yielding to the event loop from inside a handler: every pending event of the program runs,
// nested handlers of other windows included.

namespace qf {

// Runs what is pending and returns at once when nothing is: a drain between two chunk
// reads goes on at full speed.
void DoEvents();

// Runs what is pending, waiting for at least one event first: a loop that polls for a
// condition with this never spins a core.
void WaitForEvents();

}  // namespace qf

#include <functional>

namespace qf {

// Runs |action| on the GUI thread from the event loop, the next time it runs its events: not
// inside the handler running now (unless that handler yields). Call from the GUI thread.
void PostToEventLoop(std::function<void()> action);

// Wakes the event loop from any thread: a WaitForEvents() on the GUI thread returns, so a wait
// for work done on another thread sees it end at once.
void WakeEventLoop();

}  // namespace qf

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

namespace qf {

// Wakes the event loop from any thread: a WaitForEvents() on the GUI thread returns, so a wait
// for work done on another thread sees it end at once.
void WakeEventLoop();

}  // namespace qf

#include <functional>

namespace qf {

// Runs |call| on the GUI thread once the running handler has returned to the event loop.
void PostToEventLoop(std::function<void()> call);

}  // namespace qf

#pragma once
// Yielding to the event loop from inside a handler: every pending event of the program runs,
// nested handlers of other windows included.
#include <chrono>

namespace qf {

// Runs what is pending and returns at once when nothing is: a drain between two chunk
// reads goes on at full speed.
void DoEvents();

// Runs what is pending, waiting for at least one event first: a loop that polls for a
// condition with this never spins a core.
void WaitForEvents();

// DoEvents for a loop of very many short steps (a drain of 256-byte chunks). Even an empty
// pass of the event loop costs a poll of every socket; running it on the first step and then
// at most once per |interval| keeps the windows as responsive as the eye can tell while the
// loop itself runs at memory speed. An interval of zero yields on every step.
class PacedYield {
public:
    explicit PacedYield(std::chrono::microseconds interval) : interval_(interval) {}
    void DoEvents();

private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace qf

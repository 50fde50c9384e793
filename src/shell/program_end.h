#pragma once
// When the program ends: once no window is open any more. A navigation empties the window set
// for a moment before it opens its target, so the check waits until the running handler has
// returned to the event loop.
#include <functional>

namespace qf {

class WindowSet;

void EndProgramWhenNoWindowIsLeft(WindowSet& windows, std::function<void()> end);

}  // namespace qf

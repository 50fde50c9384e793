#pragma once
// A round trip through the X window manager: an action sent to it (a click, a key it binds,
// a request to minimise) has been handled once a request sent after it is answered.
#include <functional>

namespace qf::test {

// Sends the window manager a request it answers on a window of our own (the frame extents it
// would give that window) and waits for the answer, running |idle| between looks so that the
// caller's windows keep working. False when no answer came within |timeoutMs|.
bool WaitForWindowManager(const std::function<void()>& idle, int timeoutMs = 5000);

}  // namespace qf::test

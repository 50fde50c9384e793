#pragma once
// Binds a viewer's window timer to that viewer. A window timer calls a plain procedure with
// (window, message, timer id, time) and no context; the timer id is the viewer's identity, so
// one shared procedure finds the viewer again. A viewer is findable only while it holds a
// callback entry: once it releases the entry (on unload, and so on destruction) a late tick
// with its id reaches nothing.
#include <cstdint>

#include "platform/win32/timers.h"

namespace qf {

class cGIFViewer;

namespace timer_binding {

// An identity for a new viewer, distinct from that of every other live viewer; never 0.
std::uint32_t NewIdentity();
void ReleaseIdentity(std::uint32_t identity);

// Makes |viewer| reachable through its identity and returns the procedure to pass to
// SetTimer.
win32::TIMERPROC Bind(std::uint32_t identity, cGIFViewer& viewer);
void Unbind(std::uint32_t identity);

// The viewer bound to |identity|, or null.
cGIFViewer* Find(std::uint32_t identity);

}  // namespace timer_binding
}  // namespace qf

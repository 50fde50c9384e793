#include "gif/timer_binding.h"

#include <unordered_map>
#include <unordered_set>

#include "gif/gif_viewer.h"

namespace qf::timer_binding {
namespace {

// Everything runs on the GUI thread, so these tables need no lock.
std::unordered_set<std::uint32_t>& LiveIdentities() {
    static std::unordered_set<std::uint32_t> identities;
    return identities;
}

std::unordered_map<std::uint32_t, cGIFViewer*>& Bound() {
    static std::unordered_map<std::uint32_t, cGIFViewer*> bound;
    return bound;
}

// The shared timer procedure: forwards the tick to the viewer whose identity is the timer id.
void AnimationTimerProc(win32::HWND hwnd, win32::UINT message, win32::UINT_PTR id,
                        win32::DWORD time) {
    if (id > UINT32_MAX) return;
    if (cGIFViewer* viewer = Find(static_cast<std::uint32_t>(id))) {
        viewer->AnimationTick(hwnd, message, static_cast<std::uint32_t>(id), time);
    }
}

}  // namespace

std::uint32_t NewIdentity() {
    // Counting up from an odd base keeps identities apart from small numbers a host might use
    // for timers of its own on the same window.
    static std::uint32_t next = 0x6F000001;
    auto& live = LiveIdentities();
    while (next == 0 || live.count(next) != 0) ++next;
    live.insert(next);
    return next++;
}

void ReleaseIdentity(std::uint32_t identity) {
    Unbind(identity);
    LiveIdentities().erase(identity);
}

win32::TIMERPROC Bind(std::uint32_t identity, cGIFViewer& viewer) {
    Bound()[identity] = &viewer;
    return &AnimationTimerProc;
}

void Unbind(std::uint32_t identity) {
    Bound().erase(identity);
}

cGIFViewer* Find(std::uint32_t identity) {
    const auto it = Bound().find(identity);
    return it == Bound().end() ? nullptr : it->second;
}

}  // namespace qf::timer_binding

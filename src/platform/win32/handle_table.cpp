#include "platform/win32/handle_table.h"

#include <unordered_map>

#include "platform/win32/timers.h"
#include "platform/win32/window_surface.h"

namespace win32 {
namespace {

// Handles count up from a base that no small integer reaches by accident (small values are
// colour indices, system colour brushes or ids), and are never reused during a run.
HANDLE32 g_nextHandle = 0x00010010;

std::unordered_map<HANDLE32, ObjectType>& Handles() {
    static std::unordered_map<HANDLE32, ObjectType> handles;
    return handles;
}

}  // namespace

HANDLE32 AllocateHandle(ObjectType type) {
    const HANDLE32 handle = g_nextHandle;
    g_nextHandle += 4;
    Handles().emplace(handle, type);
    return handle;
}

void ReleaseHandle(HANDLE32 handle) {
    Handles().erase(handle);
}

ObjectType HandleType(HANDLE32 handle) {
    const auto it = Handles().find(handle);
    return it == Handles().end() ? ObjectType::None : it->second;
}

std::size_t LiveHandleCount() {
    return Handles().size();
}

HWND CreateWindowHandle() {
    return AllocateHandle(ObjectType::Window);
}

void DestroyWindowHandle(HWND hwnd) {
    if (!IsWindow(hwnd)) return;
    KillWindowTimers(hwnd);
    DetachWindowSurface(hwnd);
    ReleaseHandle(hwnd);
}

bool IsWindow(HWND hwnd) {
    return HandleType(hwnd) == ObjectType::Window;
}

}  // namespace win32

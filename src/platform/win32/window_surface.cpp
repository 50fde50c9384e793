#include "platform/win32/window_surface.h"

#include <unordered_map>

#include "platform/win32/gdi.h"
#include "platform/win32/window_surface_registry.h"

namespace win32 {
namespace {

std::unordered_map<HWND, WindowSurfaceOwner*>& Owners() {
    static std::unordered_map<HWND, WindowSurfaceOwner*> owners;
    return owners;
}

WindowSurfaceOwner* OwnerOf(HWND hwnd) {
    const auto it = Owners().find(hwnd);
    return it == Owners().end() ? nullptr : it->second;
}

}  // namespace

namespace detail {

Surface* WindowPixelsOf(HWND hwnd) {
    WindowSurfaceOwner* owner = OwnerOf(hwnd);
    return owner ? &owner->WindowPixels() : nullptr;
}

}  // namespace detail

void AttachWindowSurface(HWND hwnd, WindowSurfaceOwner* owner) {
    if (!IsWindow(hwnd) || owner == nullptr) return;
    Owners()[hwnd] = owner;
}

void DetachWindowSurface(HWND hwnd) {
    Owners().erase(hwnd);
}

// A window without pixels of its own still accepts these calls, as every window does.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL /*erase*/) {
    if (!IsWindow(hwnd)) return 0;
    if (WindowSurfaceOwner* owner = OwnerOf(hwnd)) owner->InvalidateArea(rect);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return 0;
    if (WindowSurfaceOwner* owner = OwnerOf(hwnd)) owner->RepaintNow();
    return 1;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN /*region*/, UINT flags) {
    if (!IsWindow(hwnd)) return 0;
    WindowSurfaceOwner* owner = OwnerOf(hwnd);
    if (owner == nullptr) return 1;
    if ((flags & RDW_INVALIDATE) != 0) owner->InvalidateArea(rect);
    // The pixels persist in the surface, so validating an area loses nothing: the next
    // paint shows the same pixels. Painting now shows whatever was drawn so far.
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) {
        if ((flags & RDW_INVALIDATE) == 0) owner->InvalidateArea(rect);
        owner->RepaintNow();
    }
    return 1;
}

}  // namespace win32

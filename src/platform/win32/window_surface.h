#pragma once
// How a window with pixels of its own (a picture box) takes part in GDI: it registers its
// persistent 32-bit surface under its window handle; GetDC(hwnd) then draws into that
// surface, and invalidation and redraw requests reach the window through this interface.
#include "platform/win32/surface.h"

namespace win32 {

class WindowSurfaceOwner {
public:
    virtual ~WindowSurfaceOwner() = default;
    // The window's pixels: 32-bit, top-down, the window's client size.
    virtual Surface& WindowPixels() = 0;
    // Schedules a repaint of |rect| (null: everything).
    virtual void InvalidateArea(const RECT* rect) = 0;
    // Repaints pending areas now.
    virtual void RepaintNow() = 0;
};

// The owner must stay alive until it is detached (or the handle destroyed).
void AttachWindowSurface(HWND hwnd, WindowSurfaceOwner* owner);
void DetachWindowSurface(HWND hwnd);

}  // namespace win32

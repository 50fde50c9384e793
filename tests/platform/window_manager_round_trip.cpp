/*
 * Opens its own X connection, creates an unmapped 1x1 window, and asks the window manager through
 * the root window for the frame extents it would give that window. It then polls the window's
 * _NET_FRAME_EXTENTS property until it holds four CARDINALs or the deadline passes, calling idle
 * between looks. The window and the connection are released on both paths.
 */
#include "platform/window_manager_round_trip.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace qf::test {

bool WaitForWindowManager(const std::function<void()>& idle, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // Flushes the request to the server before the first look, so the polling waits on the window
    // manager's turn and not on Xlib's output buffer.
    XSync(display, False);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    for (;;) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success) {
            answered = type == XA_CARDINAL && items == 4;
        }
        if (data != nullptr) XFree(data);
        // The deadline is checked only after a look, so a zero timeout still reads the property
        // once.
        if (answered || std::chrono::steady_clock::now() > deadline) break;
        if (idle) idle();
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return answered;
}

}  // namespace qf::test

// What a window manager would do to the program's windows, for a display that has none:
//     window_probe ping <window> <milliseconds>   exit 0 when the window's program repaints
//                                                 an uncovered part in time, 1 otherwise
//     window_probe close <window>                 ask the window to close (WM_DELETE_WINDOW),
//                                                 as its close box would
//     window_probe stack                          the visible top-level windows, bottom to top:
//                                                 "<id> <name>" a line
// A program repaints from its event loop, so a window that is not repainted means the
// program's GUI thread is stuck. Under a window manager, the top-level windows are its frames
// and the program's windows lie inside them: those are the ones named and probed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void SendProtocol(Display* display, Window window, const char* protocol, long stamp) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The program answers when it repaints: a patch of a colour it never shows is laid over the
// middle of its window and taken away again, which leaves the window to paint that part anew
// (its windows have no background of their own for the server to fill in).
int Ping(Display* display, Window window, int milliseconds) {
    XWindowAttributes target;
    if (!XGetWindowAttributes(display, window, &target) || target.map_state != IsViewable) return 1;
    // The place on the screen: inside a window manager's frame, the attributes give the place
    // in the frame.
    int screenX = 0, screenY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &screenX, &screenY, &child)) {
        return 1;
    }
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int left = std::max(screenX, 0);
    const int top = std::max(screenY, 0);
    const int right = std::min(screenX + target.width, screenWidth);
    const int bottom = std::min(screenY + target.height, screenHeight);
    if (right - left < 8 || bottom - top < 8) return 0;
    constexpr int kPatch = 8;
    constexpr unsigned long kMarker = 0xff00ff;
    const int x = (left + right) / 2 - kPatch / 2;
    const int y = (top + bottom) / 2 - kPatch / 2;

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = kMarker;
    const Window root = DefaultRootWindow(display);
    const Window patch = XCreateWindow(display, root, x, y, kPatch, kPatch, 0, CopyFromParent,
                                       InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, patch);
    XSync(display, False);
    XDestroyWindow(display, patch);
    XSync(display, False);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        XImage* image = XGetImage(display, root, x, y, kPatch, kPatch, AllPlanes, ZPixmap);
        bool marked = false;
        for (int row = 0; image && row < kPatch && !marked; ++row) {
            for (int column = 0; column < kPatch && !marked; ++column) {
                marked = (XGetPixel(image, column, row) & 0xffffff) == kMarker;
            }
        }
        if (image) XDestroyImage(image);
        if (!marked) return 0;
        if (std::chrono::steady_clock::now() > deadline) return 1;
        usleep(50000);
    }
}

bool HasState(Display* display, Window window) {
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type,
                                        &format, &items, &after, &data) == Success &&
                     type != 0;
    if (data) XFree(data);
    return has;
}

// The program's window in a window manager's frame: the first window below it that the
// window manager gave a WM_STATE; 0 when there is none.
Window ClientIn(Display* display, Window frame) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, frame, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = HasState(display, children[i]) ? children[i] : ClientIn(display, children[i]);
    }
    if (children) XFree(children);
    return found;
}

// The window by which a window manager shows it is running (mapped off the screen by some).
Window WindowManagerCheck(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &items, &after, &data) == Success &&
        type == XA_WINDOW && items == 1) {
        window = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
    return window;
}

void Stack(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return;
    const Window windowManager = WindowManagerCheck(display);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // An input-only window shows nothing: Wine maps one over the whole screen to hold the
        // pointer while one of its full screens is in front, and no user sees it as a window.
        if (children[i] == windowManager || !XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.c_class == InputOnly) {
            continue;
        }
        Window window = children[i];
        if (!HasState(display, window)) {
            if (const Window client = ClientIn(display, window)) window = client;
        }
        char* name = nullptr;
        XFetchName(display, window, &name);
        std::printf("%lu %s\n", window, name ? name : "");
        if (name) XFree(name);
    }
    if (children) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 2;
    }
    // A window that is gone makes a request fail; that must not end the probe.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int result = 2;
    if (command == "ping" && argc == 4) {
        result = Ping(display, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]));
    } else if (command == "close" && argc == 3) {
        SendProtocol(display, std::strtoul(argv[2], nullptr, 0), "WM_DELETE_WINDOW", CurrentTime);
        result = 0;
    } else if (command == "stack" && argc == 2) {
        Stack(display);
        result = 0;
    } else {
        std::fprintf(stderr, "usage: window_probe ping <window> <ms> | close <window> | stack\n");
    }
    XCloseDisplay(display);
    return result;
}

// clickopen [--close] X Y [X Y ...]
//
// Clicks the left mouse button at each point in turn, 300 ms apart, as a user would: through
// the X server's XTEST extension, so that the program receives the same events as from a real
// mouse. The points are in the pixels of the only top-level window shown on $DISPLAY (the
// program's main window; the bench runs without a window manager). Then waits until the last
// click has shown another top-level window and the program has drawn into it, and prints one
// line, "<map ms> <frame ms>": the wall time from the press of the last click until the window
// was mapped, and until its first frame. Exits 0 then, 1 if no window is drawn within 10 s.
//
// With --close, it then closes that window as a window manager's close button would (the
// WM_DELETE_WINDOW message) and waits until it is unmapped, so that the main window is the only
// one shown again.
//
// Drawing is seen through the DAMAGE extension, watched on every top-level window before the
// first click and on every new one from its creation: a window shown again is watched as well
// as one made by the click.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/damagewire.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

double Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The one viewable top-level window, or None when there is not exactly one.
Window ShownWindow(Display* display, Window root) {
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return None;
    Window shown = None;
    int found = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && !attributes.override_redirect &&
            attributes.c_class == InputOutput) {
            shown = children[i];
            ++found;
        }
    }
    XFree(children);
    return found == 1 ? shown : None;
}

int damageRequest = -1;
XErrorHandler defaultErrorHandler = nullptr;

// The server refuses to watch an input-only window (Qt makes some), or one already gone again:
// no fault of the measurement. Any other error is.
int IgnoreRefusedDamage(Display* display, XErrorEvent* error) {
    if (error->request_code == damageRequest && error->minor_code == X_DamageCreate)
        return 0;
    return defaultErrorHandler(display, error);
}

// Watches every top-level window for drawing.
void WatchAll(Display* display, Window root) {
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i)
        XDamageCreate(display, children[i], XDamageReportNonEmpty);
    XFree(children);
}

// Asks the window to close, as a window manager does when its close button is pressed.
void AskToClose(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

// Waits for the next event of the display until the deadline; false when none came in time.
bool NextEvent(Display* display, XEvent* event, double deadline) {
    while (XPending(display) == 0) {
        const double left = deadline - Milliseconds();
        if (left <= 0)
            return false;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, int(left) + 1);
    }
    XNextEvent(display, event);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    int first = 1;
    const bool close = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    if (close)
        ++first;
    if (argc - first < 2 || (argc - first) % 2 != 0) {
        std::fprintf(stderr, "usage: %s [--close] X Y [X Y ...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "clickopen: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "clickopen: the X server has no XTEST extension\n");
        return 2;
    }
    int damageEvents = 0, damageErrors = 0, firstEvent = 0, firstError = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors) ||
        !XQueryExtension(display, "DAMAGE", &damageRequest, &firstEvent, &firstError)) {
        std::fprintf(stderr, "clickopen: the X server has no DAMAGE extension\n");
        return 2;
    }
    defaultErrorHandler = XSetErrorHandler(IgnoreRefusedDamage);
    const Window root = DefaultRootWindow(display);
    const Window window = ShownWindow(display, root);
    if (window == None) {
        std::fprintf(stderr, "clickopen: not exactly one window is shown\n");
        return 2;
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    WatchAll(display, root);
    XSync(display, False);

    double pressed = 0;
    for (int i = first; i + 1 < argc; i += 2) {
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display, window, root, std::atoi(argv[i]), std::atoi(argv[i + 1]), &x,
                              &y, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XSync(display, False);
        pressed = Milliseconds();
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
        XSync(display, False);
        if (i + 2 < argc)
            usleep(300 * 1000);
    }

    const double deadline = Milliseconds() + 10000;
    Window opened = None;
    double mapMs = -1, frameMs = -1;
    XEvent next;
    while (frameMs < 0 && NextEvent(display, &next, deadline)) {
        const double now = Milliseconds();
        if (next.type == CreateNotify && next.xcreatewindow.parent == root &&
            !next.xcreatewindow.override_redirect) {
            XDamageCreate(display, next.xcreatewindow.window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (next.type == MapNotify && next.xmap.event == root &&
                   next.xmap.window != window && !next.xmap.override_redirect && opened == None) {
            opened = next.xmap.window;
            mapMs = now - pressed;
        } else if (next.type == damageEvents + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(next);
            // Empties the damage so that the next drawing is reported again.
            XDamageSubtract(display, damage.damage, None, None);
            if (opened != None && damage.drawable == opened)
                frameMs = now - pressed;
        }
    }
    if (frameMs < 0) {
        std::fprintf(stderr, "clickopen: no other window was %s\n",
                     opened == None ? "shown" : "drawn into");
        XCloseDisplay(display);
        return 1;
    }
    std::printf("%.1f %.1f\n", mapMs, frameMs);
    std::fflush(stdout);

    if (close) {
        AskToClose(display, opened);
        const double closeDeadline = Milliseconds() + 10000;
        bool unmapped = false;
        while (!unmapped && NextEvent(display, &next, closeDeadline))
            unmapped = next.type == UnmapNotify && next.xunmap.window == opened;
        if (!unmapped) {
            std::fprintf(stderr, "clickopen: the window did not close\n");
            XCloseDisplay(display);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}

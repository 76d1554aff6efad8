// clickopen X Y [X Y ...]
//
// Clicks the left mouse button at each point in turn, 300 ms apart, as a user would: through
// the X server's XTEST extension, so that the program receives the same events as from a real
// mouse. The points are in the pixels of the only top-level window shown on $DISPLAY (the
// program's main window; the bench runs without a window manager). Then waits until the click
// has shown another top-level window, and exits 0 once it is mapped, 1 if none is within 10 s.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s X Y [X Y ...]\n", argv[0]);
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
    const Window root = DefaultRootWindow(display);
    const Window window = ShownWindow(display, root);
    if (window == None) {
        std::fprintf(stderr, "clickopen: not exactly one window is shown\n");
        return 2;
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    for (int i = 1; i + 1 < argc; i += 2) {
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display, window, root, std::atoi(argv[i]), std::atoi(argv[i + 1]), &x,
                              &y, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
        XSync(display, False);
        usleep(300 * 1000);
    }

    const double deadline = Milliseconds() + 10000;
    while (Milliseconds() < deadline) {
        while (XPending(display) > 0) {
            XEvent mapped;
            XNextEvent(display, &mapped);
            if (mapped.type == MapNotify && mapped.xmap.event == root &&
                mapped.xmap.window != window && !mapped.xmap.override_redirect) {
                XCloseDisplay(display);
                return 0;
            }
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 50);
    }
    std::fprintf(stderr, "clickopen: no other window was shown\n");
    XCloseDisplay(display);
    return 1;
}

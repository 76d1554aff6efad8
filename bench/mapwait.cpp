// mapwait PROGRAM [ARG...]
//
// Starts PROGRAM and prints "<pid> <milliseconds>" as soon as the X server maps its first
// top-level window, the milliseconds counted from the fork. Then waits for the program and
// exits with its status. The display is $DISPLAY; the program inherits the environment.
//
// The helper asks for the root window's SubstructureNotify events, and waits until the server
// has taken the request, before it forks: the map cannot happen before the helper listens, so
// it is never missed, and the event arrives the moment the server sends it, without polling.
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t child = 0;

void Forward(int signal) {
    if (child > 0)
        kill(child, signal);
}

double Milliseconds(const timespec& from, const timespec& to) {
    return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6;
}

int ExitStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    // The program must not share the helper's connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    struct sigaction forward {};
    forward.sa_handler = Forward;
    sigaction(SIGTERM, &forward, nullptr);
    sigaction(SIGINT, &forward, nullptr);
    sigaction(SIGHUP, &forward, nullptr);

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("mapwait: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    child = pid;

    // Up to a minute for the first window; a program that dies first ends the wait.
    constexpr double Patience = 60000;
    bool mapped = false;
    int status = 0;
    while (!mapped) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Menus and tooltips are override-redirect windows; they are not the program's
            // window.
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%d %.1f\n", int(pid), Milliseconds(start, now));
                std::fflush(stdout);
                mapped = true;
            }
        }
        if (mapped)
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwait: %s ended before it mapped a window\n", argv[1]);
            XCloseDisplay(display);
            return ExitStatus(status) ? ExitStatus(status) : 1;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (Milliseconds(start, now) > Patience) {
            std::fprintf(stderr, "mapwait: %s mapped no window in time\n", argv[1]);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            XCloseDisplay(display);
            return 1;
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 20);
    }
    XCloseDisplay(display);

    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("mapwait: waitpid");
            return 2;
        }
    }
    return ExitStatus(status);
}

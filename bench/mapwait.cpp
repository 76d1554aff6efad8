// mapwait PROGRAM [ARG...]
//
// Starts PROGRAM and prints one line, "<pid> <map ms> <cpu ms> <paint ms>", once the program
// has drawn into its first top-level window:
//   map ms    wall time from the fork until the X server maps the program's first top-level
//             window;
//   cpu ms    the CPU time that the program had used by then, which varies less with the load
//             of the machine than the wall time;
//   paint ms  wall time from the fork until the program first draws into that window after
//             mapping it ("-" if it draws nothing within 10 s).
// Then waits for the program and exits with its status. The display is $DISPLAY; the program
// inherits the environment.
//
// The helper asks for the root window's SubstructureNotify events, and waits until the server
// has taken the request, before it forks: the map cannot happen before the helper listens, so
// it is never missed, and the event arrives the moment the server sends it, without polling.
// Drawing is seen through the DAMAGE extension, watched on every top-level window from its
// creation, so before the window can be mapped and long before it can be drawn into.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/damagewire.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

// CPU time of every thread of the process so far, in nanoseconds, from the scheduler's
// statistics: finer than the clock ticks of /proc/PID/stat.
std::uint64_t CpuNanoseconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR* tasks = opendir(path);
    if (!tasks)
        return 0;
    std::uint64_t total = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        char statPath[320];
        std::snprintf(statPath, sizeof statPath, "/proc/%d/task/%s/schedstat", int(pid),
                      task->d_name);
        if (FILE* stat = std::fopen(statPath, "r")) {
            std::uint64_t onCpu = 0;
            if (std::fscanf(stat, "%" SCNu64, &onCpu) == 1)
                total += onCpu;
            std::fclose(stat);
        }
    }
    closedir(tasks);
    return total;
}

int damageRequest = -1;
XErrorHandler defaultErrorHandler = nullptr;

// The server refuses to watch an input-only window (Qt makes some), which has nothing to draw,
// or a window that is already gone again: no fault of the measurement. Any other error is.
int IgnoreRefusedDamage(Display* display, XErrorEvent* error) {
    if (error->request_code == damageRequest && error->minor_code == X_DamageCreate)
        return 0;
    return defaultErrorHandler(display, error);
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
    int damageEvents = -1, damageErrors = 0, firstEvent = 0, firstError = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors) ||
        !XQueryExtension(display, "DAMAGE", &damageRequest, &firstEvent, &firstError)) {
        std::fprintf(stderr, "mapwait: the X server has no DAMAGE extension; no paint time\n");
        damageEvents = -1;
    }
    defaultErrorHandler = XSetErrorHandler(IgnoreRefusedDamage);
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

    // Up to a minute for the first window and 10 s more for its first drawing; a program that
    // dies first ends the wait.
    constexpr double MapPatience = 60000, PaintPatience = 10000;
    Window window = None;
    double mapMs = 0, cpuMs = 0, paintMs = -1;
    int status = 0;
    while (paintMs < 0) {
        while (paintMs < 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Menus and tooltips are override-redirect windows; they are not the program's
            // window.
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect && damageEvents >= 0) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == MapNotify && event.xmap.event == root &&
                       !event.xmap.override_redirect && window == None) {
                window = event.xmap.window;
                mapMs = Milliseconds(start, now);
                cpuMs = double(CpuNanoseconds(pid)) / 1e6;
                if (damageEvents < 0)
                    break;
            } else if (damageEvents >= 0 && event.type == damageEvents + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                // Empties the damage so that the next drawing is reported again.
                XDamageSubtract(display, damage.damage, None, None);
                if (window != None && damage.drawable == window)
                    paintMs = Milliseconds(start, now);
            }
        }
        if (window != None && damageEvents < 0)
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwait: %s ended before it %s a window\n", argv[1],
                         window == None ? "mapped" : "drew into");
            XCloseDisplay(display);
            return ExitStatus(status) ? ExitStatus(status) : 1;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (window == None && Milliseconds(start, now) > MapPatience) {
            std::fprintf(stderr, "mapwait: %s mapped no window in time\n", argv[1]);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            XCloseDisplay(display);
            return 1;
        }
        if (window != None && Milliseconds(start, now) > mapMs + PaintPatience)
            break;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 20);
    }
    if (paintMs < 0)
        std::printf("%d %.1f %.1f -\n", int(pid), mapMs, cpuMs);
    else
        std::printf("%d %.1f %.1f %.1f\n", int(pid), mapMs, cpuMs, paintMs);
    std::fflush(stdout);
    XCloseDisplay(display);

    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("mapwait: waitpid");
            return 2;
        }
    }
    return ExitStatus(status);
}

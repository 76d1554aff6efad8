#include "frame/UHandheld.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#ifdef __EMSCRIPTEN__
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <utility>
#endif

namespace Handheld {

namespace {

// The windows opened over the main one, the last on top, each with its entry in the browser's
// history.
QList<QPointer<QWidget>> opened;
#ifdef __EMSCRIPTEN__
using emscripten::val;

// The browser is moving back through the history: the windows closed for it have no entry left
// to take back.
bool goingBack = false;

// Each entry that the program adds to the history carries its depth: the number of windows open
// over the main one. The page's own entry, where the main window alone is open, has depth 0, and
// an entry of depth n lies n steps after it: the browser's history then always holds exactly one
// entry per open window, whatever a reload, a forward step or a closed window left behind.
// The depth of the entry the browser is at, as last known.
int entryDepth = 0;
// A move through the history that the program asked for and the browser has not made yet: the
// browser makes it later, and entries added before then would be lost or stepped over.
bool moving = false;

bool MediaMatches(const char* query) {
    return val::global("window").call<val>("matchMedia", std::string(query))["matches"].as<bool>();
}

int HistoryDepth(const val& state) {
    if (state.isNull() || state.isUndefined() || !state["velbomatDepth"].isNumber())
        return 0;
    return state["velbomatDepth"].as<int>();
}

// Brings the history to one entry per open window: adds the entries of windows opened, or steps
// back over those of windows closed.
void MatchHistory() {
    if (moving)
        return;
    const int depth = int(opened.size());
    if (depth < entryDepth) {
        moving = true;
        val::global("history").call<void>("go", depth - entryDepth);
        return;
    }
    for (; entryDepth < depth; ++entryDepth) {
        val state = val::object();
        state.set("velbomatDepth", entryDepth + 1);
        val::global("history").call<void>("pushState", state, std::string());
    }
}

// The back gesture, the browser's back or forward button, history.go(), or the end of a move
// that the program asked for.
void HistoryPopped(val event) {
    entryDepth = HistoryDepth(event["state"]);
    if (std::exchange(moving, false)) {
        // Windows opened or closed while the browser was moving are matched now.
        MatchHistory();
        return;
    }
    // Back: the windows above the depth that the history has come back to close.
    goingBack = true;
    while (opened.size() > entryDepth) {
        const QPointer<QWidget> top = opened.takeLast();
        if (top)
            top->close();
    }
    goingBack = false;
    // Forward, to the entry of a window closed before: the window is not there to open again,
    // and the step is taken back, so that the next back gesture closes the top window.
    MatchHistory();
}
#endif

} // namespace

void FollowHistory() {
#ifdef __EMSCRIPTEN__
    static bool following = false;
    if (following)
        return;
    following = true;
    val::global("window").call<void>("addEventListener", std::string("popstate"),
                                     val::module_property("velbomatHistoryPopped"));
    // A reload keeps the entry that the page was at, and those before it: with the windows of
    // that entry gone, the browser is brought back to the page's own entry.
    entryDepth = HistoryDepth(val::global("history")["state"]);
    MatchHistory();
#endif
}

bool DeviceIsHandheld() {
#ifdef __EMSCRIPTEN__
    // A laptop with a touch screen keeps its mouse as the main pointer, and the desktop form.
    return MediaMatches("(pointer: coarse)") ||
           MediaMatches("(orientation: portrait) and (max-width: 600px)");
#else
    return false;
#endif
}

void WindowOpened(QWidget* window) {
    if (opened.contains(window))
        return;
    opened.append(window);
#ifdef __EMSCRIPTEN__
    MatchHistory();
#endif
}

void WindowClosed(QWidget* window) {
    const qsizetype index = opened.indexOf(window);
    if (index < 0)
        return;
    opened.removeAt(index);
#ifdef __EMSCRIPTEN__
    if (!goingBack)
        MatchHistory();
#endif
}

QWidget* TopWindow() {
    return opened.isEmpty() ? nullptr : opened.last().data();
}

} // namespace Handheld

#ifdef __EMSCRIPTEN__
EMSCRIPTEN_BINDINGS(velbomat_handheld) {
    emscripten::function("velbomatHistoryPopped", &Handheld::HistoryPopped);
}
#endif

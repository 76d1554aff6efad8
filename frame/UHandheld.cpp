#include "frame/UHandheld.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#ifdef __EMSCRIPTEN__
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#endif

namespace Handheld {

namespace {

// The windows opened over the main one, the last on top, each with its entry in the browser's
// history.
QList<QPointer<QWidget>> opened;
// The browser is moving back through the history: the windows closed for it have no entry left
// to take back.
bool goingBack = false;

#ifdef __EMSCRIPTEN__
using emscripten::val;

bool MediaMatches(const char* query) {
    return val::global("window").call<val>("matchMedia", std::string(query))["matches"].as<bool>();
}

int HistoryDepth(const val& state) {
    if (state.isNull() || state.isUndefined() || !state["velbomatDepth"].isNumber())
        return 0;
    return state["velbomatDepth"].as<int>();
}

// The back gesture, the browser's back button or history.back(): closes the windows above the
// depth that the history has come back to.
void HistoryPopped(val event) {
    const int depth = HistoryDepth(event["state"]);
    goingBack = true;
    while (opened.size() > depth) {
        const QPointer<QWidget> top = opened.takeLast();
        if (top)
            top->close();
    }
    goingBack = false;
}

void ListenToHistory() {
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    val::global("window").call<void>("addEventListener", std::string("popstate"),
                                     val::module_property("velbomatHistoryPopped"));
}

void PushHistory(int depth) {
    ListenToHistory();
    val state = val::object();
    state.set("velbomatDepth", depth);
    val::global("history").call<void>("pushState", state, std::string());
}

void PopHistory() {
    val::global("history").call<void>("back");
}
#else
void PushHistory(int) {}
void PopHistory() {}
#endif

} // namespace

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
    PushHistory(int(opened.size()));
}

void WindowClosed(QWidget* window) {
    const qsizetype index = opened.indexOf(window);
    if (index < 0)
        return;
    opened.removeAt(index);
    if (!goingBack)
        PopHistory();
}

} // namespace Handheld

#ifdef __EMSCRIPTEN__
EMSCRIPTEN_BINDINGS(velbomat_handheld) {
    emscripten::function("velbomatHistoryPopped", &Handheld::HistoryPopped);
}
#endif

#include "app/UPageVisibility.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

TPageVisibility* TPageVisibility::Instance() {
    // Not owned by the application: it outlives any one application object, as the command line
    // is read under one that is gone before the program's own is made.
    static TPageVisibility instance;
    return &instance;
}

TPageVisibility::TPageVisibility() {
#ifdef __EMSCRIPTEN__
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = status.hidden;
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* event, void* page) {
            static_cast<TPageVisibility*>(page)->Set(event->hidden);
            return EM_FALSE;
        });
#endif
}

void TPageVisibility::Set(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    emit HiddenChanged(hidden);
}

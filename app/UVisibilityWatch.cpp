/*
 * Reduces several sources of change to one yes-or-no answer and signals only when that answer
 * flips. Event filters on the widget, its window and the native handle, together with signals from
 * the application's windows, all end in Update, which works the state out afresh each time. The
 * stack list feeds the overlap test: Follow adds a window at the bottom and Raise moves it to the
 * top, so a handler raises before it updates.
 */
#include "app/UVisibilityWatch.h"

#include "app/UPageVisibility.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

TVisibilityWatch::TVisibilityWatch(QWidget* widget)
    : QObject(widget)
    , widget_(widget)
    , window_(widget->window()) {
    window_->installEventFilter(this);
    // A widget that is its own window already has the filter, and eventFilter then sends its
    // events down the window branch.
    if (widget_ != window_)
        widget_->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus) {
            // Follow comes first, since it makes the connections; Raise alone would list the
            // window without watching it.
            Follow(focus);
            Raise(focus);
        }
        Update();
    });
    connect(TPageVisibility::Instance(), &TPageVisibility::HiddenChanged, this,
            &TVisibilityWatch::Update);
    WatchHandle();
    // Nobody can be connected yet, so a change found here is learnt from IsSeen, not from the
    // signal.
    Update();
}

bool TVisibilityWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && widget_ != window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            Update();
            break;
        default:
            break;
        }
    } else if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            // A window being shown is mapped on top of the others.
            WatchHandle();
            Raise(handle_);
            Update();
            break;
        case QEvent::WinIdChange:
            // The native window may have been created or replaced, so the handle is looked up
            // again before Update reads it.
            WatchHandle();
            Update();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::Resize:
            Update();
            break;
        default:
            break;
        }
    } else if (watched == handle_ && event->type() == QEvent::Expose) {
        // By the time the event arrives, the window already tells whether it is exposed.
        Update();
    }
    return QObject::eventFilter(watched, event);
}

void TVisibilityWatch::WatchHandle() {
    QWindow* handle = window_->windowHandle();
    if (handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    if (handle) {
        // Exposure has no signal of its own; it comes as an event to the window.
        handle->installEventFilter(this);
        Follow(handle);
    }
}

void TVisibilityWatch::Follow(QWindow* window) {
    // A second call for a known window would connect its signals twice and put it back at the
    // bottom.
    if (stack_.contains(window))
        return;
    // Not yet shown or activated since it is known: lowest in the stack as far as we can tell.
    stack_.prepend(window);
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (visible)
            Raise(window);
        Update();
    });
    for (auto change :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, change, this, &TVisibilityWatch::Update);
    connect(window, &QWindow::windowStateChanged, this, &TVisibilityWatch::Update);
}

void TVisibilityWatch::Raise(QWindow* window) {
    // Destroyed windows leave null pointers behind, which are dropped here.
    stack_.removeAll(nullptr);
    if (!window)
        return;
    stack_.removeAll(window);
    stack_.append(window);
}

bool TVisibilityWatch::Covered() const {
    QRegion open(QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size()));
    // With a stack of A, B, C and the handle at B, index 1, the loop starts at 2 and subtracts
    // only C. Whatever remains of the widget's rectangle is visible, so several windows can cover
    // it jointly.
    for (qsizetype above = stack_.indexOf(handle_) + 1; above < stack_.size(); ++above) {
        const QWindow* window = stack_[above];
        if (window && window->isVisible() && !(window->windowStates() & Qt::WindowMinimized))
            open -= window->frameGeometry();
    }
    return open.isEmpty();
}

void TVisibilityWatch::Update() {
    // The handle is tested for null before its exposure is read, and the region arithmetic runs
    // last, only when all else holds.
    const bool seen = !TPageVisibility::Instance()->Hidden() && widget_->isVisible() &&
                      !window_->isMinimized() && handle_ && handle_->isExposed() && !Covered();
    if (seen == seen_)
        return;
    seen_ = seen;
    emit SeenChanged(seen);
}

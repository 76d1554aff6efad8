#include "frame/UFingerScroll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>

#include <memory>

bool IsFromFinger(const QMouseEvent* event) {
    return event->source() != Qt::MouseEventNotSynthesized ||
           event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

namespace {

class TFingerScroll : public QObject {
public:
    explicit TFingerScroll(QAbstractScrollArea* area)
        : QObject(area)
        , area_(area) {
        area->viewport()->installEventFilter(this);
        // The content follows the finger pixel by pixel, not entry by entry.
        if (auto* view = qobject_cast<QAbstractItemView*>(area))
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (replaying_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return Pressed(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return Moved(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return Released(watched, static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool Pressed(const QMouseEvent* press) {
        if (press->button() != Qt::LeftButton || !IsFromFinger(press))
            return false;
        // Held back until the finger has shown whether it taps or drags: a list would otherwise
        // take the drag for choosing the entries it passes over.
        held_.reset(press->clone());
        startValue_ = area_->verticalScrollBar()->value();
        dragging_ = false;
        return true;
    }

    bool Moved(const QMouseEvent* move) {
        if (!held_)
            return false;
        const QPointF moved = move->globalPosition() - held_->globalPosition();
        if (!dragging_ &&
            moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return true;
        dragging_ = true;
        area_->verticalScrollBar()->setValue(startValue_ - qRound(moved.y()));
        return true;
    }

    bool Released(QObject* watched, QMouseEvent* release) {
        if (!held_)
            return false;
        const std::unique_ptr<QMouseEvent> press = std::move(held_);
        if (dragging_)
            return true;
        // A tap: the press goes where it was going, and the release after it.
        // What the tap does may delete the area, and this with it.
        const QPointer<TFingerScroll> self = this;
        replaying_ = true;
        QApplication::sendEvent(watched, press.get());
        if (self)
            QApplication::sendEvent(watched, release);
        if (self)
            replaying_ = false;
        return true;
    }

    QAbstractScrollArea* area_;
    std::unique_ptr<QMouseEvent> held_;
    int startValue_ = 0;
    bool dragging_ = false;
    bool replaying_ = false;
};

} // namespace

void ScrollByFinger(QAbstractScrollArea* area) {
    new TFingerScroll(area);
}

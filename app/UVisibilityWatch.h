#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells whether any part of a widget can be seen: the page is shown where the program runs in a
// browser, the widget is shown, its window is not minimised and is exposed by the window
// system, and the program's own windows that lie above it do not wholly cover the widget.
//
// Other programs' windows are the window system's business: where it reports the window as
// not exposed, that counts. The program's own windows it knows itself: the order in which they
// were last shown or activated stands for their stacking order, since a window manager raises
// the window it activates, and their frames are compared with the widget's place on the
// screen.
class TVisibilityWatch : public QObject {
    Q_OBJECT
public:
    explicit TVisibilityWatch(QWidget* widget);

    bool IsSeen() const { return seen_; }

signals:
    void SeenChanged(bool seen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void WatchHandle();
    void Follow(QWindow* window);
    void Raise(QWindow* window);
    bool Covered() const;

    QWidget* widget_;
    QWidget* window_;
    QPointer<QWindow> handle_;
    // The program's windows from the bottom of the stack to the top, as far as they are known.
    QList<QPointer<QWindow>> stack_;
    bool seen_ = false;
};

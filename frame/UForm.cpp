#include "frame/UForm.h"

#include "frame/UHandheld.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace {

TForm* mainForm = nullptr;

// Until a window has been mapped, the window system has not said how wide its frame is. A
// window placed with a generous title bar and thin borders fits under the common window
// managers; once the real frame is known, the window is fitted again to it.
constexpr QMargins TypicalFrame(4, 38, 4, 4);
// The offset of r that keeps [r, r + length) inside [low, low + room), or at low when it
// cannot fit at all.
int Clamped(int r, int length, int low, int room) {
    return std::clamp(r, low, std::max(low, low + room - length));
}

} // namespace

TForm::TForm(const QString& instanceName, const QString& caption, QSize clientSize,
             TFormFactor form, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , form_(form)
    , designSize_(clientSize) {
    setObjectName(instanceName);
    setWindowTitle(caption);
    // Only the main form's close ends the program (SetMainForm); another window may stay open
    // or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(clientSize);
    // Closes as the window's frame does: hidden, its fields kept. The main form takes no part:
    // its close would end the program at a slip of the finger.
    auto* closeKey = new QShortcut(QKeySequence::Close, this, this, [this] {
        if (this != mainForm)
            close();
    });
    closeKey->setObjectName(QStringLiteral("CloseShortcut"));
}

TForm* TForm::MainForm() {
    return mainForm;
}

void TForm::SetMainForm(TForm* form) {
    if (mainForm)
        mainForm->setAttribute(Qt::WA_QuitOnClose, false);
    mainForm = form;
    if (form)
        form->setAttribute(Qt::WA_QuitOnClose, true);
}

void TForm::SetFirstInput(QWidget* widget) {
    firstInput_ = widget;
    widget->setFocus(Qt::OtherFocusReason);
}

void TForm::Show() {
    if (isVisible()) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    } else {
        // Where windows fill the screen (a handheld, a browser), the main one stays underneath
        // the others.
        if (form_.FillsScreen) {
            Handheld::FollowHistory();
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
        show();
        if (this != mainForm && form_.FillsScreen)
            Handheld::WindowOpened(this);
    }
    raise();
    activateWindow();
    if (firstInput_) {
        // The value is selected, so that typing replaces it. A field selects it itself as it
        // gains the focus, once the window is active; selecting it here before then would be
        // told to a screen reader apart from the focus, as the value once more.
        firstInput_->setFocus(Qt::OtherFocusReason);
        auto* edit = qobject_cast<QLineEdit*>(firstInput_.data());
        if (edit && edit->hasFocus())
            edit->selectAll();
    }
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, e.g. when a minimised window is
    // restored; only a change from hidden to visible counts as showing the form.
    if (event->spontaneous())
        return;
    if (windowState() & Qt::WindowFullScreen) {
        // The screen places a full-screen window.
        placed_ = true;
    } else if (!placed_) {
        placed_ = true;
        // A window opens on the screen where the user works with the main window.
        if (mainForm && mainForm != this && mainForm->isVisible())
            setScreen(mainForm->screen());
        FitToScreen(designSize_, TypicalFrame, true);
        // Some platforms know the frame already. An X11 window manager tells it once it has
        // framed the window, which may be long after the window was shown (a busy or paused
        // window manager); the window is fitted again whenever that happens, until the user
        // places the window themselves.
        fitting_ = true;
        if (QWindow* handle = windowHandle())
            handle->installEventFilter(this);
        CorrectForFrame();
    } else {
        // The window reopens where the user left it, unless the screen has changed since so
        // that it no longer fits there.
        const QMargins known = KnownFrame();
        const QMargins frame = known.isNull() ? fittedFrame_ : known;
        const QScreen* target = TargetScreen();
        if (target && !target->availableGeometry().contains(geometry().marginsAdded(frame)))
            FitToScreen(size(), frame, false);
    }
    emit OnShow();
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (!fitting_)
        return handled;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // A frame newly told comes with a move or not at all; a move or a resize that leaves
        // the frame as it was, away from where the window was fitted, is the user's.
        if (isVisible() && KnownFrame() == fittedFrame_ && geometry() != fittedGeometry_)
            fitting_ = false;
        else
            CorrectForFrame();
        break;
    case QEvent::WindowActivate:
        CorrectForFrame();
        break;
    default:
        break;
    }
    return handled;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // The window manager maps a window once it has framed it: the window is exposed.
    if (fitting_ && watched == windowHandle() && event->type() == QEvent::Expose)
        CorrectForFrame();
    return QWidget::eventFilter(watched, event);
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    Handheld::WindowClosed(this);
    // A window that fills the screen leaves nothing beside it to click into: the keyboard goes
    // to the window it uncovers, as it goes back to a dialog's owner.
    if (form_.FillsScreen && this != mainForm) {
        QWidget* uncovered = Handheld::TopWindow();
        if (!uncovered)
            uncovered = mainForm;
        if (uncovered && uncovered->isVisible())
            uncovered->activateWindow();
    }
}

bool TForm::focusNextPrevChild(bool next) {
    // A Tab that the window does not take, having no other widget to go to, goes on to whatever
    // holds the window: in a browser, the page, which then keeps the keyboard from the program.
    // Where windows fill the screen, the focus stays where it is.
    return QWidget::focusNextPrevChild(next) || form_.FillsScreen;
}

QScreen* TForm::TargetScreen() const {
    return screen() ? screen() : QGuiApplication::primaryScreen();
}

QMargins TForm::KnownFrame() const {
    // Asked of the window itself: the widget keeps the frame it last saw until the window next
    // moves, and an X11 window manager may tell the frame without moving the window.
    if (const QWindow* handle = windowHandle())
        return handle->frameMargins();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TForm::FitToScreen(QSize client, QMargins frame, bool centre) {
    const QScreen* target = TargetScreen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    // The window's minimum size still holds: below it, its content could not be shown whole.
    const QSize size = client.boundedTo(area.size().shrunkBy(frame))
                           .expandedTo(minimumSize())
                           .boundedTo(maximumSize());
    fittedFrame_ = frame;

    QRect outer = QRect(geometry().topLeft(), size).marginsAdded(frame);
    if (centre)
        outer.moveCenter(area.center());
    outer.moveTo(Clamped(outer.left(), outer.width(), area.left(), area.width()),
                 Clamped(outer.top(), outer.height(), area.top(), area.height()));
    // Placed by its client area: before the window system has told the frame, Qt would take a
    // frame position for the client's and leave the title bar above the screen's edge.
    fittedGeometry_ = outer.marginsRemoved(frame);
    setGeometry(fittedGeometry_);
}

void TForm::CorrectForFrame() {
    const QMargins frame = KnownFrame();
    // No frame yet means the window system has not told it.
    if (!isVisible() || frame.isNull() || frame == fittedFrame_)
        return;
    FitToScreen(designSize_, frame, true);
}

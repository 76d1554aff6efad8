#include "frame/UNumberBox.h"

#include "frame/UAccessibility.h"
#include "frame/UFingerScroll.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Keys, input methods and undo may leave only text that can still become one number: a key
// that would bring a letter, a second decimal separator or a sign after the start is refused,
// and QLineEdit then keeps the text and the selection as they were. Pastes and drops are read
// whole before they reach the text (TNumberBox::InsertPasted).
class TNumberFilter : public QValidator {
public:
    explicit TNumberFilter(QLineEdit* field)
        : QValidator(field) {}

    State validate(QString& input, int&) const override {
        return NumberText::IsFieldText(input, locale()) ? Acceptable : Invalid;
    }
};

} // namespace

TNumberBox::TNumberBox(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new TNumberFilter(this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ShowValue();
    longPress_.setSingleShot(true);
    longPress_.setInterval(LongPressMs);
    connect(&longPress_, &QTimer::timeout, this, &TNumberBox::LongPressed);
}

bool TNumberBox::event(QEvent* event) {
    // A finger held on the field opens its menu, as a long press does on a phone. Its press is
    // held back until it is known to be a tap or a drag; a long press neither places the caret
    // nor selects a word.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && IsFromFinger(press)) {
            heldPress_.reset(press->clone());
            longPress_.start();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (heldPress_ && (move->position() - heldPress_->position()).manhattanLength() >=
                              QGuiApplication::styleHints()->startDragDistance())
            ReleaseHeldPress();
        if (longPressed_)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (heldPress_)
            ReleaseHeldPress();
        if (std::exchange(longPressed_, false))
            return true;
        auto* release = static_cast<QMouseEvent*>(event);
        const bool tapped = release->button() == Qt::LeftButton && IsFromFinger(release);
        const bool handled = QLineEdit::event(event);
        // The field that the press gave the focus may have scrolled into sight under the finger:
        // QLineEdit asks for the keyboard only for a release inside it, and the finger lifted
        // where the field was.
        if (tapped && hasFocus() && !isReadOnly() &&
            !rect().contains(release->position().toPoint()))
            QGuiApplication::inputMethod()->show();
        return handled;
    }
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TNumberBox::ReleaseHeldPress() {
    longPress_.stop();
    const std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
    QLineEdit::event(press.get());
}

void TNumberBox::LongPressed() {
    if (!heldPress_)
        return;
    const std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
    longPressed_ = true;
    // The press gave the focus, and its release is not to select.
    selectOnRelease_ = false;
    // The menu acts on the whole value, as on one that the user has selected: a result is
    // there to be copied.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    if (!hasSelectedText())
        selectAll();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, press->position().toPoint(),
                           press->globalPosition().toPoint());
    contextMenuEvent(&menu);
}

void TNumberBox::SetValue(double value) {
    const double old = value_;
    value_ = NumberText::Held(value, value_, min_, max_);
    ShowValue();
    if (value_ != old || std::signbit(value_) != std::signbit(old))
        emit ValueChanged(value_);
}

void TNumberBox::SetMin(double min) {
    SetRange(min, std::max(min, max_));
}

void TNumberBox::SetRange(double min, double max) {
    if (std::isnan(min) || std::isnan(max) || min > max)
        return;
    min_ = min;
    max_ = max;
    SetValue(value_);
}

void TNumberBox::Commit() {
    SetValue(NumberText::Commit(text(), locale(), value_, min_, max_));
}

void TNumberBox::ShowValue() {
    setText(NumberText::Format(value_, locale()));
    setModified(false);
}

void TNumberBox::Step(double delta) {
    if (isReadOnly() || !isEnabled())
        return;
    Commit();
    SetValue(value_ + delta);
    selectAll();
}

bool TNumberBox::InsertPasted(const QString& text) {
    if (isReadOnly())
        return false;
    const std::optional<QString> number = NumberText::Pasted(text, locale());
    if (!number) {
        emit inputRejected();
        return false;
    }
    QString after = this->text();
    if (hasSelectedText())
        after.replace(selectionStart(), selectedText().size(), *number);
    else
        after.insert(cursorPosition(), *number);
    if (!NumberText::IsFieldText(after, locale())) {
        emit inputRejected();
        return false;
    }
    insert(*number);
    return true;
}

void TNumberBox::PasteFrom(QClipboard::Mode mode) {
    InsertPasted(QGuiApplication::clipboard()->text(mode));
}

void TNumberBox::keyPressEvent(QKeyEvent* event) {
    focusedByProgram_ = false;
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the window system has one, as in
        // QLineEdit.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        ShowValue();
        selectAll();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!isReadOnly()) {
            Step(event->key() == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberBox::focusInEvent(QFocusEvent* event) {
    const TUntoldSelection untold(this);
    QLineEdit::focusInEvent(event);
    // However the user comes here, typing replaces the value instead of being appended to
    // "0,00": Tab, a window opening or coming back to the front, a failed check, and a click,
    // as in a browser's address bar. A click selects on its release, after the press has
    // placed the caret, and not when it drags a selection of its own. The field's own context
    // menu closing gives the user back the selection they had.
    focusedByProgram_ = false;
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // A click in the active window gives the focus before the press reaches the field. A click
    // that activates the window may reach the field before the activation gives it the focus
    // (the press has then already asked for the release to select), or after it.
    if (event->reason() == Qt::MouseFocusReason) {
        selectOnRelease_ = true;
        return;
    }
    if (selectOnRelease_)
        return;
    selectAll();
    // The focus came without the user choosing the field: a window opened or came back to the
    // front, a message closed. Their first click here is the one that brings them to the field,
    // however long they took to read first, and it selects the value as a click from outside
    // does. Only a click after that places the caret.
    focusedByProgram_ =
        event->reason() == Qt::OtherFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

void TNumberBox::mousePressEvent(QMouseEvent* event) {
    // A press that finds the field without the focus will bring it, once its window is active;
    // a first press into a field that the program focused brings the user to it. Either
    // selects the value rather than placing the caret in a field being worked in.
    const bool focusing = !hasFocus() || std::exchange(focusedByProgram_, false);
    if (event->button() == Qt::LeftButton && focusing)
        selectOnRelease_ = true;
    QLineEdit::mousePressEvent(event);
}

void TNumberBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool selectAllNow = std::exchange(selectOnRelease_, false);
    // The middle button pastes the window system's selection where it was pressed, read as a
    // paste is.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (selectAllNow && event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

void TNumberBox::contextMenuEvent(QContextMenuEvent* event) {
    // QLineEdit's own entries, with Qt's words for them, in its order; built here so that the
    // paste is this field's, which reads the clipboard as Ctrl+V does. (Where right-to-left
    // extensions are on, Qt's menu also offers Unicode control characters; a number takes none.)
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("FieldMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const char* text, QKeySequence::StandardKey key, const char* name,
                                  bool enabled, auto handler) {
        QString label = QLineEdit::tr(text);
        if (key != QKeySequence::UnknownKey &&
            !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        const QString id = QString::fromLatin1(name);
        QAction* action = menu->addAction(QIcon::fromTheme(id), label);
        action->setObjectName(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    if (editable) {
        add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable(), [this] { undo(); });
        add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, "edit-cut", selected, [this] { cut(); });
    }
    add("&Copy", QKeySequence::Copy, "edit-copy", selected, [this] { copy(); });
    if (editable) {
        add("&Paste", QKeySequence::Paste, "edit-paste",
            !QGuiApplication::clipboard()->text().isEmpty(),
            [this] { PasteFrom(QClipboard::Clipboard); });
        // With a selection, as the entry is only then enabled, del() removes it.
        add("Delete", QKeySequence::UnknownKey, "edit-delete", selected, [this] { del(); });
    }
    menu->addSeparator();
    const bool allSelected = selected && selectedText().size() == text().size();
    add("Select All", QKeySequence::SelectAll, "edit-select-all", !text().isEmpty() && !allSelected,
        [this] { selectAll(); });
    menu->popup(event->globalPos());
}

void TNumberBox::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TNumberBox::dragMoveEvent(QDragMoveEvent* event) {
    // Only a number that the field can take where it would land may be dropped; anything
    // else shows that it cannot be.
    const std::optional<QString> number =
        isReadOnly() ? std::nullopt : NumberText::Pasted(event->mimeData()->text(), locale());
    const int at = cursorPositionAt(event->position().toPoint());
    if (!number || !NumberText::IsFieldText(text().insert(at, *number), locale())) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TNumberBox::dropEvent(QDropEvent* event) {
    // Hides the caret that the drag drew.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (!InsertPasted(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Dropped onto a field the user is not working in, the number would otherwise stay mere
    // text that no Enter or leaving the field commits: it is committed at once, as typing is
    // when the user moves on.
    if (!hasFocus())
        Commit();
}

void TNumberBox::focusOutEvent(QFocusEvent* event) {
    wheelDelta_ = 0;
    selectOnRelease_ = false;
    focusedByProgram_ = false;
    // The field's own context menu is part of editing it: what is typed stays text meanwhile.
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
    QLineEdit::focusOutEvent(event);
}

void TNumberBox::wheelEvent(QWheelEvent* event) {
    // Only the field being worked in takes the wheel; over any other field the wheel goes on to
    // the window, which may scroll, instead of changing a value unseen.
    const int delta = event->angleDelta().y();
    if (!hasFocus() || isReadOnly() || !isEnabled() || delta == 0) {
        event->ignore();
        return;
    }
    // A touchpad sends fractions of a notch; they add up to whole steps.
    wheelDelta_ += delta;
    const int steps = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
    wheelDelta_ %= QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        Step(steps);
    event->accept();
}

void TNumberBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        ShowValue();
}

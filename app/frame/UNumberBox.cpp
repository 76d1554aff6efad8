#include "app/frame/UNumberBox.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Drops what cannot be typed instead of refusing the whole edit, so that pasting "12,5 l"
// leaves "12,5"; an edit that brings nothing typeable is refused, and QLineEdit then restores
// the text and the selection as they were.
class TNumberFilter : public QValidator {
public:
    explicit TNumberFilter(QLineEdit* field)
        : QValidator(field) {
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString& text) { before_ = text; });
    }

    State validate(QString& input, int& pos) const override {
        const std::optional<QString> kept = NumberText::Edited(before_, input, locale());
        if (!kept)
            return Invalid;
        if (kept->size() != input.size()) {
            pos -=
                int(input.left(pos).size() - NumberText::Filter(input.left(pos), locale()).size());
            input = *kept;
        }
        return Acceptable;
    }

private:
    // The text as it was before the edit being validated.
    QString before_;
};

} // namespace

TNumberBox::TNumberBox(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new TNumberFilter(this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void TNumberBox::SetValue(double value) {
    const double old = value_;
    value_ = NumberText::Clamp(value, value_, min_, max_);
    ShowValue();
    if (value_ != old || std::signbit(value_) != std::signbit(old))
        emit ValueChanged(value_);
}

void TNumberBox::SetMin(double min) {
    SetRange(min, std::max(min, max_));
}

void TNumberBox::SetMax(double max) {
    SetRange(std::min(min_, max), max);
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
    // The text is first written when the field is first shown: a window that is not opened
    // neither formats nor lays out its numbers.
    if (!valueShown_ && !isVisible())
        return;
    valueShown_ = true;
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

void TNumberBox::keyPressEvent(QKeyEvent* event) {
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
    QLineEdit::focusInEvent(event);
    // Whenever the keyboard brings the user here (Tab, a window opening or coming back to the
    // front, a failed check), typing replaces the value instead of being appended to "0,00". A
    // click places the caret where it lands, also one that activates the window on its way;
    // the field's own context menu closing gives the user back the selection they had.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason &&
        QGuiApplication::mouseButtons() == Qt::NoButton)
        selectAll();
}

void TNumberBox::focusOutEvent(QFocusEvent* event) {
    wheelDelta_ = 0;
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

void TNumberBox::showEvent(QShowEvent* event) {
    if (!valueShown_)
        ShowValue();
    QLineEdit::showEvent(event);
}

void TNumberBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        ShowValue();
}

#include "app/frame/UNumberBox.h"

#include <QKeyEvent>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Drops what cannot be typed instead of refusing the whole edit, so that pasting "12,5 l"
// leaves "12,5".
class TNumberFilter : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const QString kept = NumberText::Filter(input, locale());
        if (kept.size() != input.size()) {
            pos -=
                int(input.left(pos).size() - NumberText::Filter(input.left(pos), locale()).size());
            input = kept;
        }
        return Acceptable;
    }
};

} // namespace

TNumberBox::TNumberBox(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new TNumberFilter(this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ShowValue();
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

void TNumberBox::focusOutEvent(QFocusEvent* event) {
    Commit();
    QLineEdit::focusOutEvent(event);
}

void TNumberBox::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (isReadOnly() || !isEnabled() || steps == 0) {
        QLineEdit::wheelEvent(event);
        return;
    }
    Step(steps);
    event->accept();
}

void TNumberBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        ShowValue();
}

/*
 * Implements a numeric line edit and the conversions between its text and its value. Typing passes
 * through TNumberFilter and changes only the text. Enter, loss of focus and a step call Commit,
 * which parses the text and hands the result to SetValue. Range changes end there too, so SetValue
 * is the one place that clamps the value, rewrites the text and emits ValueChanged. Between
 * commits the text and value_ may differ.
 */
#include "app/UNumberBox.h"

#include <QKeyEvent>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NumberText {

double Clamp(double value, double oldValue, double min, double max) {
    // NaN compares false with everything, so it would pass through both max and min below
    // unchanged. Infinity needs no such test: it ends at a bound.
    if (std::isnan(value))
        return oldValue;
    return std::min(std::max(value, min), max);
}

QString Format(double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return QString();
    // glibc's printf converts the exact binary value, so an exact tie such as 0.125 goes to
    // the even neighbour; QLocale and QString::number would round it away from zero.
    char buffer[512];
    // The largest double has 309 digits before the point; with sign, point, decimals and
    // terminator it still fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    QString text = QString::fromLatin1(buffer);
    // A value such as -0.004 rounds to this text and is shown as 0.00.
    if (text == QLatin1String("-0.00"))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

namespace {

// Judges single characters, not their order: "1-2" passes here and is turned down by ReadDecimal.
bool IsTypeable(QChar c, const QString& decimalPoint) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('+') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
           decimalPoint.contains(c);
}

// Reads [+-]digits[.digits] (at least one digit), the whole text and nothing else, with '.'
// as the decimal point. The value is the correctly rounded double, or infinity when the
// number is beyond the double range (the caller clamps it).
bool ReadDecimal(const QString& text, double& value) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    // ".5" and "5." are accepted; a lone sign or point is not.
    if (digits == 0)
        return false;
    const QByteArray latin = text.toLatin1();
    // strtod alone would also take exponents, hexadecimal, "inf" and trailing text, so the loop
    // above has to rule them out first.
    value = std::strtod(latin.constData(), nullptr);
    return true;
}

} // namespace

QString Filter(const QString& text, const QLocale& locale) {
    const QString decimalPoint = locale.decimalPoint();
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (IsTypeable(c, decimalPoint))
            kept.append(c);
    return kept;
}

double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max) {
    // A value of 1.23456 shows as "1.23"; committing that untouched text must not cut the value to
    // 1.23.
    if (text == Format(oldValue, locale))
        return oldValue;
    QString number = text.trimmed();
    if (number.isEmpty())
        return Clamp(min, oldValue, min, max);
    const QString group = locale.groupSeparator();
    // Must come before the separators are unified. Where '.' groups and ',' is the decimal point,
    // "1.234,5" becomes "1234,5" and then "1234.5"; by the same rule "12.5" is read there as 125.
    if (!group.isEmpty())
        number.remove(group);
    const QString decimalPoint = locale.decimalPoint();
    if (decimalPoint != QLatin1String(".") && decimalPoint != QLatin1String(","))
        number.replace(decimalPoint, QLatin1String("."));
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0;
    if (!ReadDecimal(number, value))
        return oldValue;
    return Clamp(value, oldValue, min, max);
}

} // namespace NumberText

namespace {

// Drops what cannot be typed instead of refusing the whole edit, so that pasting "12,5 l"
// leaves "12,5".
class TNumberFilter : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const QString kept = NumberText::Filter(input, locale());
        if (kept.size() != input.size()) {
            // Moves the cursor back by the characters dropped before it. With "12,5 l" and the
            // cursor at 6, two are dropped and it lands at 4. Has to be worked out before input is
            // overwritten.
            pos -=
                int(input.left(pos).size() - NumberText::Filter(input.left(pos), locale()).size());
            input = kept;
        }
        // Unfinished text such as "-" is acceptable too; Commit decides what it means.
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
    // Done even when the value stays the same: typing 150 into a field already at its maximum of
    // 100 puts "100.00" back without a signal.
    ShowValue();
    // -0.0 equals 0.0, so a change of sign alone needs its own test.
    if (value_ != old || std::signbit(value_) != std::signbit(old))
        emit ValueChanged(value_);
}

void TNumberBox::SetMin(double min) {
    // Pushes the other bound along if needed: SetMin(150) on 0 to 100 gives 150 to 150.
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
    // Clamps the current value again, which emits ValueChanged if the new range moves it.
    SetValue(value_);
}

void TNumberBox::Commit() {
    SetValue(NumberText::Commit(text(), locale(), value_, min_, max_));
}

// Discards text that was typed but not committed, which is what Escape relies on.
void TNumberBox::ShowValue() {
    setText(NumberText::Format(value_, locale()));
    setModified(false);
}

void TNumberBox::Step(double delta) {
    if (isReadOnly() || !isEnabled())
        return;
    // Steps from what is typed: with 7 typed over 3, Up gives 8, and ValueChanged is emitted for 7
    // and then for 8.
    Commit();
    SetValue(value_ + delta);
    selectAll();
}

void TNumberBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Comes before the base class emits returnPressed, so its receivers read the new value.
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
    // The base class emits editingFinished, so the value is committed before it.
    Commit();
    QLineEdit::focusOutEvent(event);
}

void TNumberBox::wheelEvent(QWheelEvent* event) {
    // Whole notches only: a delta of 240 gives 2 steps, while 60 gives 0 and goes to the base
    // class.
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
    // The decimal separator may have changed, so the text is rebuilt from the value.
    if (event->type() == QEvent::LocaleChange)
        ShowValue();
}

#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QString>

// Text <-> value rules of the numeric field, kept free of widgets so that they can be tested
// and fuzzed on their own.
namespace NumberText {

// min(max(value, min), max); NaN keeps the old value.
double Clamp(double value, double oldValue, double min, double max);

// Fixed point with exactly two decimals, ties to even on the exact binary value, the locale's
// decimal separator, an ASCII minus sign, no group separators and never "-0.00".
QString Format(double value, const QLocale& locale);

// Drops every character that cannot be typed into a numeric field: all but ASCII digits,
// '-', '+', '.', ',' and the locale's decimal separator.
QString Filter(const QString& text, const QLocale& locale);

// The value a field holding oldValue in [min, max] takes when text is committed: text that
// still shows the old value keeps it at full precision; blank text gives min; otherwise the
// group separator is removed, '.' and ',' both become the decimal point and the text is read as
// a decimal number and clamped. Unreadable text keeps the old value.
double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max);

} // namespace NumberText

// The numeric field: holds a full-precision double within [Min, Max] and shows it with two
// decimals. Typed text becomes a value only when committed, by Enter or by leaving the field.
class TNumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    double Value() const { return value_; }
    // Clamps into [Min, Max] and rewrites the text; NaN leaves the value as it was.
    void SetValue(double value);

    double Min() const { return min_; }
    double Max() const { return max_; }
    void SetMin(double min);
    void SetMax(double max);
    void SetRange(double min, double max);

    // Turns the typed text into the value (see NumberText::Commit).
    void Commit();

signals:
    void ValueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Step(double delta);
    void ShowValue();

    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
};

#pragma once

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

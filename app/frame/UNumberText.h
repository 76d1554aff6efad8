#pragma once

#include <QLocale>
#include <QString>

#include <optional>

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

// What an edit that turned the text `before` into `after` leaves in the field. An edit that
// brought in characters but none that can be typed (a refused key, a paste of words) changes
// nothing: the result is empty and the field keeps its text and selection. Otherwise the
// characters that cannot be typed are dropped ("12,5 l" pasted gives "12,5"). The new
// characters are told from the old ones by the longest common start and end of the two texts.
std::optional<QString> Edited(const QString& before, const QString& after, const QLocale& locale);

// The value a field holding oldValue in [min, max] takes when text is committed: text that
// still shows the old value keeps it at full precision; blank text gives min; otherwise the
// group separator is removed, '.' and ',' both become the decimal point and the text is read as
// a decimal number and clamped. Unreadable text keeps the old value.
double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max);

} // namespace NumberText

#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Text <-> value rules of the numeric field, kept free of widgets so that they can be tested
// and fuzzed on their own.
//
// "," and "." are both the decimal point in every locale, whatever the locale calls its group
// separator: people type and paste either, and a separator silently dropped would turn 12,5
// into 125. A group separator is read only where it cannot be a decimal point: a space, a
// no-break space, or the locale's own when it is neither "," nor ".".
namespace NumberText {

// min(max(value, min), max); NaN keeps the old value.
double Clamp(double value, double oldValue, double min, double max);

// The number that Format shows for the value: the double nearest to its two-decimal text, so
// that Format(RoundToShown(v)) == Format(v) and RoundToShown is its own fixed point. Never -0;
// infinities and NaN come back as they are.
double RoundToShown(double value);

// What a field with the range [min, max] holds when given the value: the value as it is shown,
// then clamped (NaN keeps the old value). A field never holds a digit that it does not show, so
// a calculation never uses a number other than the one on the screen. The ranges of the program
// are whole numbers, which are shown exactly, so clamping keeps the value as it is shown.
double Held(double value, double oldValue, double min, double max);

// Fixed point with exactly two decimals, ties to even on the exact binary value, the locale's
// decimal separator, an ASCII minus sign, no group separators and never "-0.00".
QString Format(double value, const QLocale& locale);

// Drops every character that cannot be typed into a numeric field: all but ASCII digits,
// '-', '+', '.', ',' and the locale's decimal separator.
QString Filter(const QString& text, const QLocale& locale);

// Whether the field may hold the text while the user types: only characters that can be
// typed, a sign only at the start and at most one decimal separator. A key or a paste that
// would leave any other text is refused.
bool IsFieldText(const QString& text, const QLocale& locale);

// The one number that the text reads as, written plainly: an optional '-', ASCII digits and at
// most one '.' ("−1 234,5 кг" gives "-1234.5"). Blanks around the number and a trailing unit
// word ("l", "кг", "%", "°C") are dropped; the Unicode minus and the en dash are minus signs;
// a group separator (see above) must mark off groups of three digits in the whole part.
// Anything else, and text with two decimal separators, reads as no number.
std::optional<QString> ReadNumber(const QString& text, const QLocale& locale);

// What a paste or a drop of the text puts into the field: the number it reads as, with the
// locale's decimal separator; nothing when the text does not read as one number.
std::optional<QString> Pasted(const QString& text, const QLocale& locale);

// The value a field holding oldValue in [min, max] takes when text is committed: blank text
// gives min; otherwise the number the text reads as, rounded to the two decimals that the field
// shows and then clamped (see Held): "39,996" gives 40 and "0,001" gives 0. Text that reads as no
// number keeps the old value.
double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max);

} // namespace NumberText

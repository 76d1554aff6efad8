#include "frame/UNumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <version>

// Where the standard library converts floating point itself (libstdc++), it does so regardless
// of the C library's locale, which Qt sets from the environment: on a Bulgarian desktop printf
// and strtod would write and read a comma. Where it does not (the libc++ of emscripten), printf
// and strtod do, told the C library's decimal point.
#if defined(__cpp_lib_to_chars) && !defined(VELBOMAT_NO_FLOAT_CHARCONV)
#define VELBOMAT_FLOAT_CHARCONV 1
#include <charconv>
#else
#define VELBOMAT_FLOAT_CHARCONV 0
#include <clocale>
#include <cstdio>
#include <cstdlib>
#endif

namespace NumberText {

namespace {

// The finite value in fixed point with two decimals and '.' as the decimal point, rounded to
// nearest with ties to even on the exact binary value (0.125 gives "0.12", where QLocale and
// QString::number would round away from zero). "-0.00" stays as it is.
std::string FixedTwo(double value) {
    // The widest double needs 312 characters.
    char buffer[512];
#if VELBOMAT_FLOAT_CHARCONV
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    return std::string(buffer, end);
#else
    const int size = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    // The C library writes its own decimal point, which may be a comma or more than one byte:
    // everything but the sign and the digits is the point.
    std::string text;
    for (int i = 0; i < size; ++i) {
        const char c = buffer[i];
        if ((c >= '0' && c <= '9') || (c == '-' && i == 0))
            text += c;
    }
    text.insert(text.size() - 2, 1, '.');
    return text;
#endif
}

// Reads ASCII digits with at most one '.' between first and last, and at least one digit: the
// correctly rounded double, or infinity when the number is beyond the double range (the caller
// clamps it). A number below the smallest step reads as zero, as strtod reads it.
double ReadUnsigned(const char* first, const char* last) {
#if VELBOMAT_FLOAT_CHARCONV
    double value = 0;
    if (std::from_chars(first, last, value, std::chars_format::fixed).ec ==
        std::errc::result_out_of_range) {
        // Without an exponent, a number is beyond the double range exactly when its whole part is
        // not zero; otherwise it is below the smallest step.
        const char* wholeEnd = std::find(first, last, '.');
        const bool huge =
            std::find_if(first, wholeEnd, [](char c) { return c != '0'; }) != wholeEnd;
        value = huge ? HUGE_VAL : 0.0;
    }
    return value;
#else
    const char* point = std::localeconv()->decimal_point;
    std::string text;
    for (const char* c = first; c != last; ++c) {
        if (*c == '.')
            text += point;
        else
            text += *c;
    }
    return std::strtod(text.c_str(), nullptr);
#endif
}

double ReadSigned(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+'))
        ++first;
    const double value = ReadUnsigned(first, last);
    return negative ? -value : value;
}

} // namespace

double Clamp(double value, double oldValue, double min, double max) {
    if (std::isnan(value))
        return oldValue;
    return std::min(std::max(value, min), max);
}

double RoundToShown(double value) {
    // From 2^52 on every double is a whole number, shown exactly.
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p52)
        return value;
    const double shown = ReadSigned(FixedTwo(value));
    // "-0.00" is shown as "0.00", and a field holding 0 holds the 0 that has no sign.
    return shown == 0 ? 0.0 : shown;
}

double Held(double value, double oldValue, double min, double max) {
    return Clamp(RoundToShown(value), oldValue, min, max);
}

QString Format(double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return QString();
    const std::string fixed = FixedTwo(value);
    QString text = QString::fromLatin1(fixed.data(), qsizetype(fixed.size()));
    if (text == QLatin1String("-0.00"))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

namespace {

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The locale's decimal separator, when it is one character (it is in every locale Qt has).
QChar LocalePoint(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    return point.size() == 1 ? point.front() : QLatin1Char('.');
}

bool IsDecimalSeparator(QChar c, const QLocale& locale) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == LocalePoint(locale);
}

bool IsTypeable(QChar c, const QLocale& locale) {
    return IsDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('+') ||
           IsDecimalSeparator(c, locale);
}

// A blank that may mark off thousands, or the locale's own group separator where it cannot be
// taken for a decimal point (an apostrophe in Switzerland).
bool IsGroupSeparator(QChar c, const QLocale& locale) {
    if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009))
        return true;
    const QString group = locale.groupSeparator();
    return group.size() == 1 && c == group.front() && !IsDecimalSeparator(c, locale);
}

// '-', '+', and the minus signs that word processors and web pages write: U+2212 and the en
// dash.
bool IsSign(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212) ||
           c == QChar(0x2013);
}

bool IsMinus(QChar c) {
    return c != QLatin1Char('+');
}

// The text without a trailing unit word ("l", "кг", "л.", "°C", "%") and the blanks before it.
QStringView WithoutUnit(QStringView text) {
    qsizetype end = text.size();
    // An abbreviation's full stop; after a digit a point is a decimal point.
    if (end >= 2 && text[end - 1] == QLatin1Char('.') && text[end - 2].isLetter())
        --end;
    qsizetype word = end;
    while (word > 0 && text[word - 1].isLetter())
        --word;
    if (word < end) {
        end = word;
        if (end > 0 && text[end - 1] == QChar(0x00B0))
            --end;
    } else if (end > 0 && (text[end - 1] == QLatin1Char('%') || text[end - 1] == QChar(0x00B0))) {
        --end;
    }
    return text.left(end).trimmed();
}

// Reads [+-]digits[.digits] (at least one digit), the whole text and nothing else, with '.'
// as the decimal point (see ReadUnsigned).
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
    if (digits == 0)
        return false;
    value = ReadSigned(text.toStdString());
    return true;
}

} // namespace

QString Filter(const QString& text, const QLocale& locale) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (IsTypeable(c, locale))
            kept.append(c);
    return kept;
}

bool IsFieldText(const QString& text, const QLocale& locale) {
    int separators = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsTypeable(c, locale))
            return false;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i > 0)
            return false;
        if (IsDecimalSeparator(c, locale) && ++separators > 1)
            return false;
    }
    return true;
}

std::optional<QString> ReadNumber(const QString& text, const QLocale& locale) {
    const QStringView number = WithoutUnit(QStringView(text).trimmed());
    QString plain;
    plain.reserve(number.size());
    qsizetype i = 0;
    if (i < number.size() && IsSign(number[i])) {
        if (IsMinus(number[i]))
            plain.append(QLatin1Char('-'));
        ++i;
    }
    qsizetype digits = 0;
    bool point = false;
    // Digits of the whole part since its last group separator, and whether it had one.
    qsizetype run = 0;
    bool grouped = false;
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        if (IsDigit(c)) {
            plain.append(c);
            ++digits;
            ++run;
        } else if (IsDecimalSeparator(c, locale)) {
            if (point || (grouped && run != 3))
                return std::nullopt;
            point = true;
            plain.append(QLatin1Char('.'));
        } else if (!point && IsGroupSeparator(c, locale)) {
            // "1 000" and "12 345 678", never "60 10": two numbers side by side are refused.
            if (grouped ? run != 3 : (run < 1 || run > 3))
                return std::nullopt;
            grouped = true;
            run = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (grouped && !point && run != 3))
        return std::nullopt;
    return plain;
}

std::optional<QString> Pasted(const QString& text, const QLocale& locale) {
    std::optional<QString> number = ReadNumber(text, locale);
    if (number)
        number->replace(QLatin1Char('.'), LocalePoint(locale));
    return number;
}

double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max) {
    if (text.trimmed().isEmpty())
        return Held(min, oldValue, min, max);
    const std::optional<QString> number = ReadNumber(text, locale);
    double value = 0;
    if (!number || !ReadDecimal(*number, value))
        return oldValue;
    return Held(value, oldValue, min, max);
}

} // namespace NumberText

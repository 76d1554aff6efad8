#include "app/frame/UNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace NumberText {

double Clamp(double value, double oldValue, double min, double max) {
    if (std::isnan(value))
        return oldValue;
    return std::min(std::max(value, min), max);
}

QString Format(double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return QString();
    // to_chars converts the exact binary value, so an exact tie such as 0.125 goes to the even
    // neighbour (QLocale and QString::number would round it away from zero). Unlike printf it
    // ignores the C library's locale, which Qt sets from the environment: on a Bulgarian
    // desktop printf would already write a comma here. The widest double needs 312 characters.
    char buffer[512];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (text == QLatin1String("-0.00"))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

namespace {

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
    if (digits == 0)
        return false;
    // from_chars rather than strtod: strtod takes the C library's decimal point, a comma under
    // the bg_BG and de_DE locales that Qt sets from the environment, and would stop at the '.'.
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    const bool negative = *first == '-';
    if (negative || *first == '+')
        ++first;
    if (std::from_chars(first, last, value, std::chars_format::fixed).ec ==
        std::errc::result_out_of_range) {
        // Without an exponent, a number is beyond the double range exactly when its whole part is
        // not zero; otherwise it is below the smallest step and reads as zero, as strtod does.
        const char* point = std::find(first, last, '.');
        const bool huge = std::find_if(first, point, [](char c) { return c != '0'; }) != point;
        value = huge ? HUGE_VAL : 0.0;
    }
    if (negative)
        value = -value;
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

std::optional<QString> Edited(const QString& before, const QString& after, const QLocale& locale) {
    QString kept = Filter(after, locale);
    if (kept.size() == after.size())
        return kept;
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const QString added = after.mid(start, after.size() - start - end);
    if (!added.isEmpty() && Filter(added, locale).isEmpty())
        return std::nullopt;
    return kept;
}

double Commit(const QString& text, const QLocale& locale, double oldValue, double min, double max) {
    if (text == Format(oldValue, locale))
        return oldValue;
    QString number = text.trimmed();
    if (number.isEmpty())
        return Clamp(min, oldValue, min, max);
    const QString group = locale.groupSeparator();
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

#include "app/UNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NumberText {

double Clamp(double value, double oldValue, double min, double max) {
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
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    QString text = QString::fromLatin1(buffer);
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
    const QByteArray latin = text.toLatin1();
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

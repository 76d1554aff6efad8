// libFuzzer target for the numeric field's text rules. Whatever text reaches a commit, typed,
// pasted, dropped or filtered, the field ends up holding its old value or a finite value within
// its range, and holds exactly the number it then shows: the double nearest to its text, which
// is what the C library makes of the number the text reads as, rounded by printf to two
// decimals and clamped. Digits after the two decimals shown, typed or landing there by a paste
// or a drop, never stay hidden in the value. A paste is taken whole
// or not at all: what it puts in the field is text the field may hold and commits to the
// number the pasted text reads as. Built from the digits of the input, in every locale: ","
// and "." both read as the decimal point, a shown value pasted with blanks, a unit, group
// separators or the Unicode minus reads back to that value, and two numbers side by side,
// joined by a tab, an exponent or a slash, or written with two separators, are refused.

#include "calc/UFieldRanges.h"
#include "frame/UNumberText.h"

#include <QLocale>
#include <QString>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// The ranges the windows give their fields, among them the coefficient's, signed, whose bounds
// are beyond float precision. (The solute's is the volumes'.)
constexpr TFieldRange Ranges[] = {FieldRange::Strength, FieldRange::Temperature, FieldRange::Volume,
                                  FieldRange::Water, FieldRange::Coefficient};

struct CLocale {
    const char* name;
    locale_t handle;
};

// A plain array, never destroyed, so that the leak check at exit still sees the handles.
CLocale cLocales[7];
std::size_t cLocaleCount = 0;
// The C library's "C" locale, in which it reads and writes numbers with a point.
locale_t cNumbers = locale_t(0);

// The number that plain text ("-12.5", "3.", ".5") is, read by the C library.
double ReadC(const char* plain) {
    const locale_t previous = uselocale(cNumbers);
    const double value = std::strtod(plain, nullptr);
    uselocale(previous);
    return value;
}

double ReadC(const QString& plain) {
    return ReadC(plain.toLatin1().constData());
}

// The value rounded to two decimals by printf, which rounds the exact binary value to nearest
// with ties to even, and read back.
double RoundC(double value) {
    if (!std::isfinite(value))
        return value;
    char buffer[512];
    const locale_t previous = uselocale(cNumbers);
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    uselocale(previous);
    return ReadC(buffer);
}

// The number the field shows, read by the C library.
double ShownC(const QString& shown, const QLocale& locale) {
    return ReadC(QString(shown).replace(locale.decimalPoint(), QStringLiteral(".")));
}

// The field's locale: Qt's system locale, which C, POSIX, C.UTF-8 and no locale at all make
// Qt's C locale, and LANG=bg_BG with LC_NUMERIC=en_US English.
constexpr int FieldLocaleCount = 5;
const QLocale& FieldLocale(int i) {
    static const QLocale locales[FieldLocaleCount] = {
        QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Turkish, QLocale::Turkey),
        QLocale::c()};
    return locales[i];
}

std::uint64_t Hash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Another well-spread hash from one (the finaliser of SplitMix64).
std::uint64_t Remix(std::uint64_t h) {
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// An old value somewhere inside the range, not only at its ends, and as a field holds it: a
// number it shows.
double OldValue(std::uint64_t h, const TFieldRange& range) {
    const double t = double(h >> 11) * 0x1p-53;
    return RoundC(
        std::fmin(std::fmax(range.Min + (range.Max - range.Min) * t, range.Min), range.Max));
}

[[noreturn]] void Fail(const char* what, const QString& text, const QLocale& locale,
                       const char* cLocale, double old, const TFieldRange& range, double got) {
    std::fprintf(
        stderr,
        "%s\n  text (UTF-8, percent-encoded): %s\n  field locale %s, C locale %s, range [%.17g, "
        "%.17g], old value %.17g, got %.17g\n",
        what, text.toUtf8().toPercentEncoding().constData(), locale.name().toLatin1().constData(),
        cLocale, range.Min, range.Max, old, got);
    std::abort();
}

bool InRange(double v, const TFieldRange& range) {
    return std::isfinite(v) && v >= range.Min && v <= range.Max;
}

void Check(const QString& text, const QLocale& locale, const char* cLocale, double old,
           const TFieldRange& range) {
    const double value = NumberText::Commit(text, locale, old, range.Min, range.Max);
    if (!(value == old || InRange(value, range)))
        Fail("commit left the range", text, locale, cLocale, old, range, value);

    const QString shown = NumberText::Format(value, locale);
    if (shown.isEmpty() || NumberText::Filter(shown, locale) != shown)
        Fail("the shown text could not be typed", shown, locale, cLocale, old, range, value);
    // The value is the number shown, and the 0 it holds has no sign.
    if (value != ShownC(shown, locale) || (value == 0 && std::signbit(value)))
        Fail("the value is not the number shown", text, locale, cLocale, old, range, value);
    // Blank text gives the minimum, text that is no number keeps the old value, and any other
    // text gives what its number shows as, clamped.
    double expected = old;
    if (text.trimmed().isEmpty())
        expected = range.Min;
    else if (const std::optional<QString> number = NumberText::ReadNumber(text, locale))
        expected = std::fmin(std::fmax(RoundC(ReadC(*number)), range.Min), range.Max);
    if (value != expected)
        Fail("commit is not the shown number that the text reads as", text, locale, cLocale, old,
             range, value);
    const double same = NumberText::Commit(shown, locale, value, range.Min, range.Max);
    if (same != value)
        Fail("committing the shown text changed the value", shown, locale, cLocale, value, range,
             same);
    // The same text committed by a field that held something else gives the same number.
    const double other = value == range.Min ? range.Max : range.Min;
    const double read = NumberText::Commit(shown, locale, other, range.Min, range.Max);
    if (read != value || NumberText::Format(read, locale) != shown)
        Fail("the shown text reads back to another number", shown, locale, cLocale, other, range,
             read);
}

// Digits after the two decimals that the field shows: typed there, or a paste, a drop or a
// middle-click of the text landing anywhere in the shown value of a field not being typed in.
void CheckInsertion(const QString& text, const QLocale& locale, const char* cLocale,
                    const TFieldRange& range, double old, std::uint64_t h) {
    const QString shownOld = NumberText::Format(old, locale);
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 20)
            digits.append(c);
    if (!digits.isEmpty())
        Check(shownOld + digits, locale, cLocale, old, range);
    if (const std::optional<QString> taken = NumberText::Pasted(text, locale)) {
        QString after = shownOld;
        after.insert(qsizetype(h % std::uint64_t(shownOld.size() + 1)), *taken);
        if (NumberText::IsFieldText(after, locale))
            Check(after, locale, cLocale, old, range);
    }
}

// Any double, as a result written into a field: held as the number that it shows.
void CheckRounding(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double))
        return;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const double held = NumberText::RoundToShown(value);
    if (std::isnan(value)) {
        if (!std::isnan(held))
            Fail("NaN was held as a number", QString(), QLocale::c(), "C", value, Ranges[0], held);
        return;
    }
    if (held != RoundC(value) || (held == 0 && std::signbit(held)) ||
        NumberText::Format(held, QLocale::c()) != NumberText::Format(value, QLocale::c()))
        Fail("a value is not held as it is shown", NumberText::Format(value, QLocale::c()),
             QLocale::c(), "C", value, Ranges[0], held);
}

[[noreturn]] void FailPaste(const char* what, const QString& text, const QLocale& locale,
                            const QString& got) {
    std::fprintf(
        stderr, "%s\n  pasted (UTF-8, percent-encoded): %s\n  taken: %s\n  field locale %s\n", what,
        text.toUtf8().toPercentEncoding().constData(), got.toUtf8().toPercentEncoding().constData(),
        locale.name().toLatin1().constData());
    std::abort();
}

// The input pasted as it is.
void CheckPaste(const QString& text, const QLocale& locale, const TFieldRange& range, double old) {
    const std::optional<QString> taken = NumberText::Pasted(text, locale);
    const double committed = NumberText::Commit(text, locale, old, range.Min, range.Max);
    if (!taken) {
        if (committed != old && !text.trimmed().isEmpty() &&
            text != NumberText::Format(old, locale))
            FailPaste("a refused paste commits to a number", text, locale, QString());
        return;
    }
    if (!NumberText::IsFieldText(*taken, locale))
        FailPaste("a paste put text in the field that it may not hold", text, locale, *taken);
    if (text == NumberText::Format(old, locale) || *taken == NumberText::Format(old, locale))
        return;
    if (NumberText::Commit(*taken, locale, old, range.Min, range.Max) != committed)
        FailPaste("a paste commits to another number than its text", text, locale, *taken);
}

// "a" + separator + "b" from the digits of the input.
struct Digits {
    QString a, b;
};

Digits SplitDigits(const QString& text, std::uint64_t h) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 40)
            digits.append(c);
    const qsizetype split = qsizetype(h % std::uint64_t(digits.size() + 1));
    return {digits.left(split), digits.mid(split)};
}

void ExpectTaken(const QString& text, const QLocale& locale, const QString& expected) {
    const std::optional<QString> taken = NumberText::Pasted(text, locale);
    if (!taken || *taken != expected)
        FailPaste(taken ? "a number was pasted as another" : "a number was refused", text, locale,
                  taken.value_or(QStringLiteral("(refused)")));
}

void ExpectRefused(const QString& text, const QLocale& locale) {
    if (const std::optional<QString> taken = NumberText::Pasted(text, locale))
        FailPaste("two numbers were taken as one", text, locale, *taken);
    if (NumberText::IsFieldText(NumberText::Filter(text, locale), locale) &&
        NumberText::Filter(text, locale) == text)
        FailPaste("the field may hold text with two numbers", text, locale, text);
}

void CheckSeparators(const QString& text, const QLocale& locale, std::uint64_t h) {
    const auto [a, b] = SplitDigits(text, h);
    if (a.isEmpty() && b.isEmpty())
        return;
    const QString point = locale.decimalPoint();
    const QString comma = a + QLatin1Char(',') + b;
    const QString dot = a + QLatin1Char('.') + b;
    // "," and "." are the same decimal point.
    ExpectTaken(comma, locale, a + point + b);
    ExpectTaken(dot, locale, a + point + b);
    const double big = 1e300;
    const double fromComma = NumberText::Commit(comma, locale, -1, -big, big);
    const double fromDot = NumberText::Commit(dot, locale, -1, -big, big);
    if (fromComma != fromDot || fromComma == -1)
        FailPaste("a comma and a point commit to different numbers", comma, locale, dot);
    // Surrounding blanks, a unit and a Unicode minus are dropped or read.
    const QString unit = (h >> 7) & 1 ? QStringLiteral(" кг") : QStringLiteral("l");
    ExpectTaken(QStringLiteral(" \u2212") + dot + unit + QLatin1Char('\t'), locale,
                QLatin1Char('-') + a + point + b);
    ExpectTaken(QStringLiteral("\u2013") + comma, locale, QLatin1Char('-') + a + point + b);
    // Thousands marked off by a blank.
    if (a.size() > 3) {
        QString grouped = a;
        const QChar blank = (h >> 9) & 1 ? QChar(0x00A0) : QLatin1Char(' ');
        for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
            grouped.insert(at, blank);
        ExpectTaken(grouped + QLatin1Char(',') + b, locale, a + point + b);
    }
    if (a.isEmpty() || b.isEmpty())
        return;
    // Two numbers side by side, or one with two separators.
    for (const char* joint : {"\t", "e", "E", "/", "\n", ",5.", ".5,"})
        ExpectRefused(a + QLatin1String(joint) + b, locale);
    // A blank marks off thousands only before groups of three digits.
    if (b.size() != 3)
        ExpectRefused(a + QLatin1Char(' ') + b, locale);
}

void CheckText(const QString& text, std::uint64_t h) {
    const CLocale& c = cLocales[h % cLocaleCount];
    const locale_t previous = uselocale(c.handle);
    // Every field locale, each with a range of its own, so that an input costs little.
    for (int l = 0; l < FieldLocaleCount; ++l) {
        const QLocale& locale = FieldLocale(l);
        const TFieldRange& range = Ranges[(h >> (8 + 2 * l)) % std::size(Ranges)];
        Check(text, locale, c.name, OldValue(h, range), range);
        // What is left of the text when only what can be typed is kept.
        Check(NumberText::Filter(text, locale), locale, c.name,
              (h >> 16) & 1 ? range.Max : range.Min, range);
        CheckPaste(text, locale, range, OldValue(Remix(h), range));
        CheckInsertion(text, locale, c.name, range, OldValue(Remix(h + 1), range), Remix(h + 2));
        CheckSeparators(text, locale, Remix(h + static_cast<std::uint64_t>(l)));
    }
    uselocale(previous);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cNumbers = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // Each input runs under one of the C library locales a user may have, chosen by its hash.
    for (const char* name :
         {"C", "POSIX", "C.UTF-8", "bg_BG.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8"}) {
        if (locale_t handle = newlocale(LC_ALL_MASK, name, locale_t(0)))
            cLocales[cLocaleCount++] = {name, handle};
        else
            std::fprintf(stderr, "C locale %s is missing (set LOCPATH); fuzzing without it\n",
                         name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t h = Hash(data, size);
    CheckRounding(data, size);
    CheckText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), h);
    // The same bytes as UTF-16, as the clipboard may hand them over: unpaired surrogates and all.
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, (size / 2) * 2);
    CheckText(utf16, Remix(h));
    return 0;
}

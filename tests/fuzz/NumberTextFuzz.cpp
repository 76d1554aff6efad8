// libFuzzer target for the numeric field's text rules. Whatever text reaches a commit, typed,
// pasted or filtered, the field ends up holding its old value or a finite value within its
// range, and the text it then shows reads back to the value it shows. Whatever an edit brings
// in, the field keeps only characters that can be typed, and refuses the edit exactly when it
// brings none of them.

#include "app/frame/UNumberText.h"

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

struct Range {
    double min, max;
};

// The ranges the windows give their fields: the default, the alcoholmeter's temperatures, the
// volumes, and a signed one whose bounds are beyond float precision.
constexpr Range Ranges[] = {{0, 100}, {10, 44}, {0, 2147483648.0}, {-2147483904.0, 2147483904.0}};

struct CLocale {
    const char* name;
    locale_t handle;
};

// A plain array, never destroyed, so that the leak check at exit still sees the handles.
CLocale cLocales[4];
std::size_t cLocaleCount = 0;

const QLocale& FieldLocale(int i) {
    static const QLocale locales[] = {QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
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

// An old value somewhere inside the range, not only at its ends.
double OldValue(std::uint64_t h, const Range& range) {
    const double t = double(h >> 11) * 0x1p-53;
    return std::fmin(std::fmax(range.min + (range.max - range.min) * t, range.min), range.max);
}

[[noreturn]] void Fail(const char* what, const QString& text, const QLocale& locale,
                       const char* cLocale, double old, const Range& range, double got) {
    std::fprintf(
        stderr,
        "%s\n  text (UTF-8, percent-encoded): %s\n  field locale %s, C locale %s, range [%.17g, "
        "%.17g], old value %.17g, got %.17g\n",
        what, text.toUtf8().toPercentEncoding().constData(), locale.name().toLatin1().constData(),
        cLocale, range.min, range.max, old, got);
    std::abort();
}

bool InRange(double v, const Range& range) {
    return std::isfinite(v) && v >= range.min && v <= range.max;
}

void Check(const QString& text, const QLocale& locale, const char* cLocale, double old,
           const Range& range) {
    const double value = NumberText::Commit(text, locale, old, range.min, range.max);
    if (!(value == old || InRange(value, range)))
        Fail("commit left the range", text, locale, cLocale, old, range, value);

    const QString shown = NumberText::Format(value, locale);
    if (shown.isEmpty() || NumberText::Filter(shown, locale) != shown)
        Fail("the shown text could not be typed", shown, locale, cLocale, old, range, value);
    const double same = NumberText::Commit(shown, locale, value, range.min, range.max);
    if (same != value)
        Fail("committing the shown text changed the value", shown, locale, cLocale, value, range,
             same);
    // The same text committed by a field that held something else gives the shown number.
    const double other = value == range.min ? range.max : range.min;
    const double read = NumberText::Commit(shown, locale, other, range.min, range.max);
    if (!InRange(read, range) || NumberText::Format(read, locale) != shown ||
        std::fabs(read - value) > 0.0051)
        Fail("the shown text reads back to another number", shown, locale, cLocale, other, range,
             read);
}

[[noreturn]] void FailEdit(const char* what, const QString& before, const QString& after,
                           const QLocale& locale) {
    std::fprintf(
        stderr, "%s\n  before (UTF-8, percent-encoded): %s\n  after: %s\n  field locale %s\n", what,
        before.toUtf8().toPercentEncoding().constData(),
        after.toUtf8().toPercentEncoding().constData(), locale.name().toLatin1().constData());
    std::abort();
}

// The input split into what the field held and what an edit puts over part of it.
void CheckEdit(const QString& text, const QLocale& locale, std::uint64_t h) {
    const qsizetype split = qsizetype(h % std::uint64_t(text.size() + 1));
    const QString before = NumberText::Filter(text.left(split), locale);
    const QString added = text.mid(split);
    const qsizetype from = qsizetype((h >> 20) % std::uint64_t(before.size() + 1));
    const qsizetype to = from + qsizetype((h >> 40) % std::uint64_t(before.size() - from + 1));
    const QString after = before.left(from) + added + before.mid(to);
    const std::optional<QString> kept = NumberText::Edited(before, after, locale);
    const QString typeable = NumberText::Filter(after, locale);
    if (!added.isEmpty() && NumberText::Filter(added, locale).isEmpty()) {
        if (kept)
            FailEdit("an edit bringing nothing typeable was taken", before, after, locale);
    } else if (kept && *kept != typeable) {
        FailEdit("an edit kept more or less than its typeable characters", before, after, locale);
    }
    // A refused edit that did bring something typeable is one that cannot be told from an edit
    // that brought nothing: what it would have kept is the old text with one run cut out.
    if (!kept) {
        qsizetype start = 0;
        while (start < typeable.size() && start < before.size() && typeable[start] == before[start])
            ++start;
        if (typeable.size() > before.size() || !before.endsWith(typeable.mid(start)))
            FailEdit("a refused edit had brought typeable characters", before, after, locale);
    }
}

void CheckText(const QString& text, std::uint64_t h) {
    const CLocale& c = cLocales[h % cLocaleCount];
    const locale_t previous = uselocale(c.handle);
    // Every field locale, each with a range of its own, so that an input costs little.
    for (int l = 0; l < 3; ++l) {
        const QLocale& locale = FieldLocale(l);
        const Range& range = Ranges[(h >> (8 + 2 * l)) % std::size(Ranges)];
        Check(text, locale, c.name, OldValue(h, range), range);
        // What the field's filter leaves of a paste.
        Check(NumberText::Filter(text, locale), locale, c.name,
              (h >> 16) & 1 ? range.max : range.min, range);
        CheckEdit(text, locale, Remix(h + l));
    }
    uselocale(previous);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each input runs under one of the C library locales a user may have, chosen by its hash.
    for (const char* name : {"C", "bg_BG.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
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
    CheckText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), h);
    // The same bytes as UTF-16, as the clipboard may hand them over: unpaired surrogates and all.
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, (size / 2) * 2);
    CheckText(utf16, Remix(h));
    return 0;
}

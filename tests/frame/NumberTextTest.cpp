#include "frame/UNumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

// On a desktop Qt sets the C library's locale from the environment (LC_ALL=bg_BG.UTF-8 gives a
// comma as its decimal point). What the field reads and shows must depend on the field's
// locale only, never on the C library's.

namespace {

const QLocale Bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// The field's locale is Qt's system locale, taken from LC_ALL, LC_NUMERIC or LANG. C, POSIX,
// C.UTF-8 and no locale at all give Qt's C locale (a point, and a comma between groups);
// LANG=bg_BG with LC_NUMERIC=en_US gives English numbers; de_DE and tr_TR write a comma and
// group with a point.
struct NamedLocale {
    const char* name;
    QLocale locale;
};
const NamedLocale FieldLocales[] = {
    {"C", QLocale::c()},
    {"POSIX", QLocale(QStringLiteral("POSIX"))},
    {"C.UTF-8", QLocale(QStringLiteral("C.UTF-8"))},
    {"bg_BG", Bulgarian},
    {"en_US", English},
    {"de_DE", German},
    {"tr_TR", Turkish},
};

// "12.5" with the locale's decimal separator.
QString Localised(const char* text, const QLocale& locale) {
    return QString::fromUtf8(text).replace(QLatin1Char('.'), locale.decimalPoint());
}

class UnderCLocale : public testing::TestWithParam<const char*> {
#ifdef _WIN32
    // A Windows program keeps the C library's "C" locale unless it sets another, whatever the
    // Windows locale (which these tests also run under): every parameter runs under that.
#else
protected:
    void SetUp() override {
        handle_ = newlocale(LC_ALL_MASK, GetParam(), locale_t(0));
        if (!handle_)
            GTEST_SKIP() << "C locale " << GetParam()
                         << " is missing (the build makes it; LOCPATH)";
        previous_ = uselocale(handle_);
    }
    void TearDown() override {
        if (!handle_)
            return;
        uselocale(previous_);
        freelocale(handle_);
    }

private:
    locale_t handle_ = locale_t(0);
    locale_t previous_ = locale_t(0);
#endif
};

TEST_P(UnderCLocale, CommitReadsTheFieldLocale) {
    struct Case {
        const char* text;
        const QLocale& locale;
        double old, min, max, value;
    };
    // Appended rather than concatenated: MinGW's GCC 12 warns of an overlapping copy, wrongly,
    // when a literal is put in front of a temporary string.
    const std::string huge = std::string("1").append(400, '0');
    const std::string hugeNegative = std::string("-").append(huge);
    const std::string tiny = std::string("0.").append(400, '0').append("1");
    const std::string subnormal = std::string("0.").append(309, '0').append("1");
    const Case cases[] = {
        {"12,5", Bulgarian, 7, 0, 100, 12.5},    {"12.5", Bulgarian, 7, 0, 100, 12.5},
        {"12,5", English, 7, 0, 1000, 12.5},     {"12.5", English, 7, 0, 100, 12.5},
        {"1.234,5", German, 7, 0, 10000, 7},     {"12.5", German, 7, 0, 1000, 12.5},
        {"-0,75", German, 7, -1, 1, -0.75},      {"+,5", Bulgarian, 7, 0, 100, 0.5},
        {"3.", English, 7, 0, 100, 3},           {"1.2.3", English, 7, 0, 100, 7},
        {huge.c_str(), English, 7, 0, 100, 100}, {hugeNegative.c_str(), English, 7, -5, 100, -5},
        {tiny.c_str(), English, 7, -1, 1, 0},    {subnormal.c_str(), English, 7, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text).substr(0, 20) + " in " + c.locale.name().toStdString());
        EXPECT_EQ(NumberText::Commit(QString::fromLatin1(c.text), c.locale, c.old, c.min, c.max),
                  c.value);
    }
}

TEST_P(UnderCLocale, FormatUsesTheFieldLocale) {
    struct Case {
        double value;
        const QLocale& locale;
        const char* shown;
    };
    const Case cases[] = {
        {12.5, Bulgarian, "12,50"},
        {12.5, English, "12.50"},
        {1234.5, German, "1234,50"},
        {0.125, English, "0.12"},
        {0.375, Bulgarian, "0,38"},
        {-0.001, English, "0.00"},
        {-2147483904, German, "-2147483904,00"},
        {1e-310, English, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + c.locale.name().toStdString());
        EXPECT_EQ(NumberText::Format(c.value, c.locale).toStdString(), c.shown);
    }
}

// A value read back from what the field shows, by a field that held something else, and
// taken whole by a paste.
TEST_P(UnderCLocale, ShownTextReadsBackToTheShownNumber) {
    for (const NamedLocale& named : FieldLocales)
        for (double value : {0.0, 0.5, 12.25, 43.99, 1234.5, 2147483648.0}) {
            const QString shown = NumberText::Format(value, named.locale);
            SCOPED_TRACE(shown.toStdString() + " in " + named.name);
            EXPECT_EQ(NumberText::Commit(shown, named.locale, 1, 0, 2147483648.0), value);
            EXPECT_TRUE(NumberText::IsFieldText(shown, named.locale));
            EXPECT_EQ(NumberText::Pasted(shown, named.locale), shown);
        }
}

// The number that the text shows, read by Qt rather than by the rules under test.
double ReadShown(const QString& shown, const QLocale& locale) {
    bool ok = false;
    const double value =
        QString(shown).replace(locale.decimalPoint(), QStringLiteral(".")).toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// A field holds the number it shows, and nothing it does not: whatever was typed, pasted or
// dropped is rounded to the two decimals shown, ties to even on the exact binary value, before
// it is clamped and checked. Each case commits to the same value in every locale, with either
// separator.
TEST_P(UnderCLocale, CommitHoldsTheNumberItShows) {
    struct Case {
        const char* text;
        double min, max, value;
    };
    const std::string huge = std::string("1").append(400, '0').append(",004");
    const std::string subnormal = std::string("0,").append(309, '0').append("1");
    const Case cases[] = {
        {"39,996", 0, 100, 40},
        {"0,001", 0, 100, 0}, // shows 0,00: the check for a positive value must refuse it
        {"0,004", 0, 2147483648.0, 0},
        {"0,005", 0, 100, 0.01}, // just above the tie in binary
        {"99,999", 0, 100, 100},
        {"99,994", 0, 100, 99.99},
        {"40,002", 0, 100, 40},
        {"40,005", 0, 100, 40.01}, // just above the tie in binary
        {"40,0051", 0, 100, 40.01},
        {"0,125", 0, 100, 0.12}, // an exact tie goes to the even neighbour
        {"0,375", 0, 100, 0.38},
        {"2,675", 0, 100, 2.67}, // below the tie in binary
        {"1,23456", 0, 100, 1.23},
        {"100,004", 0, 100, 100}, // rounded, then clamped
        {"100,006", 0, 100, 100},
        {"-0,004", 0, 100, 0}, // never -0
        {"-0,004", -10, 10, 0},
        {"-0,005", -10, 10, -0.01},
        {"-2,675", -10, 10, -2.67},
        {"9,995", 10, 44, 10},
        {"43,996", 10, 44, 44},
        {"2147483647,996", 0, 2147483648.0, 2147483648.0},
        {"2147483648,004", 0, 2147483904.0, 2147483648.0},
        {"-2147483903,999", -2147483904.0, 0, -2147483904.0},
        {"4503599627370495,5", 0, 1e300, 4503599627370495.5},
        {"9007199254740993,7", 0, 1e300, 9007199254740994.0},
        {subnormal.c_str(), -1, 1, 0},
        {huge.c_str(), 0, 100, 100},
    };
    for (const NamedLocale& named : FieldLocales)
        for (const Case& c : cases)
            for (const char* point : {",", "."}) {
                const QString text =
                    QString::fromLatin1(c.text).replace(QLatin1Char(','), QLatin1String(point));
                SCOPED_TRACE(text.left(30).toStdString() + " in " + named.name);
                const double value = NumberText::Commit(text, named.locale, 7, c.min, c.max);
                EXPECT_EQ(value, c.value);
                EXPECT_FALSE(std::signbit(value) && value == 0);
                const QString shown = NumberText::Format(value, named.locale);
                EXPECT_EQ(ReadShown(shown, named.locale), value) << shown.toStdString();
                EXPECT_EQ(NumberText::Commit(shown, named.locale, 7, c.min, c.max), value);
            }
}

// Every double is held as the number that its text shows: the double nearest to that decimal
// text, which shows the same text again. Huge values are whole numbers and stay as they are.
TEST_P(UnderCLocale, RoundToShownIsTheNumberShown) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  0.375,
                                  2.675,
                                  0.005,
                                  0.015,
                                  1.005,
                                  -0.004,
                                  -0.005,
                                  1e-310,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  0x1p52 - 0.5,
                                  0x1p52 - 0.25,
                                  0x1p52,
                                  0x1p53 + 2,
                                  2147483647.995,
                                  2147483648.0};
    std::mt19937_64 random(20250125);
    for (int i = 0; i < 3000; ++i) {
        // Hundredths and the doubles around them and around the ties between them, and doubles
        // of every size.
        const auto hundredths =
            std::uniform_int_distribution<std::int64_t>(-1'000'000'000, 1'000'000'000)(random);
        const double tie = (double(hundredths) + 0.5) / 100;
        values.push_back(double(hundredths) / 100);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, tie * 2));
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-30, 70)(random)));
    }
    const QLocale& locale = English;
    for (double value : values) {
        SCOPED_TRACE(std::to_string(value));
        const double held = NumberText::RoundToShown(value);
        const QString shown = NumberText::Format(value, locale);
        EXPECT_EQ(held, ReadShown(shown, locale)) << shown.toStdString();
        EXPECT_EQ(NumberText::Format(held, locale), shown);
        EXPECT_EQ(NumberText::RoundToShown(held), held);
        EXPECT_FALSE(std::signbit(held) && held == 0);
        if (std::fabs(value) >= 0x1p52)
            EXPECT_EQ(held, value);
        else
            EXPECT_LE(std::fabs(held - value), 0.005 + std::fabs(value) * 1e-15);
    }
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(NumberText::RoundToShown(value), value);
    EXPECT_TRUE(std::isnan(NumberText::RoundToShown(std::numeric_limits<double>::quiet_NaN())));
}

// A value given to a field is held as it is shown, then clamped; NaN keeps the old value.
TEST(Held, RoundsThenClamps) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberText::Held(5.000000001, 7, 0, 100), 5);
    EXPECT_EQ(NumberText::Held(4.99925, 7, 0, 100), 5);
    EXPECT_EQ(NumberText::Held(100.004, 7, 0, 100), 100);
    EXPECT_EQ(NumberText::Held(-0.004, 7, 0, 100), 0);
    EXPECT_FALSE(std::signbit(NumberText::Held(-0.004, 7, -1, 100)));
    EXPECT_EQ(NumberText::Held(inf, 7, 0, 100), 100);
    EXPECT_EQ(NumberText::Held(-inf, 7, 0, 100), 0);
    EXPECT_EQ(NumberText::Held(std::numeric_limits<double>::quiet_NaN(), 7, 0, 100), 7);
    EXPECT_EQ(NumberText::Held(1e300, 7, -2147483904.0, 2147483904.0), 2147483904.0);
}

// "," and "." are the decimal point in every locale; only a blank between groups of three
// digits is a group separator. Each case commits to the same value in every locale.
TEST_P(UnderCLocale, CommitReadsBothSeparatorsInEveryLocale) {
    struct Case {
        const char* text;
        double value; // 7, the old value, when the text is no number
    };
    const Case cases[] = {
        {"12,5", 12.5},       {"12.5", 12.5},  {",5", 0.5},
        {"43,6", 43.6},       {"1 000", 1000}, {"1\u00A0000,25", 1000.25},
        {"1\u202F000", 1000}, {"−5", -5},      {"–5", -5},
        {" 12,5 l ", 12.5},   {"1 кг", 1},     {"1.234,5", 7},
        {"1,234.5", 7},       {"1,2,3", 7},    {"60 10", 7},
        {"60\t10", 7},        {"1e5", 7},      {"1/2", 7},
    };
    for (const NamedLocale& named : FieldLocales)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in " + named.name);
            EXPECT_EQ(NumberText::Commit(QString::fromUtf8(c.text), named.locale, 7, -10, 10000),
                      c.value);
        }
}

// What a paste or a drop puts into the field, in every locale: the one number the text reads
// as, with the locale's decimal separator, or nothing at all.
TEST(Pasted, TakesOneNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<const char*> taken; // with '.' for the locale's separator
    };
    const Case cases[] = {
        {"12,5 l", "12.5"},
        {"12.5 l", "12.5"},
        {"1 l", "1"},
        {"1 кг", "1"},
        {"10 л.", "10"},
        {"12,5l", "12.5"},
        {"40 °C", "40"},
        {"5 %", "5"},
        {"  7.5\t", "7.5"},
        {"60\n", "60"}, // one spreadsheet cell
        {"−5", "-5"},   // U+2212
        {"–5", "-5"},   // en dash
        {"+5", "5"},
        {"-,75", "-.75"},
        {"3.", "3."},
        {"1 000,5", "1000.5"},
        {"1\u00A0000", "1000"},
        {"12 345 678.9", "12345678.9"},
        {"1e5", std::nullopt},
        {"1E5", std::nullopt},
        {"1/2", std::nullopt},
        {"60\t10", std::nullopt}, // two cells
        {"60 10", std::nullopt},
        {"1000 000", std::nullopt},
        {"1 000 00", std::nullopt},
        {"1 000,5 000", std::nullopt},
        {"1.234,5", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1–2", std::nullopt},
        {"5-", std::nullopt},
        {"--5", std::nullopt},
        {"- 5", std::nullopt},
        {"about 12.5 litres", std::nullopt},
        {"1 kg l", std::nullopt},
        {"garbage", std::nullopt},
        {"inf", std::nullopt},
        {"0x1F", std::nullopt},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"-", std::nullopt},
        {"l", std::nullopt},
    };
    for (const NamedLocale& named : FieldLocales)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in " + named.name);
            const std::optional<QString> taken =
                NumberText::Pasted(QString::fromUtf8(c.text), named.locale);
            ASSERT_EQ(taken.has_value(), c.taken.has_value());
            if (taken) {
                EXPECT_EQ(*taken, Localised(*c.taken, named.locale));
                EXPECT_TRUE(NumberText::IsFieldText(*taken, named.locale));
            }
        }
}

// The text a field may hold while the user types: a key that would leave anything else, such
// as a second decimal separator, is refused.
TEST(IsFieldText, OneSignAtTheStartAndOneSeparator) {
    struct Case {
        const char* text;
        bool held;
    };
    const Case cases[] = {
        {"", true},       {"-", true},     {"+5", true},      {"12,5", true},    {"12.5", true},
        {"-,75", true},   {"10,00", true}, {"10,00,", false}, {"10,00.", false}, {"1.2.3", false},
        {"1-2", false},   {"5-", false},   {"--5", false},    {"1x", false},     {" 1", false},
        {"1 000", false}, {"−5", false},   {"1e5", false},
    };
    for (const NamedLocale& named : FieldLocales)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in " + named.name);
            EXPECT_EQ(NumberText::IsFieldText(QString::fromUtf8(c.text), named.locale), c.held);
        }
}

INSTANTIATE_TEST_SUITE_P(CLocales, UnderCLocale,
                         testing::Values("C", "POSIX", "C.UTF-8", "bg_BG.UTF-8", "de_DE.UTF-8",
                                         "en_US.UTF-8", "tr_TR.UTF-8"),
                         [](const auto& row) {
                             std::string name = row.param;
                             if (name == "C.UTF-8")
                                 return std::string("C_UTF8");
                             return name.substr(0, name.find('.'));
                         });

} // namespace

#include "app/frame/UNumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

// On a desktop Qt sets the C library's locale from the environment (LC_ALL=bg_BG.UTF-8 gives a
// comma as its decimal point). What the field reads and shows must depend on the field's
// locale only, never on the C library's.

namespace {

const QLocale Bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

class UnderCLocale : public testing::TestWithParam<const char*> {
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
};

TEST_P(UnderCLocale, CommitReadsTheFieldLocale) {
    struct Case {
        const char* text;
        const QLocale& locale;
        double old, min, max, value;
    };
    const std::string huge = "1" + std::string(400, '0');
    const std::string hugeNegative = "-" + huge;
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string subnormal = "0." + std::string(309, '0') + "1";
    const Case cases[] = {
        {"12,5", Bulgarian, 7, 0, 100, 12.5},
        {"12.5", Bulgarian, 7, 0, 100, 12.5},
        {"12,5", English, 7, 0, 1000, 125},
        {"12.5", English, 7, 0, 100, 12.5},
        {"1.234,5", German, 7, 0, 10000, 1234.5},
        {"12.5", German, 7, 0, 1000, 125},
        {"-0,75", German, 7, -1, 1, -0.75},
        {"+,5", Bulgarian, 7, 0, 100, 0.5},
        {"3.", English, 7, 0, 100, 3},
        {"1.2.3", English, 7, 0, 100, 7},
        {huge.c_str(), English, 7, 0, 100, 100},
        {hugeNegative.c_str(), English, 7, -5, 100, -5},
        {tiny.c_str(), English, 7, -1, 1, 0},
        {subnormal.c_str(), English, 7, -1, 1, 1e-310},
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

// A value read back from what the field shows, by a field that held something else.
TEST_P(UnderCLocale, ShownTextReadsBackToTheShownNumber) {
    for (const QLocale& locale : {Bulgarian, English, German})
        for (double value : {0.0, 0.5, 12.25, 43.99, 1234.5, 2147483648.0}) {
            const QString shown = NumberText::Format(value, locale);
            SCOPED_TRACE(shown.toStdString() + " in " + locale.name().toStdString());
            EXPECT_EQ(NumberText::Commit(shown, locale, 1, 0, 2147483648.0), value);
        }
}

// An edit is what the field held before and what it holds after a key, a paste or a drop.
TEST(Edited, KeepsTypeableCharactersAndRefusesEditsWithoutAny) {
    struct Case {
        const char* before;
        const char* after;
        const QLocale& locale;
        std::optional<const char*> kept; // nothing: the edit is refused
    };
    const Case cases[] = {
        {"10,00", "100,00", Bulgarian, "100,00"}, // a digit typed
        {"10,00", "10,0", Bulgarian, "10,0"},     // Backspace
        {"10,00", "", Bulgarian, ""},             // Delete over everything
        {"10,00", "x", Bulgarian, std::nullopt},  // a letter over everything
        {"10,00", " ", Bulgarian, std::nullopt},  // Space over everything
        {"10,00", "1ж", Bulgarian, std::nullopt}, // a Cyrillic letter over a part
        {"10,00", "10,00x", Bulgarian, std::nullopt},
        {"10,00", "garbage", English, std::nullopt},
        {"10,00", "12,5 l", Bulgarian, "12,5"}, // a paste keeps what can be typed
        {"7", "about 12.5 litres", English, "12.5"},
        {"10.00", "1x2", English, "12"},
        {"", "\t\n", English, std::nullopt},
        {"", "5 %", English, "5"},
        // Replacing "1" with "1x" cannot be told from typing "x" after it: the text stays.
        {"1", "1x", English, std::nullopt},
        // Text that could not be typed is dropped when the edit only removes.
        {"1x0", "10", English, "10"},
        {"1x00", "1x0", English, "10"},
    };
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const std::optional<QString> kept = NumberText::Edited(before, after, c.locale);
        ASSERT_EQ(kept.has_value(), c.kept.has_value());
        if (kept) {
            EXPECT_EQ(kept->toStdString(), *c.kept);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CLocales, UnderCLocale,
                         testing::Values("C", "bg_BG.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace

/*
 * Checks how an alcoholmeter reading is corrected for temperature and how results are rounded to
 * two decimals. Reading and temperature are first rounded to whole numbers, ties to even; the pair
 * then selects a table entry, which gets its sign from the temperature and is added to the rounded
 * reading. One parameterised suite compares final figures, the other the table cell behind them,
 * and the plain tests pin down sign, float precision and rounding.
 */
#include "calc/URakiaMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

struct CorrectionCase {
    // Becomes the end of the test's name, so it must be unique within its suite and hold only
    // characters GoogleTest accepts there.
    const char* name;
    float reading, temperature;
    double koef, corrected; // as the window receives them, after two-decimal rounding
};

class AlcoholmeterCorrectionTest : public testing::TestWithParam<CorrectionCase> {};

TEST_P(AlcoholmeterCorrectionTest, MatchesTheWorkedExample) {
    const CorrectionCase& c = GetParam();
    const TCorrectionResult r = AlcoholmeterCorrection(c.reading, c.temperature);
    // Exact comparison works because the rounded result and the decimal literal must be the very
    // same double.
    EXPECT_EQ(RoundToHundredths(r.Koef), c.koef);
    EXPECT_EQ(RoundToHundredths(r.Corrected), c.corrected);
}

// TieReadingUpTieTemperatureDown, for example: 45.5 goes to 46 and 14.5 to 14, the entry is 3.67,
// and 46 + 3.67 = 49.67. The sum is not clamped, so 102.06 and -8.29 are valid results.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AlcoholmeterCorrectionTest,
    testing::Values(CorrectionCase{"Cool", 40, 15, 2.00, 42.00},
                    CorrectionCase{"WarmRoundedReading", 43.6f, 31, -3.94, 40.06},
                    CorrectionCase{"WeakCold", 30, 12, 4.12, 34.12},
                    CorrectionCase{"LowestTemperature", 60, 10, 3.42, 63.42},
                    CorrectionCase{"Warm", 70.4f, 25, -1.65, 68.35},
                    CorrectionCase{"Hot", 55, 38, -5.40, 49.60},
                    CorrectionCase{"VeryHot", 90, 42, -5.50, 84.50},
                    CorrectionCase{"HighestTemperature", 96, 44, -4.80, 91.20},
                    CorrectionCase{"ZeroBand", 50, 22, 0.00, 50.00},
                    CorrectionCase{"TiesBothToEven", 34.5f, 19.5f, 0.00, 34.00},
                    CorrectionCase{"TieReadingUpTieTemperatureDown", 45.5f, 14.5f, 3.67, 49.67},
                    CorrectionCase{"TieReadingDownTieTemperatureUp", 94.5f, 29.5f, -2.67, 91.33},
                    CorrectionCase{"ReadingRoundsToTwo", 1.5f, 10, 4.12, 6.12},
                    CorrectionCase{"AboveHundred", 100, 10, 2.06, 102.06},
                    CorrectionCase{"BelowZero", 0.4f, 40, -8.29, -8.29}),
    [](const auto& row) { return std::string(row.param.name); });

// Row and column chosen for a rounded temperature and reading, read back through the table.
struct BandCase {
    const char* name;
    float reading, temperature;
    // The row follows from the temperature and the column from the reading, both counted from 0.
    int row, column;
};

class CorrectionBandTest : public testing::TestWithParam<BandCase> {};

TEST_P(CorrectionBandTest, PicksTheBand) {
    const BandCase& c = GetParam();
    const TCorrectionResult r = AlcoholmeterCorrection(c.reading, c.temperature);
    // The table holds magnitudes without a sign, hence the absolute value.
    EXPECT_EQ(std::fabs(r.Koef), CorrectionTable[c.row][c.column]);
}

// Ties to even decide the edges: 44.5 becomes 44 and stays in column 1, while 45.5 becomes 46 and
// falls in column 2. NaN must land on index 0, and infinity on the last row.
INSTANTIATE_TEST_SUITE_P(
    Edges, CorrectionBandTest,
    testing::Values(
        BandCase{"ReadingZero", 0, 10, 0, 0}, BandCase{"Reading34", 34, 10, 0, 0},
        BandCase{"Reading34Point5", 34.5f, 10, 0, 0}, BandCase{"Reading35", 35, 10, 0, 1},
        BandCase{"Reading35Point5", 35.5f, 10, 0, 1}, BandCase{"Reading44Point5", 44.5f, 10, 0, 1},
        BandCase{"Reading45Point5", 45.5f, 10, 0, 2}, BandCase{"Reading94", 94, 10, 0, 6},
        BandCase{"Reading95", 95, 10, 0, 7}, BandCase{"Reading104", 104, 10, 0, 7},
        BandCase{"Temperature14Point5", 50, 14.5f, 0, 2}, BandCase{"Temperature15", 50, 15, 1, 2},
        BandCase{"Temperature15Point5", 50, 15.5f, 1, 2},
        BandCase{"Temperature18Point5", 50, 18.5f, 1, 2},
        BandCase{"Temperature24Point5", 50, 24.5f, 2, 2}, BandCase{"Temperature25", 50, 25, 3, 2},
        BandCase{"Temperature29Point5", 50, 29.5f, 4, 2},
        BandCase{"Temperature44Point4", 50, 44.4f, 6, 2},
        // Outside the table: clamped to its edges, never read beyond them.
        BandCase{"Temperature44Point6", 50, 44.6f, 6, 2}, BandCase{"Temperature9", 50, 9, 0, 2},
        BandCase{"TemperatureMinusMillion", 50, -1e6f, 0, 2},
        BandCase{"Temperature1e30", 50, 1e30f, 6, 2}, BandCase{"Reading105", 105, 10, 0, 7},
        BandCase{"ReadingHuge", 3e38f, 10, 0, 7}, BandCase{"ReadingNegative", -50, 10, 0, 0},
        BandCase{"TemperatureInfinity", 50, INFINITY, 6, 2},
        BandCase{"TemperatureNaN", 50, NAN, 0, 2}, BandCase{"ReadingNaN", NAN, 10, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Below the zero band the correction is added, above it subtracted.
TEST(AlcoholmeterCorrection, SignFollowsTheRoundedTemperature) {
    EXPECT_GT(AlcoholmeterCorrection(50, 18.5f).Koef, 0.0f); // 18.5 rounds to 18
    EXPECT_EQ(AlcoholmeterCorrection(50, 19.5f).Koef, 0.0f); // 19.5 rounds to 20
    EXPECT_LT(AlcoholmeterCorrection(50, 25).Koef, 0.0f);
}

TEST(AlcoholmeterCorrection, CorrectsTheRoundedReadingInSinglePrecision) {
    const TCorrectionResult r = AlcoholmeterCorrection(43.6f, 31);
    EXPECT_EQ(r.Koef, -3.94f);
    EXPECT_EQ(r.Corrected, 44.0f - 3.94f);
    char text[32];
    // Widening to double is exact, so six decimals expose the float's own error; a sum kept in
    // double would print 40.060000.
    std::snprintf(text, sizeof text, "%.6f", double(r.Corrected));
    EXPECT_STREQ(text, "40.060001");
    EXPECT_EQ(RoundToHundredths(r.Corrected), 40.06);
}

// 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to 38.
TEST(Rounding, HundredthsTiesGoToEven) {
    const struct {
        float in;
        double out;
    } cases[] = {{0.125f, 0.12},  {0.375f, 0.38},    {40.060001f, 40.06},
                 {-3.94f, -3.94}, {102.06f, 102.06}, {-0.125f, -0.12}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToHundredths(c.in), c.out) << c.in;
}

TEST(Rounding, HundredthsPassesNonFiniteThrough) {
    EXPECT_TRUE(std::isnan(RoundToHundredths(NAN)));
    EXPECT_EQ(RoundToHundredths(std::numeric_limits<float>::infinity()), INFINITY);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the sign survived.
    EXPECT_TRUE(std::signbit(RoundToHundredths(-0.0f)));
}

} // namespace

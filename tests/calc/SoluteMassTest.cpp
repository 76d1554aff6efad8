/*
 * Checks that SoluteMass gives the mass which, added to the water, makes up the given percent of
 * the whole solution, not of the water.
 */
#include "calc/SoluteMass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SoluteCase {
    const char* name;
    // Water 10 at 20 percent: 10 * 20 / (100 - 20) = 2.5, a fifth of 12.5.
    double water, percent, expected;
};

class SoluteMassTest : public testing::TestWithParam<SoluteCase> {};

TEST_P(SoluteMassTest, GivesTheExactDouble) {
    const SoluteCase& c = GetParam();
    // No tolerance: reordering the arithmetic in SoluteMass may change the last bit and fail a
    // row.
    EXPECT_EQ(SoluteMass(c.water, c.percent), c.expected);
}

// Row names become test names, so they must be unique, without blanks.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, SoluteMassTest,
                         testing::Values(SoluteCase{"Fifth", 10, 20, 2.5},
                                         SoluteCase{"Quarter", 10, 25, 3.3333333333333335},
                                         SoluteCase{"Half", 1, 50, 1},
                                         SoluteCase{"Small", 10, 5, 0.5263157894736842},
                                         SoluteCase{"Tenth", 100, 10, 11.11111111111111},
                                         SoluteCase{"Tiny", 0.5, 1, 0.005050505050505051}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SoluteMass, ShareOfTheSolutionIsThePercent) {
    const double s = SoluteMass(7.3, 12.5);
    // The sum and quotient round here, hence the tolerance.
    EXPECT_NEAR(s / (7.3 + s), 0.125, 1e-15);
}

TEST(SoluteMass, FullPercentDividesByZeroWithoutTrapping) {
    EXPECT_EQ(SoluteMass(10, 100), INFINITY);
}

} // namespace

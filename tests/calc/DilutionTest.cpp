#include "calc/URakiaMain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DilutionCase {
    const char* name;
    float strength, volume, target;
    float expected;
};

class DilutionWaterTest : public testing::TestWithParam<DilutionCase> {};

TEST_P(DilutionWaterTest, GivesTheExactSingle) {
    const DilutionCase& c = GetParam();
    EXPECT_EQ(DilutionWater(c.strength, c.volume, c.target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DilutionWaterTest,
    testing::Values(DilutionCase{"Typical", 60, 10, 40, 5.0f},
                    DilutionCase{"Half", 45, 20, 40, 2.5f},
                    DilutionCase{"Fraction", 55, 25, 42, float(325.0 / 42)},
                    // 0.96 l of spirit is exactly 1.4 l more at 40 %, but 1.4 has no single.
                    DilutionCase{"NearestSingleToOnePointFour", 96, 1, 40, 1.39999998f},
                    DilutionCase{"EqualStrengths", 40, 10, 40, 0.0f},
                    DilutionCase{"TargetAboveStrength", 40, 10, 45, -1.1111112f},
                    DilutionCase{"FullStrength", 100, 10, 40, 15.0f},
                    DilutionCase{"HugeBatch", 100, 2147483648.0f, 1, 212600881152.0f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DilutionWater, RoundsOnceFromExtendedPrecision) {
    // In single precision 96 * 1 / 40 - 1 would round twice; the extended chain rounds once.
    EXPECT_EQ(DilutionWater(96, 1, 40), 1.4f);
    // A product beyond the single range must not overflow before the division.
    EXPECT_EQ(DilutionWater(3e38f, 100, 200), 3e38f / 2);
}

TEST(DilutionWater, ZeroTargetGivesInfinityNotATrap) {
    EXPECT_TRUE(std::isinf(DilutionWater(40, 10, 0)));
    EXPECT_TRUE(std::isnan(DilutionWater(0, 10, 0)));
}

} // namespace

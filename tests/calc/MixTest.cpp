/*
 * Checks MixTwo against blends worked out by hand, one table row per test, and pins its argument
 * order.
 */
#include "calc/URakiaMain.h"

#include <gtest/gtest.h>

namespace {

struct MixCase {
    // Becomes the test's name suffix, so GoogleTest needs it unique and free of spaces.
    const char* name;
    float volume1, volume2, strength1, strength2;
    float alcohol, volume;
};

class MixTwoTest : public testing::TestWithParam<MixCase> {};

TEST_P(MixTwoTest, GivesTheExactSingles) {
    const MixCase& c = GetParam();
    const TMixResult r = MixTwo(c.volume1, c.volume2, c.strength1, c.strength2);
    // EXPECT_EQ allows no tolerance: a result one float step away fails.
    EXPECT_EQ(r.Alcohol, c.alcohol);
    EXPECT_EQ(r.Volume, c.volume);
}

// Typical: (10 * 40 + 5 * 70) / 15 = 50.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, MixTwoTest,
    testing::Values(MixCase{"Typical", 10, 5, 40, 70, 50, 15},
                    MixCase{"SmallBatches", 3, 2, 45, 60, 51, 5},
                    MixCase{"Fraction", 7, 4.5f, 42.5f, 55, 47.391304f, 11.5f},
                    // 0.3f + 0.7f is exactly 1; the strength is the single nearest 52.9.
                    MixCase{"NarrowedVolumes", 0.3f, 0.7f, 41, 58, 52.900002f, 1},
                    MixCase{"EqualStrengths", 123.25f, 0.5f, 100, 100, 100, 123.75f},
                    MixCase{"HugeVolumes", 2147483648.0f, 2147483648.0f, 50, 50, 50,
                            4294967296.0f}),
    [](const auto& row) { return std::string(row.param.name); });

// (1 * 20 + 3 * 60) / 4 = 50; read as volume, strength pairs, the volume would be 1 + 20 = 21.
TEST(MixTwo, ArgumentOrderIsBothVolumesFirst) {
    const TMixResult r = MixTwo(1, 3, 20, 60);
    EXPECT_EQ(r.Alcohol, 50.0f);
    EXPECT_EQ(r.Volume, 4.0f);
}

} // namespace

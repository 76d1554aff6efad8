// Properties of the routines over many inputs drawn at random: the field values that the windows
// can pass, from every binade of their ranges down to the subnormals, narrowed to float where the
// routine takes floats. The draws are seeded, so a failure repeats; the seed is in the test. The
// routines' sweep (RoutineSweep.cpp) replays these draws on every target.

#include "FieldValues.h"

#include "calc/SoluteMass.h"
#include "calc/URakiaMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr int Draws = PropertyDraws::Count;

TEST(DilutionWaterProperty, NeverNaNAndFiniteWhenTheWaterFitsAFloat) {
    FieldValues draw(PropertyDraws::DilutionSeed);
    for (int i = 0; i < Draws; ++i) {
        const auto drawn = PropertyDraws::Dilution(draw);
        const float strength = drawn.strength, volume = drawn.volume, target = drawn.target;
        const auto where = [&] {
            return testing::Message()
                   << "strength " << strength << ", volume " << volume << ", target " << target;
        };
        const float water = DilutionWater(strength, volume, target);
        ASSERT_FALSE(std::isnan(water)) << where();
        // volume * (strength - target) / target in double: another order of the same formula,
        // within a few double roundings of the exact water, and far from the double range.
        const double reference = double(volume) * (double(strength) - target) / target;
        if (std::fabs(reference) < FLT_MAX * (1 - 0x1p-20)) {
            ASSERT_TRUE(std::isfinite(water)) << where();
            // One float rounding, plus the extended rounding of the quotient that the subtraction
            // of the volume may bring to light, plus the least float step.
            const double tolerance = 0x1p-23 * std::fabs(reference) +
                                     0x1p-60 * double(volume) * strength / target + 0x1p-149;
            ASSERT_NEAR(water, reference, tolerance) << where();
        } else if (std::fabs(reference) > FLT_MAX * (1 + 0x1p-20)) {
            ASSERT_TRUE(std::isinf(water)) << where();
        }
    }
}

TEST(MixTwoProperty, BlendLiesBetweenTheBatchesWhateverTheirOrder) {
    FieldValues draw(PropertyDraws::MixSeed);
    for (int i = 0; i < Draws; ++i) {
        const auto drawn = PropertyDraws::Mix(draw);
        const float volume1 = drawn.volume1, volume2 = drawn.volume2, strength1 = drawn.strength1,
                    strength2 = drawn.strength2;
        const auto where = [&] {
            return testing::Message() << volume1 << " l at " << strength1 << " %, " << volume2
                                      << " l at " << strength2 << " %";
        };
        const TMixResult blend = MixTwo(volume1, volume2, strength1, strength2);
        ASSERT_TRUE(std::isfinite(blend.Alcohol)) << where();
        ASSERT_TRUE(std::isfinite(blend.Volume)) << where();
        ASSERT_GE(blend.Alcohol, std::min(strength1, strength2)) << where();
        ASSERT_LE(blend.Alcohol, std::max(strength1, strength2)) << where();
        ASSERT_GE(blend.Volume, std::max(volume1, volume2)) << where();
        const TMixResult swapped = MixTwo(volume2, volume1, strength2, strength1);
        ASSERT_EQ(swapped.Alcohol, blend.Alcohol) << where();
        ASSERT_EQ(swapped.Volume, blend.Volume) << where();
    }
}

bool InTable(float magnitude) {
    for (const auto& row : CorrectionTable)
        for (float entry : row)
            if (entry == magnitude)
                return true;
    return false;
}

TEST(AlcoholmeterCorrectionProperty, FiniteForTheWindowsInputs) {
    FieldValues draw(PropertyDraws::CorrectionSeed);
    for (int i = 0; i < Draws; ++i) {
        const auto drawn = PropertyDraws::Correction(draw);
        const float reading = drawn.reading, temperature = drawn.temperature;
        const auto where = [&] {
            return testing::Message() << reading << " % at " << temperature << " °C";
        };
        const TCorrectionResult r = AlcoholmeterCorrection(reading, temperature);
        ASSERT_TRUE(InTable(std::fabs(r.Koef))) << where();
        ASSERT_TRUE(std::isfinite(RoundToHundredths(r.Koef))) << where();
        ASSERT_TRUE(std::isfinite(RoundToHundredths(r.Corrected))) << where();
        // The corrected reading moves from the rounded reading by at most the table's largest
        // entry.
        ASSERT_NEAR(r.Corrected, reading, 0.5 + 8.29 + 1e-4) << where();
    }
}

TEST(AlcoholmeterCorrectionProperty, ReadsOnlyTheTableForAnyFloats) {
    FieldValues draw(PropertyDraws::AnyCorrectionSeed);
    for (int i = 0; i < Draws; ++i) {
        const auto drawn = PropertyDraws::AnyCorrection(draw);
        const float reading = drawn.reading, temperature = drawn.temperature;
        const auto where = [&] {
            return testing::Message() << reading << " % at " << temperature << " °C";
        };
        const TCorrectionResult r = AlcoholmeterCorrection(reading, temperature);
        ASSERT_TRUE(InTable(std::fabs(r.Koef))) << where();
        if (std::isfinite(reading)) {
            ASSERT_TRUE(std::isfinite(r.Corrected)) << where();
            ASSERT_TRUE(std::isfinite(RoundToHundredths(r.Corrected))) << where();
        }
    }
}

TEST(SoluteMassProperty, FiniteAndNonNegativeBelowAFullPercent) {
    FieldValues draw(PropertyDraws::SoluteSeed);
    for (int i = 0; i < Draws; ++i) {
        const auto drawn = PropertyDraws::Solute(draw);
        const double water = drawn.water, percent = drawn.percent;
        const auto where = [&] {
            return testing::Message() << water << " kg of water at " << percent << " %";
        };
        const double solute = SoluteMass(water, percent);
        ASSERT_TRUE(std::isfinite(solute)) << where();
        ASSERT_GE(solute, 0) << where();
    }
}

} // namespace

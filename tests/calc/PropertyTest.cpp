// Properties of the routines over many inputs drawn at random: the field values that the windows
// can pass, from every binade of their ranges down to the subnormals, narrowed to float where the
// routine takes floats. The draws are seeded, so a failure repeats; the seed is in the test.

#include "calc/SoluteMass.h"
#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr int Draws = 200000;

// Field values in (0, max] of a field's range: uniform over the range, spread evenly over its
// binades (so that tiny and subnormal values are as frequent as ordinary ones), or one of the
// values at the edges where narrowing to float changes them.
class FieldValues {
public:
    explicit FieldValues(std::uint32_t seed)
        : random_(seed) {}

    double Positive(const TFieldRange& range) {
        const double max = range.Max;
        constexpr double awkward[] = {
            std::numeric_limits<double>::denorm_min(),
            1e-300,
            0.5 * std::numeric_limits<float>::denorm_min(),  // narrows to 0
            0.75 * std::numeric_limits<float>::denorm_min(), // narrows to the least float
            std::numeric_limits<float>::denorm_min(),
            std::numeric_limits<float>::min(),
            0.004, // shown as 0.00
            0.01,
            1,
        };
        double v = 0;
        switch (std::uniform_int_distribution<int>(0, 4)(random_)) {
        case 0:
            v = std::uniform_real_distribution<double>(0, max)(random_);
            break;
        case 1:
        case 2: {
            const int top = std::ilogb(max);
            const int exponent = std::uniform_int_distribution<int>(-1074, top)(random_);
            v = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random_), exponent);
            break;
        }
        case 3:
            v = awkward[std::uniform_int_distribution<std::size_t>(0, std::size(awkward) -
                                                                          1)(random_)];
            break;
        default:
            // The top of the range, where the narrowing may round up to the bound or past it.
            v = max - std::uniform_real_distribution<double>(0, 1e-3)(random_) * max;
            break;
        }
        return std::clamp(v, std::numeric_limits<double>::denorm_min(), max);
    }

    // A value in (0, max] whose float is still above 0: what passes the window's check of a
    // value that the routine divides by.
    float PositiveSingle(const TFieldRange& range) {
        for (;;)
            if (const float v = float(Positive(range)); v > 0)
                return v;
    }

    // Anywhere in the range, its ends included.
    double Within(const TFieldRange& range) {
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0)
            return std::uniform_int_distribution<int>(0, 1)(random_) ? range.Min : range.Max;
        return std::uniform_real_distribution<double>(range.Min, range.Max)(random_);
    }

    // Any float at all, NaN and infinities included.
    float AnyFloat() {
        const std::uint32_t bits = std::uniform_int_distribution<std::uint32_t>()(random_);
        float v;
        static_assert(sizeof v == sizeof bits);
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    std::mt19937 random_;
};

TEST(DilutionWaterProperty, NeverNaNAndFiniteWhenTheWaterFitsAFloat) {
    FieldValues draw(20260601);
    for (int i = 0; i < Draws; ++i) {
        const float strength = float(draw.Positive(FieldRange::Strength));
        const float volume = float(draw.Positive(FieldRange::Volume));
        const float target = draw.PositiveSingle(FieldRange::Strength);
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
    FieldValues draw(20260602);
    for (int i = 0; i < Draws; ++i) {
        const float volume1 = draw.PositiveSingle(FieldRange::Volume);
        const float volume2 = draw.PositiveSingle(FieldRange::Volume);
        const float strength1 = float(draw.Positive(FieldRange::Strength));
        const float strength2 = float(draw.Positive(FieldRange::Strength));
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
    FieldValues draw(20260603);
    for (int i = 0; i < Draws; ++i) {
        const float reading = float(draw.Positive(FieldRange::Strength));
        const float temperature = float(draw.Within(FieldRange::Temperature));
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
    FieldValues draw(20260604);
    for (int i = 0; i < Draws; ++i) {
        const float reading = draw.AnyFloat();
        const float temperature = draw.AnyFloat();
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
    FieldValues draw(20260605);
    for (int i = 0; i < Draws; ++i) {
        const double water = draw.Positive(FieldRange::Water);
        // The window turns away 100 % and more.
        double percent = draw.Positive(FieldRange::Strength);
        if (percent >= 100)
            percent = std::nextafter(100.0, 0.0);
        const auto where = [&] {
            return testing::Message() << water << " kg of water at " << percent << " %";
        };
        const double solute = SoluteMass(water, percent);
        ASSERT_TRUE(std::isfinite(solute)) << where();
        ASSERT_GE(solute, 0) << where();
    }
}

} // namespace

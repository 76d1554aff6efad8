#pragma once

// Inputs of the routines drawn at random: the field values that the windows can pass, from every
// binade of their ranges down to the subnormals, and any bits at all. The draws use nothing but
// the engine's output, which the standard fixes, and exact arithmetic, never the standard
// library's distributions, which differ from one library to another: a seed gives the same
// inputs natively and in WebAssembly, so the property tests and the routines' sweep see the same
// cases everywhere.

#include "calc/UFieldRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

// The bits of a float or a double, as an unsigned integer of its width.
template <typename Float> auto BitsOf(Float x) {
    if constexpr (sizeof(Float) == 4) {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    } else {
        std::uint64_t bits;
        static_assert(sizeof bits == sizeof(Float));
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    }
}

class FieldValues {
public:
    explicit FieldValues(std::uint32_t seed)
        : random_(seed) {}

    std::uint32_t Bits32() { return static_cast<std::uint32_t>(random_()); }

    std::uint64_t Bits64() {
        const std::uint64_t high = Bits32();
        return high << 32 | Bits32();
    }

    // Uniform in [low, high], by rejection.
    std::int64_t Integer(std::int64_t low, std::int64_t high) {
        const std::uint64_t range =
            static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
        std::uint64_t x = Bits64();
        if (range != 0) {
            const std::uint64_t threshold = (0 - range) % range;
            while (x < threshold)
                x = Bits64();
            x %= range;
        }
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + x);
    }

    int Int(int low, int high) { return static_cast<int>(Integer(low, high)); }

    // Uniform over the doubles' grid of 2^-53 steps in [low, high).
    double Real(double low, double high) {
        const double unit = static_cast<double>(Bits64() >> 11) * 0x1p-53;
        return low + (high - low) * unit;
    }

    // A field value in (0, max] of a field's range: uniform over the range, spread evenly over its
    // binades (so that tiny and subnormal values are as frequent as ordinary ones), or one of the
    // values at the edges where narrowing to float changes them.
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
        switch (Int(0, 4)) {
        case 0:
            v = Real(0, max);
            break;
        case 1:
        case 2: {
            // Drawn in this order: the order of a call's arguments is the compiler's choice.
            const int exponent = Int(-1074, std::ilogb(max));
            v = std::ldexp(Real(1, 2), exponent);
            break;
        }
        case 3:
            v = awkward[Int(0, static_cast<int>(std::size(awkward)) - 1)];
            break;
        default:
            // The top of the range, where the narrowing may round up to the bound or past it.
            v = max - Real(0, 1e-3) * max;
            break;
        }
        return std::clamp(v, std::numeric_limits<double>::denorm_min(), max);
    }

    // A value in (0, max] whose float is still above 0: what passes the window's check of a
    // value that the routine divides by.
    float PositiveSingle(const TFieldRange& range) {
        for (;;)
            if (const float v = static_cast<float>(Positive(range)); v > 0)
                return v;
    }

    // Anywhere in the range, its ends included.
    double Within(const TFieldRange& range) {
        if (Int(0, 3) == 0)
            return Int(0, 1) ? range.Min : range.Max;
        return Real(range.Min, range.Max);
    }

    // Any float or double at all, NaNs of every payload and infinities included.
    float AnyFloat() {
        const std::uint32_t bits = Bits32();
        float v;
        static_assert(sizeof v == sizeof bits);
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    double AnyDouble() {
        const std::uint64_t bits = Bits64();
        double v;
        static_assert(sizeof v == sizeof bits);
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    std::mt19937 random_;
};

// The inputs of each property test, drawn as that test draws them, with its seed: the routines'
// sweep replays them.
namespace PropertyDraws {

inline constexpr int Count = 200000;

struct TDilution {
    float strength, volume, target;
};
inline constexpr std::uint32_t DilutionSeed = 20260601;
inline TDilution Dilution(FieldValues& draw) {
    const auto strength = static_cast<float>(draw.Positive(FieldRange::Strength));
    const auto volume = static_cast<float>(draw.Positive(FieldRange::Volume));
    const float target = draw.PositiveSingle(FieldRange::Strength);
    return {strength, volume, target};
}

struct TMix {
    float volume1, volume2, strength1, strength2;
};
inline constexpr std::uint32_t MixSeed = 20260602;
inline TMix Mix(FieldValues& draw) {
    const float volume1 = draw.PositiveSingle(FieldRange::Volume);
    const float volume2 = draw.PositiveSingle(FieldRange::Volume);
    const auto strength1 = static_cast<float>(draw.Positive(FieldRange::Strength));
    const auto strength2 = static_cast<float>(draw.Positive(FieldRange::Strength));
    return {volume1, volume2, strength1, strength2};
}

struct TCorrection {
    float reading, temperature;
};
// The windows' readings and temperatures.
inline constexpr std::uint32_t CorrectionSeed = 20260603;
inline TCorrection Correction(FieldValues& draw) {
    const auto reading = static_cast<float>(draw.Positive(FieldRange::Strength));
    const auto temperature = static_cast<float>(draw.Within(FieldRange::Temperature));
    return {reading, temperature};
}
// Any floats at all.
inline constexpr std::uint32_t AnyCorrectionSeed = 20260604;
inline TCorrection AnyCorrection(FieldValues& draw) {
    const float reading = draw.AnyFloat();
    const float temperature = draw.AnyFloat();
    return {reading, temperature};
}

struct TSolute {
    double water, percent;
};
inline constexpr std::uint32_t SoluteSeed = 20260605;
inline TSolute Solute(FieldValues& draw) {
    const double water = draw.Positive(FieldRange::Water);
    // The window turns away 100 % and more.
    double percent = draw.Positive(FieldRange::Strength);
    if (percent >= 100)
        percent = std::nextafter(100.0, 0.0);
    return {water, percent};
}

} // namespace PropertyDraws

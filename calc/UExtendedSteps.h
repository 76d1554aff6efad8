#pragma once

// The routines' steps, written once for any extended type: long double where it is the x87's
// 80-bit format, TExtended on every target. The public routines compute in Extended, below; the
// tests run both types and compare them bit for bit.

#include "calc/URakiaMain.h"
#include "calc/UExtended.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace ExtendedSteps {

// long double is the x87's format where it has a 64-bit significand and the x87's exponent range
// on x86-64: there the x87 computes it, in the precision that its control word keeps at 64 bits.
inline constexpr bool NativeIsX87 =
#if defined(__x86_64__)
    std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 &&
    std::numeric_limits<long double>::min_exponent == -16381;
#else
    false;
#endif

// TExtended's own is found beside its class.
inline long double RoundToWhole(long double x) {
    // nearbyint follows the current rounding mode; the program never leaves round-to-nearest,
    // whose ties go to even.
    return std::nearbyint(x);
}

template <typename Extended>
float DilutionWater(float Strength, float Volume, float TargetStrength) {
    const Extended p = Extended(Strength) * Extended(Volume);
    const Extended q = p / Extended(TargetStrength);
    const Extended r = q - Extended(Volume);
    return float(r);
}

template <typename Extended>
TMixResult MixTwo(float Volume1, float Volume2, float Strength1, float Strength2) {
    const Extended a = Extended(Volume1) * Extended(Strength1);
    const Extended b = Extended(Volume2) * Extended(Strength2);
    const Extended s = a + b;
    const Extended v = Extended(Volume1) + Extended(Volume2);
    return {float(s / v), float(v)};
}

// Counts the band limits at or below the value, so the index stays inside the table for any
// input, infinities and NaN included.
template <typename Extended>
int BandIndex(Extended value, int firstLimit, int step, int bandCount) {
    int index = 0;
    for (int limit = firstLimit; index < bandCount - 1 && value >= Extended(limit); limit += step)
        ++index;
    return index;
}

template <typename Extended>
TCorrectionResult AlcoholmeterCorrection(float Strength, float Temperature) {
    const Extended A = RoundToWhole(Extended(Strength));
    const Extended T = RoundToWhole(Extended(Temperature));
    const int row = BandIndex(T, 15, 5, CorrectionRows);
    const int column = BandIndex(A, 35, 10, CorrectionColumns);
    const float e = CorrectionTable[row][column];
    const Extended reading = Extended(float(A));
    if (T < Extended(20))
        return {e, float(reading + Extended(e))};
    return {-e, float(reading - Extended(e))};
}

template <typename Extended> double RoundToHundredths(float X) {
    const Extended hundredths = RoundToWhole(Extended(X) * Extended(100));
    return double(hundredths / Extended(100));
}

template <typename Extended> double SoluteMass(double Water, double Percent) {
    const Extended product = Extended(Water) * Extended(Percent);
    const Extended difference = Extended(100.0) - Extended(Percent);
    return double(product / difference);
}

// The type of the public routines. VELBOMAT_EXACT_EXTENDED forces TExtended, so that a native
// build computes as a WebAssembly build does.
#if defined(VELBOMAT_EXACT_EXTENDED)
using Extended = TExtended;
#else
using Extended = std::conditional_t<NativeIsX87, long double, TExtended>;
#endif

} // namespace ExtendedSteps

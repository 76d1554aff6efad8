#pragma once

// The routines' steps, written once for either extended type: TExtended, which the routines use
// on every target, and long double where it is the x87's 80-bit format, against which the tests
// and the routines' sweep check TExtended bit for bit.

#include "calc/UExtended.h"
#include "calc/URakiaMain.h"

#include <cmath>
#include <limits>

namespace ExtendedSteps {

// long double is the x87's format where it has a 64-bit significand and the x87's exponent range
// on x86-64; the tests compare with it where the system leaves the x87 at its full precision.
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

// The type of the public routines, on every target. The x87's long double is ten to twenty
// times faster, but a routine takes a tenth of a microsecond either way (bench/calc_bench), and
// one type everywhere gives the desktop the very steps that the WebAssembly build is tested
// with, free of the x87's precision control, which a library or a system may lower to 53 bits.
using Extended = TExtended;

} // namespace ExtendedSteps

#include "calc/URakiaMain.h"

#include <cmath>

using Extended = long double;

float DilutionWater(float Strength, float Volume, float TargetStrength) {
    const Extended p = Extended(Strength) * Volume;
    const Extended q = p / TargetStrength;
    const Extended r = q - Volume;
    return float(r);
}

TMixResult MixTwo(float Volume1, float Volume2, float Strength1, float Strength2) {
    const Extended a = Extended(Volume1) * Strength1;
    const Extended b = Extended(Volume2) * Strength2;
    const Extended s = a + b;
    const Extended v = Extended(Volume1) + Volume2;
    return {float(s / v), float(v)};
}

const float CorrectionTable[CorrectionRows][CorrectionColumns] = {
    {4.12f, 3.98f, 3.67f, 3.42f, 3.19f, 2.92f, 2.45f, 2.06f},
    {2.03f, 2.00f, 1.85f, 1.73f, 1.61f, 1.47f, 1.25f, 1.06f},
    {0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f},
    {2.01f, 1.95f, 1.88f, 1.76f, 1.65f, 1.51f, 1.31f, 1.12f},
    {4.06f, 3.94f, 3.87f, 3.55f, 3.33f, 3.05f, 2.67f, 2.31f},
    {6.15f, 5.98f, 5.82f, 5.40f, 5.13f, 4.67f, 4.07f, 3.54f},
    {8.29f, 8.05f, 7.92f, 7.41f, 7.03f, 6.35f, 5.50f, 4.80f},
};

namespace {

// Counts the band limits at or below the value, so the index stays inside the table for any
// input, infinities and NaN included.
int BandIndex(Extended value, int firstLimit, int step, int bandCount) {
    int index = 0;
    for (int limit = firstLimit; index < bandCount - 1 && value >= limit; limit += step)
        ++index;
    return index;
}

} // namespace

TCorrectionResult AlcoholmeterCorrection(float Strength, float Temperature) {
    const Extended A = RoundToWhole(Strength);
    const Extended T = RoundToWhole(Temperature);
    const int row = BandIndex(T, 15, 5, CorrectionRows);
    const int column = BandIndex(A, 35, 10, CorrectionColumns);
    const float e = CorrectionTable[row][column];
    const Extended reading = float(A);
    if (T < 20)
        return {e, float(reading + e)};
    return {-e, float(reading - e)};
}

long double RoundToWhole(long double X) {
    // nearbyint follows the current rounding mode; the program never leaves round-to-nearest,
    // whose ties go to even.
    return std::nearbyint(X);
}

double RoundToHundredths(float X) {
    const Extended hundredths = RoundToWhole(Extended(X) * 100);
    return double(hundredths / 100);
}

#pragma once

// Calculation routines of the brandy calculators. Each takes and returns single-precision
// values, computes in 80-bit extended precision in a fixed order and rounds once at the end,
// so that every build gives the same bits: where long double is another format, the extended
// steps are TExtended's (calc/UExtended.h).

// Litres of water that bring Volume litres at Strength % down to TargetStrength %.
// Negative when the target is above the strength; the caller keeps TargetStrength off 0.
float DilutionWater(float Strength, float Volume, float TargetStrength);

struct TMixResult {
    float Alcohol; // strength of the blend, %
    float Volume;  // volume of the blend, litres
};

TMixResult MixTwo(float Volume1, float Volume2, float Strength1, float Strength2);

struct TCorrectionResult {
    float Koef;      // signed correction added to the rounded reading, %
    float Corrected; // corrected strength, %
};

// Rows: temperature bands 10-14, 15-19, ..., 40-44 °C. Columns: reading bands below 35,
// 35-44, ..., 95-104 %. Magnitudes only; the temperature decides the sign.
inline constexpr int CorrectionRows = 7;
inline constexpr int CorrectionColumns = 8;
extern const float CorrectionTable[CorrectionRows][CorrectionColumns];

// Temperatures that round below 10 use the first row and above 44 the last; readings that
// round to 105 or more use the last column. Nothing outside the table is ever read.
TCorrectionResult AlcoholmeterCorrection(float Strength, float Temperature);

// Nearest hundredth of a single-precision result, ties to even: removes the single-precision
// error from the correction results (40.060001 -> 40.06).
double RoundToHundredths(float X);

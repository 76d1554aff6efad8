/*
 * Forwards each routine to its ExtendedSteps template, instantiated with Extended; the only data
 * held here is the correction table.
 */
#include "calc/URakiaMain.h"

#include "calc/UExtendedSteps.h"

using ExtendedSteps::Extended;

float DilutionWater(float Strength, float Volume, float TargetStrength) {
    return ExtendedSteps::DilutionWater<Extended>(Strength, Volume, TargetStrength);
}

// Both volumes come before both strengths; all four are floats, so a swapped pair still compiles.
TMixResult MixTwo(float Volume1, float Volume2, float Strength1, float Strength2) {
    return ExtendedSteps::MixTwo<Extended>(Volume1, Volume2, Strength1, Strength2);
}

// A rounded reading of 50 at 12 °C falls in row 0, column 2: 3.67. The 20-24 °C row is zero.
const float CorrectionTable[CorrectionRows][CorrectionColumns] = {
    {4.12f, 3.98f, 3.67f, 3.42f, 3.19f, 2.92f, 2.45f, 2.06f},
    {2.03f, 2.00f, 1.85f, 1.73f, 1.61f, 1.47f, 1.25f, 1.06f},
    {0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f},
    {2.01f, 1.95f, 1.88f, 1.76f, 1.65f, 1.51f, 1.31f, 1.12f},
    {4.06f, 3.94f, 3.87f, 3.55f, 3.33f, 3.05f, 2.67f, 2.31f},
    {6.15f, 5.98f, 5.82f, 5.40f, 5.13f, 4.67f, 4.07f, 3.54f},
    {8.29f, 8.05f, 7.92f, 7.41f, 7.03f, 6.35f, 5.50f, 4.80f},
};

TCorrectionResult AlcoholmeterCorrection(float Strength, float Temperature) {
    return ExtendedSteps::AlcoholmeterCorrection<Extended>(Strength, Temperature);
}

// Returns double because narrowing to float would bring the error back.
double RoundToHundredths(float X) {
    return ExtendedSteps::RoundToHundredths<Extended>(X);
}

/*
 * Computes Water * Percent / (100 - Percent) in TExtended, narrowing to double last: 3 and 25 give
 * 75 / 75 = 1.
 */
#include "calc/SoluteMass.h"

#include "calc/UExtendedSteps.h"

double SoluteMass(double Water, double Percent) {
    return ExtendedSteps::SoluteMass<ExtendedSteps::Extended>(Water, Percent);
}

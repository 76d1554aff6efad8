#include "calc/SoluteMass.h"

double SoluteMass(double Water, double Percent) {
    const long double product = static_cast<long double>(Water) * Percent;
    const long double difference = 100.0L - Percent;
    return static_cast<double>(product / difference);
}

#pragma once

// Kilograms of sugar or salt that make Percent % of the finished solution when dissolved in
// Water kilograms of water: S / (Water + S) = Percent / 100.
double SoluteMass(double Water, double Percent);

#pragma once

// A number in the x87's 80-bit extended format, computed with integers only, so that the
// routines give the same bits wherever long double is another format (WebAssembly, ARM64) or the
// x87's precision control cannot be trusted. The integer arithmetic needs unsigned __int128, so
// calc/ builds only with a compiler that has it: GCC or Clang, as every target of ours is built
// (g++, MinGW-w64 g++, emscripten's clang).
//
// The fields are those of the x87's memory image: a 64-bit significand whose integer bit is
// explicit, and a sign bit above a 15-bit exponent biased by 16383. Every operation rounds once
// to nearest with ties to even, at 64 bits, with gradual underflow and overflow to infinity, as
// the x87 does with its exceptions masked; an invalid operation gives the x87's negative quiet
// NaN, and a NaN operand is passed on, quietened, as the x87 passes it on.

#include <cstdint>

class TExtended {
public:
    constexpr TExtended() = default;
    // Widening is exact, as for long double: float, double and int convert implicitly.
    TExtended(float value);
    TExtended(double value);
    TExtended(int value);

    // Rounded once, to nearest with ties to even, straight from this value: subnormal results and
    // overflow to infinity included, and NaNs keep their sign and the top of their payload, as an
    // x87 store does.
    explicit operator float() const;
    explicit operator double() const;

    static constexpr TExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        TExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    std::uint16_t SignExponent() const { return signExponent_; }
    std::uint64_t Significand() const { return significand_; }

    TExtended operator-() const { return FromBits(signExponent_ ^ 0x8000u, significand_); }
    friend TExtended operator+(TExtended a, TExtended b);
    friend TExtended operator-(TExtended a, TExtended b);
    friend TExtended operator*(TExtended a, TExtended b);
    friend TExtended operator/(TExtended a, TExtended b);

    // IEEE comparisons: a NaN is unordered, and -0 equals +0.
    friend bool operator==(TExtended a, TExtended b);
    friend bool operator<(TExtended a, TExtended b);
    friend bool operator<=(TExtended a, TExtended b);
    friend bool operator>(TExtended a, TExtended b) { return b < a; }
    friend bool operator>=(TExtended a, TExtended b) { return b <= a; }

    bool IsNaN() const;

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// Nearest whole number, ties to even, as nearbyint in the default rounding mode: the sign of a
// zero result is kept, and NaNs and infinities come back as they are.
TExtended RoundToWhole(TExtended x);

// TExtended against the x87 itself: on x86-64, long double is the 80-bit format that TExtended
// copies, so every operation must give the x87's bits, NaNs included. Elsewhere there is no
// reference to compare with and the tests are skipped; the routines' sweep
// (tests/web/compare-routines.sh) carries the comparison to those targets.

#include "FieldValues.h"

#include "calc/UExtended.h"
#include "calc/UExtendedSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr bool X87 = ExtendedSteps::NativeIsX87;

TExtended FromNative(long double x) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    if constexpr (X87) {
        std::memcpy(&significand, &x, sizeof significand);
        std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
                    sizeof signExponent);
    }
    return TExtended::FromBits(signExponent, significand);
}

long double ToNative(TExtended x) {
    long double n = 0;
    if constexpr (X87) {
        const std::uint64_t significand = x.Significand();
        const std::uint16_t signExponent = x.SignExponent();
        std::memcpy(&n, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<unsigned char*>(&n) + 8, &signExponent, sizeof signExponent);
    }
    return n;
}

std::string Bits(TExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", unsigned{x.SignExponent()},
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

constexpr std::uint64_t Top = std::uint64_t{1} << 63;

TExtended Bits(std::uint16_t signExponent, std::uint64_t significand) {
    return TExtended::FromBits(signExponent, significand);
}

// Values where rounding, range and sign are hard: ties and near-ties of the narrower formats,
// their overflow and subnormal edges, the extended format's own edges, NaNs of either kind.
std::vector<TExtended> HardValues() {
    const std::uint16_t one = 16383;
    std::vector<TExtended> v = {
        Bits(0, 0),
        Bits(0x8000, 0), // zeros
        Bits(0x7FFF, Top),
        Bits(0xFFFF, Top), // infinities
        Bits(0x7FFF, Top | (Top >> 1)),
        Bits(0xFFFF, Top | (Top >> 1)), // quiet NaNs
        Bits(0x7FFF, Top | (Top >> 1) | 0x1234),
        Bits(0xFFFF, Top | 0xABCD00000000),      // payloads
        Bits(0xFFFF, Top | (Top >> 1) | 0x1234), // the same, negative
        Bits(0x7FFF, Top | 1),
        Bits(0x7FFF, Top | 0x1234), // signalling NaNs
        Bits(0xFFFF, Top | 1),
        Bits(one, Top),
        Bits(one | 0x8000, Top), // +-1
        Bits(one - 1, Top),
        Bits(one + 1, Top | (Top >> 1)), // 0.5, 3
        Bits(one, Top | (Top >> 1)),
        Bits(one + 1, Top | (Top >> 2)), // 1.5, 2.5
        Bits(0x8000 | (one - 1), Top),
        Bits(0x8000 | (one + 1), Top | (Top >> 2)), // -0.5, -2.5
        Bits(one - 2, ~std::uint64_t{0}),           // just below 0.5
        Bits(one + 62, ~std::uint64_t{0}),          // 2^64 - 1
        Bits(one + 61, Top | 1),                    // 2^62 + 0.5
        Bits(one + 62, Top | 1),                    // 2^63 + 1
        Bits(0x7FFE, ~std::uint64_t{0}),
        Bits(0xFFFE, ~std::uint64_t{0}), // largest
        Bits(1, Top),
        Bits(0x8001, Top), // least normal
        Bits(0, 1),
        Bits(0x8000, 1),
        Bits(0, Top - 1),
        Bits(0, 0x123456789), // denormals
        Bits(one, Top | 1),
        Bits(one, ~std::uint64_t{0}), // 1 + ulp, 2 - ulp
    };
    // Around each narrower format's limits: the tie at the largest value (rounds to infinity),
    // just below it, the least normal and subnormal numbers, their halves and three quarters.
    const struct {
        int precision, maxExponent, minExponent;
    } formats[] = {{24, 127, -126}, {53, 1023, -1022}};
    for (const auto& f : formats) {
        const auto ulp = Top >> (f.precision - 1);
        const auto max = ~std::uint64_t{0} << (64 - f.precision);
        for (const std::uint16_t sign : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
            const auto biased = [&](int e) {
                return static_cast<std::uint16_t>(sign | (one + e));
            };
            v.push_back(Bits(biased(f.maxExponent), max));
            v.push_back(Bits(biased(f.maxExponent), max | (ulp >> 1)));       // tie: infinity
            v.push_back(Bits(biased(f.maxExponent), max | ((ulp >> 1) - 1))); // below the tie
            v.push_back(Bits(biased(f.maxExponent + 1), Top));
            v.push_back(Bits(biased(0), Top | (ulp >> 1)));       // tie to even: 1
            v.push_back(Bits(biased(0), Top | ulp | (ulp >> 1))); // tie to even: up
            v.push_back(Bits(biased(0), Top | (ulp >> 1) | 1));   // above the tie
            v.push_back(Bits(biased(f.minExponent), Top));
            v.push_back(Bits(biased(f.minExponent - 1), Top | (Top >> 1))); // subnormal tie
            const int least = f.minExponent - (f.precision - 1);
            for (int e = least - 2; e <= least + 1; ++e) {
                v.push_back(Bits(biased(e), Top));
                v.push_back(Bits(biased(e), Top | (Top >> 1)));
                v.push_back(Bits(biased(e), Top | 1));
            }
            v.push_back(Bits(biased(f.minExponent - 1), ~std::uint64_t{0})); // rounds to normal
        }
    }
    return v;
}

#define EXPECT_SAME_BITS(exact, native, what)                                                      \
    EXPECT_EQ(Bits(exact), Bits(FromNative(native))) << what

std::string Describe(TExtended a, TExtended b) {
    return "a " + Bits(a) + ", b " + Bits(b);
}

// The four operations and the comparisons of one pair against the x87.
void ExpectPairLikeX87(TExtended a, TExtended b) {
    const long double na = ToNative(a), nb = ToNative(b);
    EXPECT_SAME_BITS(a + b, na + nb, "+ of " << Describe(a, b));
    EXPECT_SAME_BITS(a - b, na - nb, "- of " << Describe(a, b));
    EXPECT_SAME_BITS(a * b, na * nb, "* of " << Describe(a, b));
    EXPECT_SAME_BITS(a / b, na / nb, "/ of " << Describe(a, b));
    EXPECT_EQ(a == b, na == nb) << Describe(a, b);
    EXPECT_EQ(a < b, na < nb) << Describe(a, b);
    EXPECT_EQ(a <= b, na <= nb) << Describe(a, b);
    EXPECT_EQ(a > b, na > nb) << Describe(a, b);
    EXPECT_EQ(a >= b, na >= nb) << Describe(a, b);
}

// Narrowing, rounding to whole and negation of one value against the x87.
void ExpectValueLikeX87(TExtended a) {
    const long double na = ToNative(a);
    EXPECT_EQ(BitsOf(float(a)), BitsOf(static_cast<float>(na))) << "float of " << Bits(a);
    EXPECT_EQ(BitsOf(double(a)), BitsOf(static_cast<double>(na))) << "double of " << Bits(a);
    EXPECT_SAME_BITS(RoundToWhole(a), std::nearbyint(na), "whole of " << Bits(a));
    EXPECT_SAME_BITS(-a, -na, "negation of " << Bits(a));
}

class ExtendedLikeX87 : public testing::Test {
protected:
    void SetUp() override {
        if (!X87)
            GTEST_SKIP() << "long double is not the x87's format here";
        // A system may start programs with the x87 at 53 bits; then it is no reference.
        volatile long double one = 1, last = 0x1p-63L;
        if (one + last == one)
            GTEST_SKIP() << "the x87 runs below its full precision here";
    }
};

TEST_F(ExtendedLikeX87, HardValuesInEveryPairing) {
    const std::vector<TExtended> values = HardValues();
    for (const TExtended a : values) {
        ExpectValueLikeX87(a);
        for (const TExtended b : values)
            ExpectPairLikeX87(a, b);
    }
}

template <typename Float> std::vector<Float> HardNarrow() {
    using Limits = std::numeric_limits<Float>;
    std::vector<Float> v = {Float(0),
                            -Float(0),
                            Float(1),
                            Float(-2.5),
                            Limits::max(),
                            -Limits::max(),
                            Limits::min(),
                            Limits::denorm_min(),
                            -Limits::denorm_min(),
                            Limits::min() / 3,
                            Limits::infinity(),
                            -Limits::infinity(),
                            Limits::quiet_NaN(),
                            -Limits::quiet_NaN(),
                            Limits::signaling_NaN()};
    // A signalling NaN with a payload, which loading quietens.
    using Bits = decltype(BitsOf(Float(0)));
    Bits snan = BitsOf(Limits::infinity()) | 0x5;
    Float f;
    std::memcpy(&f, &snan, sizeof f);
    v.push_back(f);
    return v;
}

TEST_F(ExtendedLikeX87, WideningIsExactForEveryKindOfFloatAndDouble) {
    for (const float f : HardNarrow<float>())
        EXPECT_SAME_BITS(TExtended(f), static_cast<long double>(f), "float " << BitsOf(f));
    for (const double d : HardNarrow<double>())
        EXPECT_SAME_BITS(TExtended(d), static_cast<long double>(d), "double " << BitsOf(d));
    for (const int i : {0, 1, -1, 100, -2147483647 - 1, 2147483647})
        EXPECT_SAME_BITS(TExtended(i), static_cast<long double>(i), "int " << i);
}

// Random values, weighted towards the places where the operations are hard: exponents near
// each other (cancellation), near the narrower formats' limits and the extended range's ends,
// and significands whose low bits make ties for float or double.
class RandomExtended {
public:
    explicit RandomExtended(std::uint64_t seed)
        : random_(seed) {}

    TExtended Any() {
        const int exponent = Exponent();
        return Make(exponent, Significand());
    }

    // A value close to base in exponent: for cancellation and for the sticky bits of additions.
    TExtended Near(TExtended base) {
        const int spread = Pick(0, 3) == 0 ? 70 : 3;
        int exponent = (base.SignExponent() & 0x7FFF) + Pick(-spread, spread);
        if (exponent < 0 || exponent > 0x7FFE)
            exponent = Exponent();
        std::uint64_t significand = Significand();
        if (Pick(0, 3) == 0) // the same significand, or next to it
            significand = base.Significand() + static_cast<std::uint64_t>(Pick(-1, 1));
        return Make(exponent, significand);
    }

    std::mt19937_64& Engine() { return random_; }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    int Exponent() {
        constexpr int one = 16383;
        constexpr int centres[] = {one,        one + 127,  one - 126,  one - 149, one + 1023,
                                   one - 1022, one - 1074, 0,          1,         0x7FFE,
                                   one + 63,   one - 64,   one + 8191, one - 8191};
        switch (Pick(0, 2)) {
        case 0:
            return Pick(0, 0x7FFF);
        default: {
            const int e = centres[Pick(0, int(std::size(centres)) - 1)] + Pick(-3, 3);
            return std::clamp(e, 0, 0x7FFF);
        }
        }
    }

    std::uint64_t Significand() {
        std::uint64_t s = random_();
        switch (Pick(0, 5)) {
        case 0: { // a tie, or one bit off it, for float or double
            const int low = Pick(0, 1) ? 40 : 11;
            s &= ~std::uint64_t{0} << low;
            s |= std::uint64_t{1} << (low - 1);
            if (Pick(0, 1))
                s += static_cast<std::uint64_t>(Pick(-1, 1));
            break;
        }
        case 1: // few bits: exact results, ties of the extended format
            s &= ~std::uint64_t{0} << Pick(1, 63);
            break;
        default:
            break;
        }
        return s;
    }

    TExtended Make(int exponent, std::uint64_t significand) {
        const auto sign = static_cast<std::uint16_t>(Pick(0, 1) ? 0x8000 : 0);
        if (exponent == 0x7FFF) // an infinity or a NaN of either kind
            return TExtended::FromBits(sign | 0x7FFF,
                                       Pick(0, 1) ? Top : Top | (significand >> 1) | 1);
        if (exponent == 0)
            significand &= ~Top; // denormal (or zero)
        else
            significand |= Top;
        return TExtended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    std::mt19937_64 random_;
};

TEST_F(ExtendedLikeX87, SeededRandomSweep) {
    RandomExtended draw(20260626);
    for (int i = 0; i < 300000 && !HasFailure(); ++i) {
        const TExtended a = draw.Any();
        const TExtended b = i % 2 ? draw.Near(a) : draw.Any();
        ExpectValueLikeX87(a);
        ExpectPairLikeX87(a, b);
    }
}

TEST_F(ExtendedLikeX87, RandomFloatsAndDoublesWidenAndComeBack) {
    RandomExtended draw(20260627);
    for (int i = 0; i < 200000 && !HasFailure(); ++i) {
        const auto bits = draw.Engine()();
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const TExtended ef(f), ed(d);
        EXPECT_SAME_BITS(ef, static_cast<long double>(f), "float " << low);
        EXPECT_SAME_BITS(ed, static_cast<long double>(d), "double " << bits);
        // Exact both ways, so each comes back unchanged, but a NaN quietened. Through memory,
        // or the compiler drops the round trip.
        volatile long double wideF = f, wideD = d;
        EXPECT_EQ(BitsOf(float(ef)), BitsOf(static_cast<float>(wideF))) << "float " << low;
        EXPECT_EQ(BitsOf(double(ed)), BitsOf(static_cast<double>(wideD))) << "double " << bits;
    }
}

} // namespace

#include "calc/UExtended.h"

#include <bit>
#include <cstring>

namespace {

// GCC and clang both have it, WebAssembly included; pedantic mode only needs telling.
__extension__ typedef unsigned __int128 Wide;

constexpr int Bias = 16383;
constexpr std::uint16_t SignBit = 0x8000;
constexpr std::uint16_t ExponentMask = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// The x87's answer to an invalid operation ("real indefinite").
constexpr TExtended Indefinite = TExtended::FromBits(SignBit | ExponentMask, IntegerBit | QuietBit);

constexpr std::uint16_t SignOf(bool negative) {
    return negative ? SignBit : 0;
}

constexpr TExtended Zero(bool negative) {
    return TExtended::FromBits(SignOf(negative), 0);
}

constexpr TExtended Infinity(bool negative) {
    return TExtended::FromBits(SignOf(negative) | ExponentMask, IntegerBit);
}

bool Negative(TExtended x) {
    return (x.SignExponent() & SignBit) != 0;
}

int BiasedExponent(TExtended x) {
    return x.SignExponent() & ExponentMask;
}

bool IsZero(TExtended x) {
    return BiasedExponent(x) == 0 && x.Significand() == 0;
}

bool IsInfinity(TExtended x) {
    return BiasedExponent(x) == ExponentMask && x.Significand() == IntegerBit;
}

int LeadingZeros(Wide m) {
    const auto high = static_cast<std::uint64_t>(m >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

// m shifted right by drop bits (drop >= 1), rounded to nearest with ties to even; sticky says
// that the exact value has more below m's last bit.
Wide ShiftRounded(Wide m, int drop, bool sticky) {
    if (drop > 128)
        return 0; // below half of the last kept bit
    if (drop == 128) {
        const bool half = (m >> 127) != 0;
        const bool rest = (m << 1) != 0 || sticky;
        return half && rest ? 1 : 0;
    }
    const auto shift = static_cast<unsigned>(drop);
    Wide kept = m >> shift;
    const bool half = ((m >> (shift - 1)) & 1) != 0;
    const bool rest = (m & ((Wide{1} << (shift - 1)) - 1)) != 0 || sticky;
    if (half && (rest || (kept & 1) != 0))
        ++kept;
    return kept;
}

// The finite value (m + f) * 2^exponent, where 0 <= f < 1 and f > 0 exactly when sticky is set,
// rounded to the extended format. m is not 0; when sticky is set, m must have at least 65
// significant bits, so that f stays below the rounding bit.
TExtended Round(bool negative, int exponent, Wide m, bool sticky) {
    const int shift = LeadingZeros(m);
    m <<= static_cast<unsigned>(shift);
    exponent -= shift;
    // Now m's top bit is bit 127, worth 2^(exponent + 127).
    int biased = exponent + 127 + Bias;
    if (biased >= 1) {
        Wide r = ShiftRounded(m, 64, sticky);
        if ((r >> 64) != 0) {
            r >>= 1;
            ++biased;
        }
        if (biased >= ExponentMask)
            return Infinity(negative);
        return TExtended::FromBits(SignOf(negative) | static_cast<std::uint16_t>(biased),
                                   static_cast<std::uint64_t>(r));
    }
    // Gradual underflow: the last bit of a denormal is worth 2^(1 - Bias - 63).
    const Wide r = ShiftRounded(m, 65 - biased, sticky);
    const std::uint16_t field = (r >> 63) != 0 ? 1 : 0; // rounded up to the least normal
    return TExtended::FromBits(SignOf(negative) | field, static_cast<std::uint64_t>(r));
}

// A finite nonzero value as significand * 2^exponent, with the significand's top bit set.
struct TUnpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

TUnpacked Unpack(TExtended x) {
    std::uint64_t significand = x.Significand();
    const int biased = BiasedExponent(x);
    int exponent = (biased == 0 ? 1 : biased) - Bias - 63;
    const int shift = std::countl_zero(significand);
    significand <<= static_cast<unsigned>(shift);
    exponent -= shift;
    return {Negative(x), exponent, significand};
}

TExtended Quieted(TExtended x) {
    return TExtended::FromBits(x.SignExponent(), x.Significand() | QuietBit);
}

// The x87's rule when an operand is a NaN: a quiet NaN before a signalling one, else the one
// with the larger significand, and between equal significands the positive one; the result is
// quiet.
TExtended PassNaN(TExtended a, TExtended b) {
    if (!a.IsNaN())
        return Quieted(b);
    if (!b.IsNaN())
        return Quieted(a);
    const bool quietA = (a.Significand() & QuietBit) != 0;
    const bool quietB = (b.Significand() & QuietBit) != 0;
    if (quietA != quietB)
        return quietA ? a : b;
    if (a.Significand() != b.Significand())
        return Quieted(b.Significand() > a.Significand() ? b : a);
    return Quieted(Negative(a) ? b : a);
}

// |a| < |b| for values that are not NaNs: the fields order them, denormals and infinity
// included.
bool MagnitudeBelow(TExtended a, TExtended b) {
    const int ea = BiasedExponent(a), eb = BiasedExponent(b);
    return ea != eb ? ea < eb : a.Significand() < b.Significand();
}

TExtended AddFinite(TExtended a, TExtended b) {
    if (IsZero(a) && IsZero(b))
        return Zero(Negative(a) && Negative(b));
    if (IsZero(b))
        return a;
    if (IsZero(a))
        return b;
    if (MagnitudeBelow(a, b)) {
        const TExtended t = a;
        a = b;
        b = t;
    }
    const TUnpacked big = Unpack(a), small = Unpack(b);
    // The larger significand sits at bits 125..62, leaving room for a carry and for the smaller
    // one's bits; whatever falls off below bit 0 only matters as sticky.
    const Wide bigM = Wide{big.significand} << 62;
    const int distance = big.exponent - small.exponent;
    Wide smallM = 0;
    bool sticky = false;
    if (distance <= 62) {
        smallM = Wide{small.significand} << static_cast<unsigned>(62 - distance);
    } else if (distance - 62 < 64) {
        const auto shift = static_cast<unsigned>(distance - 62);
        smallM = small.significand >> shift;
        sticky = (small.significand & ((std::uint64_t{1} << shift) - 1)) != 0;
    } else {
        sticky = true;
    }
    const int exponent = big.exponent - 62;
    if (big.negative == small.negative)
        return Round(big.negative, exponent, bigM + smallM, sticky);
    // With a sticky fraction f taken away, the whole part is one less and 1 - f is again a
    // fraction strictly between 0 and 1. The difference then still has at least 124 bits.
    const Wide difference = bigM - smallM - (sticky ? 1 : 0);
    if (difference == 0)
        return Zero(false); // x - x is +0 when rounding to nearest
    return Round(big.negative, exponent, difference, sticky);
}

// Floating-point bits of a narrower IEEE format, rounded from x: Precision counts the hidden bit.
template <int Precision, int ExponentBits> std::uint64_t Narrow(TExtended x) {
    constexpr int FractionBits = Precision - 1;
    constexpr int TargetBias = (1 << (ExponentBits - 1)) - 1;
    constexpr std::uint64_t ExponentField = (std::uint64_t{1} << ExponentBits) - 1;
    constexpr std::uint64_t InfinityBits = ExponentField << FractionBits;
    const std::uint64_t sign = Negative(x) ? std::uint64_t{1} << (FractionBits + ExponentBits) : 0;
    if (x.IsNaN()) {
        // The top of the payload, made quiet.
        const std::uint64_t fraction = (x.Significand() & ~IntegerBit) >> (63 - FractionBits);
        return sign | InfinityBits | fraction | (std::uint64_t{1} << (FractionBits - 1));
    }
    if (IsInfinity(x))
        return sign | InfinityBits;
    if (IsZero(x))
        return sign;
    const TUnpacked u = Unpack(x);
    const int top = u.exponent + 63; // the exponent of the top bit
    if (top > TargetBias)
        return sign | InfinityBits;
    constexpr int MinExponent = 1 - TargetBias;
    if (top >= MinExponent) {
        const auto r =
            static_cast<std::uint64_t>(ShiftRounded(u.significand, 64 - Precision, false));
        // The hidden bit adds one to the exponent field, and a carry out of the significand one
        // more, up to the infinity's field.
        return sign + (static_cast<std::uint64_t>(top + TargetBias - 1) << FractionBits) + r;
    }
    // Subnormal: the last bit is worth 2^(MinExponent - FractionBits). A carry into the hidden
    // bit's place gives the least normal number's bits.
    return sign | static_cast<std::uint64_t>(
                      ShiftRounded(u.significand, 64 - Precision + (MinExponent - top), false));
}

template <int Precision, int ExponentBits> TExtended Widen(std::uint64_t bits) {
    constexpr int FractionBits = Precision - 1;
    constexpr int TargetBias = (1 << (ExponentBits - 1)) - 1;
    constexpr std::uint64_t ExponentField = (std::uint64_t{1} << ExponentBits) - 1;
    const bool negative = ((bits >> (FractionBits + ExponentBits)) & 1) != 0;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << FractionBits) - 1);
    const std::uint64_t field = (bits >> FractionBits) & ExponentField;
    if (field == ExponentField) {
        if (fraction == 0)
            return Infinity(negative);
        // Loading a signalling NaN quietens it.
        return TExtended::FromBits(SignOf(negative) | ExponentMask,
                                   IntegerBit | QuietBit | (fraction << (64 - Precision)));
    }
    if (field == 0) {
        if (fraction == 0)
            return Zero(negative);
        return Round(negative, 1 - TargetBias - FractionBits, fraction, false);
    }
    const auto biased = static_cast<std::uint16_t>(static_cast<int>(field) - TargetBias + Bias);
    return TExtended::FromBits(SignOf(negative) | biased,
                               (fraction | (std::uint64_t{1} << FractionBits)) << (64 - Precision));
}

} // namespace

TExtended::TExtended(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    *this = Widen<24, 8>(bits);
}

TExtended::TExtended(double value) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    *this = Widen<53, 11>(bits);
}

TExtended::TExtended(int value) {
    if (value != 0) {
        const bool negative = value < 0;
        // Through 64 bits, so that the least int has a magnitude too.
        const std::int64_t wide = value;
        const auto magnitude = static_cast<std::uint64_t>(negative ? -wide : wide);
        const int shift = std::countl_zero(magnitude);
        significand_ = magnitude << static_cast<unsigned>(shift);
        signExponent_ = SignOf(negative) | static_cast<std::uint16_t>(Bias + 63 - shift);
    }
}

TExtended::operator float() const {
    const auto bits = static_cast<std::uint32_t>(Narrow<24, 8>(*this));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TExtended::operator double() const {
    const std::uint64_t bits = Narrow<53, 11>(*this);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool TExtended::IsNaN() const {
    return (signExponent_ & ExponentMask) == ExponentMask && significand_ != IntegerBit;
}

TExtended operator+(TExtended a, TExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return PassNaN(a, b);
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsInfinity(a) && IsInfinity(b) && Negative(a) != Negative(b))
            return Indefinite;
        return IsInfinity(a) ? a : b;
    }
    return AddFinite(a, b);
}

TExtended operator-(TExtended a, TExtended b) {
    // A NaN passes through a subtraction with its own sign.
    if (a.IsNaN() || b.IsNaN())
        return PassNaN(a, b);
    return a + -b;
}

TExtended operator*(TExtended a, TExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return PassNaN(a, b);
    const bool negative = Negative(a) != Negative(b);
    if (IsInfinity(a) || IsInfinity(b))
        return IsZero(a) || IsZero(b) ? Indefinite : Infinity(negative);
    if (IsZero(a) || IsZero(b))
        return Zero(negative);
    const TUnpacked ua = Unpack(a), ub = Unpack(b);
    return Round(negative, ua.exponent + ub.exponent, Wide{ua.significand} * ub.significand, false);
}

TExtended operator/(TExtended a, TExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return PassNaN(a, b);
    const bool negative = Negative(a) != Negative(b);
    if (IsInfinity(a))
        return IsInfinity(b) ? Indefinite : Infinity(negative);
    if (IsInfinity(b))
        return Zero(negative);
    if (IsZero(b))
        return IsZero(a) ? Indefinite : Infinity(negative);
    if (IsZero(a))
        return Zero(negative);
    const TUnpacked ua = Unpack(a), ub = Unpack(b);
    // 2^64 * a / b lies in (2^63, 2^65); two more quotient bits give at least 66, enough to
    // round with the remainder as sticky.
    // One wide division; the two further bits come from comparisons.
    const Wide divisor = ub.significand;
    const Wide numerator = Wide{ua.significand} << 64;
    const Wide quotient = numerator / divisor;
    Wide remainder = (numerator - quotient * divisor) << 2;
    Wide more = 0;
    if (remainder >= divisor << 1) {
        remainder -= divisor << 1;
        more = 2;
    }
    if (remainder >= divisor) {
        remainder -= divisor;
        more += 1;
    }
    return Round(negative, ua.exponent - ub.exponent - 66, quotient << 2 | more, remainder != 0);
}

bool operator==(TExtended a, TExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return false;
    if (IsZero(a) && IsZero(b))
        return true;
    return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
}

bool operator<(TExtended a, TExtended b) {
    if (a.IsNaN() || b.IsNaN() || (IsZero(a) && IsZero(b)))
        return false;
    if (Negative(a) != Negative(b))
        return Negative(a);
    return Negative(a) ? MagnitudeBelow(b, a) : MagnitudeBelow(a, b);
}

bool operator<=(TExtended a, TExtended b) {
    return a < b || a == b;
}

TExtended RoundToWhole(TExtended x) {
    if (x.IsNaN())
        return Quieted(x);
    if (IsInfinity(x) || IsZero(x))
        return x;
    const TUnpacked u = Unpack(x);
    if (u.exponent >= 0)
        return x; // already whole
    if (u.exponent < -64)
        return Zero(u.negative); // below one half
    const Wide whole = ShiftRounded(u.significand, -u.exponent, false);
    if (whole == 0)
        return Zero(u.negative);
    return Round(u.negative, 0, whole, false);
}

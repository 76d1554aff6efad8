// Runs every routine over the property tests' inputs and a seeded random sweep, and prints a hash
// of the results' bits with counts, one line per routine and set of inputs. Built natively and for
// WebAssembly, the two outputs must be the same line for line (tests/web/compare-routines.sh).
// Where long double is the x87's format, each result is also checked against the same steps in
// long double, and the differences are counted.
//
//   RoutineSweep [seed [count [--dump]]]
//
// count is the number of random cases per routine (default 1000000); --dump prints every result
// instead of the hashes, to find the first case where two builds part, and for the exact-rational
// reference (tests/calc/exact-reference.py), one line each:
//
//   MixTwo sweep 17 Alcohol 4f000000 3f800000 42480000 42200000 = 42340000
//
// the tally's name, the result's number in it, which result of the routine it is (DilutionWater:
// Water; MixTwo: Alcohol, Volume; AlcoholmeterCorrection: Koef, Corrected; SoluteMass: Mass;
// RoundToHundredths: the value it rounds, the correction's Koef or Corrected, or X from a sweep
// of its own), the routine's arguments in order and its result, each as the hex bits of its
// float or double.

#include "FieldValues.h"

#include "calc/SoluteMass.h"
#include "calc/UExtendedSteps.h"
#include "calc/URakiaMain.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool dump = false;

// FNV-1a over the results' bytes, with counts of the kinds of result and of the differences from
// the x87's long double.
class Tally {
public:
    explicit Tally(std::string name)
        : name_(std::move(name)) {}

    template <typename Float, typename... Arguments>
    void Add(Float result, Float reference, const char* output, Arguments... arguments) {
        const std::uint64_t bits = BitsOf(result);
        if (dump) {
            std::printf("%s %" PRIu64 " %s", name_.c_str(), cases_, output);
            (PrintBits(arguments), ...);
            std::printf(" = %0*" PRIx64 "\n", int(2 * sizeof(Float)), bits);
        }
        for (std::size_t i = 0; i < sizeof(Float); ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3;
        }
        if (std::isnan(result))
            ++nans_;
        else if (std::isinf(result))
            ++infinities_;
        else if (result == 0)
            ++zeros_;
        else if (std::fpclassify(result) == FP_SUBNORMAL)
            ++subnormals_;
        if (ExtendedSteps::NativeIsX87 && bits != BitsOf(reference)) {
            if (differences_ < 5)
                std::fprintf(stderr,
                             "%s case %" PRIu64 ": %0*" PRIx64 ", the x87 gives %0*" PRIx64 "\n",
                             name_.c_str(), cases_, int(2 * sizeof(Float)), bits,
                             int(2 * sizeof(Float)), std::uint64_t{BitsOf(reference)});
            ++differences_;
        }
        ++cases_;
    }

    std::uint64_t Differences() const { return differences_; }

    void Print() const {
        if (dump)
            return;
        std::printf("%-34s results %8" PRIu64 "  hash %016" PRIx64 "  NaN %7" PRIu64
                    "  infinite %7" PRIu64 "  zero %7" PRIu64 "  subnormal %6" PRIu64 "\n",
                    name_.c_str(), cases_, hash_, nans_, infinities_, zeros_, subnormals_);
    }

private:
    template <typename Float> static void PrintBits(Float x) {
        std::printf(" %0*" PRIx64, int(2 * sizeof(Float)), std::uint64_t{BitsOf(x)});
    }

    std::string name_;
    std::uint64_t hash_ = 0xCBF29CE484222325;
    std::uint64_t cases_ = 0, nans_ = 0, infinities_ = 0, zeros_ = 0, subnormals_ = 0;
    std::uint64_t differences_ = 0;
};

using ExtendedSteps::NativeIsX87;
// The reference is worked out only where it is one; elsewhere it is the result itself.
using Reference = long double;

void Dilution(Tally& tally, float strength, float volume, float target) {
    const float r = DilutionWater(strength, volume, target);
    tally.Add(r,
              NativeIsX87 ? ExtendedSteps::DilutionWater<Reference>(strength, volume, target) : r,
              "Water", strength, volume, target);
}

void Mix(Tally& tally, float volume1, float volume2, float strength1, float strength2) {
    const TMixResult r = MixTwo(volume1, volume2, strength1, strength2);
    const TMixResult x =
        NativeIsX87 ? ExtendedSteps::MixTwo<Reference>(volume1, volume2, strength1, strength2) : r;
    tally.Add(r.Alcohol, x.Alcohol, "Alcohol", volume1, volume2, strength1, strength2);
    tally.Add(r.Volume, x.Volume, "Volume", volume1, volume2, strength1, strength2);
}

// of names the value rounded, for the dump.
void Hundredths(Tally& tally, float value, const char* of) {
    const double r = RoundToHundredths(value);
    tally.Add(r, NativeIsX87 ? ExtendedSteps::RoundToHundredths<Reference>(value) : r, of, value);
}

// The correction and, as the window does, both of its results rounded to hundredths.
void Correction(Tally& tally, Tally& hundredths, float reading, float temperature) {
    const TCorrectionResult r = AlcoholmeterCorrection(reading, temperature);
    const TCorrectionResult x =
        NativeIsX87 ? ExtendedSteps::AlcoholmeterCorrection<Reference>(reading, temperature) : r;
    tally.Add(r.Koef, x.Koef, "Koef", reading, temperature);
    tally.Add(r.Corrected, x.Corrected, "Corrected", reading, temperature);
    Hundredths(hundredths, r.Koef, "Koef");
    Hundredths(hundredths, r.Corrected, "Corrected");
}

void Solute(Tally& tally, double water, double percent) {
    const double r = SoluteMass(water, percent);
    tally.Add(r, NativeIsX87 ? ExtendedSteps::SoluteMass<Reference>(water, percent) : r, "Mass",
              water, percent);
}

// An argument for the random sweep: a field value of the range, any bits at all, a value typed
// with two decimals, a whole number or half of one, or a neighbour of one of these.
class SweepValues {
public:
    explicit SweepValues(std::uint32_t seed)
        : draw_(seed) {}

    double Double(const TFieldRange& range) {
        switch (draw_.Int(0, 9)) {
        case 0:
        case 1:
        case 2:
            return draw_.Positive(range);
        case 3:
            return draw_.Within(range);
        case 4:
            return draw_.AnyDouble();
        case 5:
            return draw_.AnyFloat();
        case 6:
            return Typed(range) / 100;
        case 7:
            return Typed(range) / 2;
        default: {
            const double v = Double(range);
            const double toward = draw_.Int(0, 1) ? HUGE_VAL : -HUGE_VAL;
            return std::nextafter(v, toward);
        }
        }
    }

    float Float(const TFieldRange& range) {
        const auto v = static_cast<float>(Double(range));
        if (draw_.Int(0, 3) == 0)
            return std::nextafter(v, draw_.Int(0, 1) ? HUGE_VALF : -HUGE_VALF);
        return v;
    }

private:
    // A whole number of the range's hundredths or halves, as typed into a field.
    double Typed(const TFieldRange& range) {
        const double top = std::fmin(std::fabs(range.Max), 1e6);
        return static_cast<double>(draw_.Integer(0, static_cast<std::int64_t>(top * 100)));
    }

    FieldValues draw_;
};

} // namespace

int main(int argc, char** argv) {
    const auto seed = static_cast<std::uint32_t>(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1);
    const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000000;
    dump = argc > 3 && std::strcmp(argv[3], "--dump") == 0;
    if (count < 0) {
        std::fprintf(stderr, "usage: %s [seed [count [--dump]]]\n", argv[0]);
        return 2;
    }
    if (!dump)
        std::printf("seed %" PRIu32 ", %ld random cases per routine, after the property tests' "
                    "%d per test\n",
                    seed, count, PropertyDraws::Count);

    Tally tallies[] = {
        Tally("DilutionWater property"),
        Tally("MixTwo property"),
        Tally("AlcoholmeterCorrection property"),
        Tally("RoundToHundredths property"),
        Tally("SoluteMass property"),
        Tally("DilutionWater sweep"),
        Tally("MixTwo sweep"),
        Tally("AlcoholmeterCorrection sweep"),
        Tally("RoundToHundredths sweep"),
        Tally("SoluteMass sweep"),
    };
    auto& [dilutionP, mixP, correctionP, hundredthsP, soluteP, dilutionS, mixS, correctionS,
           hundredthsS, soluteS] = tallies;

    // The property tests' inputs, as they draw them, and the calls they make.
    {
        FieldValues draw(PropertyDraws::DilutionSeed);
        for (int i = 0; i < PropertyDraws::Count; ++i) {
            const auto d = PropertyDraws::Dilution(draw);
            Dilution(dilutionP, d.strength, d.volume, d.target);
        }
    }
    {
        FieldValues draw(PropertyDraws::MixSeed);
        for (int i = 0; i < PropertyDraws::Count; ++i) {
            const auto m = PropertyDraws::Mix(draw);
            Mix(mixP, m.volume1, m.volume2, m.strength1, m.strength2);
            Mix(mixP, m.volume2, m.volume1, m.strength2, m.strength1);
        }
    }
    {
        FieldValues draw(PropertyDraws::CorrectionSeed);
        for (int i = 0; i < PropertyDraws::Count; ++i) {
            const auto c = PropertyDraws::Correction(draw);
            Correction(correctionP, hundredthsP, c.reading, c.temperature);
        }
        FieldValues any(PropertyDraws::AnyCorrectionSeed);
        for (int i = 0; i < PropertyDraws::Count; ++i) {
            const auto c = PropertyDraws::AnyCorrection(any);
            Correction(correctionP, hundredthsP, c.reading, c.temperature);
        }
    }
    {
        FieldValues draw(PropertyDraws::SoluteSeed);
        for (int i = 0; i < PropertyDraws::Count; ++i) {
            const auto s = PropertyDraws::Solute(draw);
            Solute(soluteP, s.water, s.percent);
        }
    }

    // The random sweep: each routine from a seed of its own, derived from the one given.
    {
        SweepValues v(seed * 5 + 0);
        for (long i = 0; i < count; ++i) {
            const float strength = v.Float(FieldRange::Strength);
            const float volume = v.Float(FieldRange::Volume);
            const float target = v.Float(FieldRange::Strength);
            Dilution(dilutionS, strength, volume, target);
        }
    }
    {
        SweepValues v(seed * 5 + 1);
        for (long i = 0; i < count; ++i) {
            const float volume1 = v.Float(FieldRange::Volume);
            const float volume2 = v.Float(FieldRange::Volume);
            const float strength1 = v.Float(FieldRange::Strength);
            const float strength2 = v.Float(FieldRange::Strength);
            Mix(mixS, volume1, volume2, strength1, strength2);
        }
    }
    {
        SweepValues v(seed * 5 + 2);
        for (long i = 0; i < count; ++i) {
            const float reading = v.Float(FieldRange::Strength);
            const float temperature = v.Float(FieldRange::Temperature);
            Correction(correctionS, hundredthsS, reading, temperature);
        }
    }
    {
        // Besides the correction's results above: any value near a hundredth or half of one.
        SweepValues v(seed * 5 + 3);
        for (long i = 0; i < count; ++i)
            Hundredths(hundredthsS, v.Float(FieldRange::Coefficient), "X");
    }
    {
        SweepValues v(seed * 5 + 4);
        for (long i = 0; i < count; ++i) {
            const double water = v.Double(FieldRange::Water);
            const double percent = v.Double(FieldRange::Strength);
            Solute(soluteS, water, percent);
        }
    }

    std::uint64_t differences = 0;
    for (const Tally& t : tallies) {
        t.Print();
        differences += t.Differences();
    }
    if (NativeIsX87) {
        // On stderr: a build without the x87 has nothing to say here, and stdout must match.
        std::fflush(stdout);
        std::fprintf(stderr, "against the x87's long double: %" PRIu64 " differences\n",
                     differences);
        return differences == 0 ? 0 : 1;
    }
    return 0;
}

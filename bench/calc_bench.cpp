// Times the calculation routines and checks that they allocate nothing: every operator new of
// this program is counted, and a routine whose timed loop allocates fails the run.
#include "calc/SoluteMass.h"
#include "calc/UExtendedSteps.h"
#include "calc/URakiaMain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Grows with each call that reaches one of the operator new replacements below, including those
// from the benchmark library and the start-up code, and is never reset. Its absolute value
// therefore says little; readers take the difference between two loads.
std::atomic<long> allocations{0};
// Stays set once any Measure call has seen an allocation, so a later clean benchmark cannot hide
// an earlier failure from main.
bool anyAllocated = false;

void* Allocate(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, but operator new must not, so a request for 0 bytes
    // becomes 1 and null here can only mean failure.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignment = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: 20 bytes at
    // alignment 16 give (20 + 15) / 16 = 2 blocks, so 32. A size of 0 stays 0 and is replaced by
    // one whole alignment unit below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment))
        return p;
    throw std::bad_alloc();
}

// Runs the timed loop of one routine and reports how many allocations it made.
template <typename Body> void Measure(benchmark::State& state, Body body) {
    const long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        body();
    // Read before the counter is stored in the state, because that insertion into a map allocates
    // too and would be charged to the routine.
    const long made = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs"] = static_cast<double>(made);
    if (made != 0) {
        anyAllocated = true;
        state.SkipWithError("the routine allocated memory");
    }
}

// Each routine as the program runs it, in TExtended, and its same steps in long double, the
// x87's 80-bit format on x86-64, which the routines used before: what exactness costs.
using ExtendedSteps::AlcoholmeterCorrection;
using ExtendedSteps::DilutionWater;
using ExtendedSteps::MixTwo;
using ExtendedSteps::RoundToHundredths;
using ExtendedSteps::SoluteMass;

// Routine is a function pointer, so one body times both variants under the same conditions.
// DoNotOptimize on the inputs makes the compiler treat them as changed in each pass, so the call
// can't be folded to a constant or moved out of the loop; on the result it keeps the call from
// being dropped as unused.
template <typename Routine> void BM_DilutionWater(benchmark::State& state, Routine routine) {
    float strength = 60, volume = 10, target = 40;
    Measure(state, [&] {
        benchmark::DoNotOptimize(strength);
        benchmark::DoNotOptimize(volume);
        benchmark::DoNotOptimize(target);
        float water = routine(strength, volume, target);
        benchmark::DoNotOptimize(water);
    });
}
// The leading :: picks the global routine; the unqualified name in the next line finds the
// ExtendedSteps template through the using-declarations above.
BENCHMARK_CAPTURE(BM_DilutionWater, routine, &::DilutionWater);
BENCHMARK_CAPTURE(BM_DilutionWater, long_double, &DilutionWater<long double>);

template <typename Routine> void BM_MixTwo(benchmark::State& state, Routine routine) {
    float volume1 = 10, volume2 = 5, strength1 = 60, strength2 = 45;
    Measure(state, [&] {
        benchmark::DoNotOptimize(volume1);
        benchmark::DoNotOptimize(volume2);
        benchmark::DoNotOptimize(strength1);
        benchmark::DoNotOptimize(strength2);
        TMixResult blend = routine(volume1, volume2, strength1, strength2);
        benchmark::DoNotOptimize(blend);
    });
}
BENCHMARK_CAPTURE(BM_MixTwo, routine, &::MixTwo);
BENCHMARK_CAPTURE(BM_MixTwo, long_double, &MixTwo<long double>);

// Below, inside and above the table's temperatures: the clamped rows take other branches.
template <typename Routine>
void BM_AlcoholmeterCorrection(benchmark::State& state, Routine routine) {
    // The temperature comes from the Arg values at the registration, each of which makes a
    // benchmark of its own.
    float strength = 52.4f, temperature = static_cast<float>(state.range(0));
    Measure(state, [&] {
        benchmark::DoNotOptimize(strength);
        benchmark::DoNotOptimize(temperature);
        TCorrectionResult result = routine(strength, temperature);
        benchmark::DoNotOptimize(result);
    });
}
BENCHMARK_CAPTURE(BM_AlcoholmeterCorrection, routine, &::AlcoholmeterCorrection)
    ->Arg(5)
    ->Arg(17)
    ->Arg(32)
    ->Arg(50);
BENCHMARK_CAPTURE(BM_AlcoholmeterCorrection, long_double, &AlcoholmeterCorrection<long double>)
    ->Arg(5)
    ->Arg(17)
    ->Arg(32)
    ->Arg(50);

template <typename Routine> void BM_RoundToHundredths(benchmark::State& state, Routine routine) {
    float value = 40.060001f;
    Measure(state, [&] {
        benchmark::DoNotOptimize(value);
        double rounded = routine(value);
        benchmark::DoNotOptimize(rounded);
    });
}
BENCHMARK_CAPTURE(BM_RoundToHundredths, routine, &::RoundToHundredths);
BENCHMARK_CAPTURE(BM_RoundToHundredths, long_double, &RoundToHundredths<long double>);

template <typename Routine> void BM_SoluteMass(benchmark::State& state, Routine routine) {
    double water = 20, percent = 22;
    Measure(state, [&] {
        benchmark::DoNotOptimize(water);
        benchmark::DoNotOptimize(percent);
        double mass = routine(water, percent);
        benchmark::DoNotOptimize(mass);
    });
}
BENCHMARK_CAPTURE(BM_SoluteMass, routine, &::SoluteMass);
BENCHMARK_CAPTURE(BM_SoluteMass, long_double, &SoluteMass<long double>);

} // namespace

// The replacements must stand outside the unnamed namespace: only global ones take over allocation
// for the whole program, libraries linked into it included.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// An exception leaving a noexcept function would end the program, so failure is turned into the
// null pointer that nothrow callers test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Every delete form can use free, since both malloc and aligned_alloc hand out blocks that it
// accepts; the size and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    // A count of zero proves nothing unless the counting itself works.
    const long before = allocations.load();
    // The volatile write keeps the compiler from removing the new/delete pair, which it may
    // otherwise do even with a replaced operator new.
    delete new volatile int(0);
    if (allocations.load() != before + 1) {
        std::fprintf(stderr, "FAILED: operator new is not counted\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken the library's own options out of argv, so whatever is left
    // besides the program name is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // SkipWithError only marks the benchmark in the report; this turns it into a failing exit
    // status that a script can test.
    if (anyAllocated) {
        std::fprintf(stderr, "FAILED: a calculation routine allocated memory\n");
        return 1;
    }
    return 0;
}

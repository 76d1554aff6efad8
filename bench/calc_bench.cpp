// Times the calculation routines and checks that they allocate nothing: every operator new of
// this program is counted, and a routine whose timed loop allocates fails the run.
#include "calc/SoluteMass.h"
#include "calc/URakiaMain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
bool anyAllocated = false;

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignment = static_cast<std::size_t>(align);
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
    const long made = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs"] = static_cast<double>(made);
    if (made != 0) {
        anyAllocated = true;
        state.SkipWithError("the routine allocated memory");
    }
}

void BM_DilutionWater(benchmark::State& state) {
    float strength = 60, volume = 10, target = 40;
    Measure(state, [&] {
        benchmark::DoNotOptimize(strength);
        benchmark::DoNotOptimize(volume);
        benchmark::DoNotOptimize(target);
        float water = DilutionWater(strength, volume, target);
        benchmark::DoNotOptimize(water);
    });
}
BENCHMARK(BM_DilutionWater);

void BM_MixTwo(benchmark::State& state) {
    float volume1 = 10, volume2 = 5, strength1 = 60, strength2 = 45;
    Measure(state, [&] {
        benchmark::DoNotOptimize(volume1);
        benchmark::DoNotOptimize(volume2);
        benchmark::DoNotOptimize(strength1);
        benchmark::DoNotOptimize(strength2);
        TMixResult blend = MixTwo(volume1, volume2, strength1, strength2);
        benchmark::DoNotOptimize(blend);
    });
}
BENCHMARK(BM_MixTwo);

// Below, inside and above the table's temperatures: the clamped rows take other branches.
void BM_AlcoholmeterCorrection(benchmark::State& state) {
    float strength = 52.4f, temperature = static_cast<float>(state.range(0));
    Measure(state, [&] {
        benchmark::DoNotOptimize(strength);
        benchmark::DoNotOptimize(temperature);
        TCorrectionResult result = AlcoholmeterCorrection(strength, temperature);
        benchmark::DoNotOptimize(result);
    });
}
BENCHMARK(BM_AlcoholmeterCorrection)->Arg(5)->Arg(17)->Arg(32)->Arg(50);

void BM_RoundToHundredths(benchmark::State& state) {
    float value = 40.060001f;
    Measure(state, [&] {
        benchmark::DoNotOptimize(value);
        double rounded = RoundToHundredths(value);
        benchmark::DoNotOptimize(rounded);
    });
}
BENCHMARK(BM_RoundToHundredths);

void BM_SoluteMass(benchmark::State& state) {
    double water = 20, percent = 22;
    Measure(state, [&] {
        benchmark::DoNotOptimize(water);
        benchmark::DoNotOptimize(percent);
        double mass = SoluteMass(water, percent);
        benchmark::DoNotOptimize(mass);
    });
}
BENCHMARK(BM_SoluteMass);

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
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
    delete new volatile int(0);
    if (allocations.load() != before + 1) {
        std::fprintf(stderr, "FAILED: operator new is not counted\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (anyAllocated) {
        std::fprintf(stderr, "FAILED: a calculation routine allocated memory\n");
        return 1;
    }
    return 0;
}

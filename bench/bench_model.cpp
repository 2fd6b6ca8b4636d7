// Speed of the rules alone: one generation of the whole world on a
// population that has settled in, through the sweep every front end shares
// and through the reference that runs NEU cell by cell.
#include <benchmark/benchmark.h>

#include "dezezorizari.h"
#include "generation.h"

namespace {

using namespace dezezorizari;

template <void (*Generation)(RAUM&, RAUM&, Zufallsquelle&)>
void generationen(benchmark::State& state) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    B = {};
    ZUFALL(A, q);
    for (int g = 0; g < 100; ++g) {
        Generation(A, B, q);
        A = B;
    }
    for (auto _ : state) {
        Generation(A, B, q);
        A = B;
        benchmark::DoNotOptimize(A);
    }
    RINGE_ABBAUEN();
}

void BM_Generation(benchmark::State& state) {
    generationen<GENERATION>(state);
}
BENCHMARK(BM_Generation);

void BM_GenerationReferenz(benchmark::State& state) {
    generationen<GENERATION_REFERENZ>(state);
}
BENCHMARK(BM_GenerationReferenz);

// A generation where nothing looks at the world: the world stays in the
// planes from one generation to the next, from the same settled population.
void BM_GenerationInEbenen(benchmark::State& state) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    B = {};
    ZUFALL(A, q);
    for (int g = 0; g < 100; ++g) {
        GENERATION(A, B, q);
        A = B;
    }
    EBENEN_BETRETEN(A);
    for (auto _ : state) {
        EBENEN_GENERATION(q);
        benchmark::DoNotOptimize(EBENEN_KULTUREN());
    }
    RINGE_ABBAUEN();
}
BENCHMARK(BM_GenerationInEbenen);

// The plan alone, without the draws and the stores.
void BM_Planen(benchmark::State& state) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    ZUFALL(A, q);
    for (int g = 0; g < 100; ++g) {
        GENERATION(A, B, q);
        A = B;
    }
    for (auto _ : state) benchmark::DoNotOptimize(schnell::PLANEN(A));
    RINGE_ABBAUEN();
}
BENCHMARK(BM_Planen);

} // namespace

BENCHMARK_MAIN();

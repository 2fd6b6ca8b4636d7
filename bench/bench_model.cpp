// Speed of the rules alone: one generation of the whole world on a
// population that has settled in, through the sweep every front end shares,
// through the reference that runs NEU cell by cell, and kept in the planes
// between generations, where nothing looks at the world (with the cultures
// alive, as a summary needs them, or with the census).
#include <benchmark/benchmark.h>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"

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
template <bool GEZAEHLT> void inEbenen(benchmark::State& state) {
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
        if constexpr (GEZAEHLT)
            benchmark::DoNotOptimize(EBENEN_GEZAEHLT());
        else
            benchmark::DoNotOptimize(EBENEN_KULTUREN());
    }
    if (!EBENEN_GEPLANT()) state.SkipWithError("the world left the planes");
    RINGE_ABBAUEN();
}

void BM_GenerationInEbenen(benchmark::State& state) {
    inEbenen<false>(state);
}
BENCHMARK(BM_GenerationInEbenen);

void BM_GenerationInEbenenGezaehlt(benchmark::State& state) {
    inEbenen<true>(state);
}
BENCHMARK(BM_GenerationInEbenenGezaehlt);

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

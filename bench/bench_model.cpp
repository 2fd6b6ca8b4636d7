// Speed of the rules alone: one generation of the whole world on a
// population that has settled in, through the sweep every front end shares,
// through the reference that runs NEU cell by cell, and kept in the planes
// between generations, where nothing looks at the world (with the cultures
// alive, as a summary needs them, or with the census); the sweep and the
// planes also by rules other than the defaults, every parameter changed,
// which takes the paths a constant cannot.
#include <benchmark/benchmark.h>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"

namespace {

using namespace dezezorizari;

// Long-lived, with young males that survive less often, a crowded start of
// five cultures, and no foreign male that kills the young.
const Parameter ANDERE = [] {
    Parameter p;
    p.maxAlter = 12;
    p.maennchenZug = 20;
    p.start = {1, 1, 2};
    p.kulturen = 5;
    p.fremdeMaennchen = false;
    return p;
}();

template <void (*Generation)(RAUM&, RAUM&, Zufallsquelle&, const Parameter&)>
void generationen(benchmark::State& state, const Parameter& p) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    B = {};
    ZUFALL(A, q, p);
    for (int g = 0; g < 100; ++g) {
        Generation(A, B, q, p);
        A = B;
    }
    for (auto _ : state) {
        Generation(A, B, q, p);
        A = B;
        benchmark::DoNotOptimize(A);
    }
    RINGE_ABBAUEN();
}

void BM_Generation(benchmark::State& state) {
    generationen<GENERATION>(state, Parameter{});
}
BENCHMARK(BM_Generation);

void BM_GenerationAndereParameter(benchmark::State& state) {
    generationen<GENERATION>(state, ANDERE);
}
BENCHMARK(BM_GenerationAndereParameter);

void BM_GenerationReferenz(benchmark::State& state) {
    generationen<GENERATION_REFERENZ>(state, Parameter{});
}
BENCHMARK(BM_GenerationReferenz);

// A generation where nothing looks at the world: the world stays in the
// planes from one generation to the next, from the same settled population.
template <bool GEZAEHLT> void inEbenen(benchmark::State& state, const Parameter& p = Parameter{}) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    B = {};
    ZUFALL(A, q, p);
    for (int g = 0; g < 100; ++g) {
        GENERATION(A, B, q, p);
        A = B;
    }
    EBENEN_BETRETEN(A);
    for (auto _ : state) {
        EBENEN_GENERATION(q, p);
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

void BM_GenerationInEbenenAndereParameter(benchmark::State& state) {
    inEbenen<false>(state, ANDERE);
}
BENCHMARK(BM_GenerationInEbenenAndereParameter);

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

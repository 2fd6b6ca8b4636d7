// Speed of the rules alone: one generation of the whole world, the sweep
// every front end shares, on a population that has settled in.
#include <benchmark/benchmark.h>

#include "dezezorizari.h"

namespace {

using namespace dezezorizari;

void BM_Generation(benchmark::State& state) {
    AUFBAU();
    Mt19937Quelle q(1);
    A = {};
    B = {};
    ZUFALL(A, q);
    for (int g = 0; g < 100; ++g) {
        GENERATION(A, B, q);
        A = B;
    }
    for (auto _ : state) {
        GENERATION(A, B, q);
        A = B;
        benchmark::DoNotOptimize(A);
    }
    RINGE_ABBAUEN();
}
BENCHMARK(BM_Generation);

} // namespace

BENCHMARK_MAIN();

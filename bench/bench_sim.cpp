// The runner's own cost against the rules: generations per second of the
// bare sweep and of the runner writing the counts, measured in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dezezorizari.h"
#include "simulation.h"

namespace {

using namespace dezezorizari;

constexpr int GENERATIONEN = 20000;

void BM_BareSweeps(benchmark::State& state) {
    for (auto _ : state) {
        AUFBAU();
        Mt19937Quelle q(1);
        A = {};
        B = {};
        ZUFALL(A, q);
        for (int g = 0; g < GENERATIONEN; ++g) {
            GENERATION(A, B, q);
            A = B;
        }
        benchmark::DoNotOptimize(A);
        RINGE_ABBAUEN();
    }
    state.SetItemsProcessed(state.iterations() * GENERATIONEN);
}
BENCHMARK(BM_BareSweeps)->Unit(benchmark::kMillisecond);

void BM_RunnerWithStats(benchmark::State& state) {
    char ordner[] = "/tmp/bench_sim.XXXXXX";
    if (::mkdtemp(ordner) == nullptr) return state.SkipWithError("no temporary directory");
    const std::string ziel = std::string(ordner) + "/stats.csv";
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.fehler = leer;
    for (auto _ : state) {
        if (sim::laufen({"--seed", "1", "--generations", std::to_string(GENERATIONEN), "--stats",
                         ziel, "--quiet"},
                        u) != 0)
            state.SkipWithError("run failed");
    }
    state.SetItemsProcessed(state.iterations() * GENERATIONEN);
    std::fclose(leer);
    ::unlink(ziel.c_str());
    ::rmdir(ordner);
}
BENCHMARK(BM_RunnerWithStats)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The runner's own cost against the rules: generations per second of the
// bare sweep and of the runner writing the counts; an ensemble on one worker
// and on two; an animation of 500 generations. Measured in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Scratch files that go when the benchmark ends.
class Ordner {
public:
    Ordner() { ok_ = ::mkdtemp(pfad_) != nullptr; }
    ~Ordner() {
        for (const std::string& d : dateien_) ::unlink(d.c_str());
        ::rmdir(pfad_);
    }
    bool ok() const { return ok_; }
    std::string datei(const char* name) {
        dateien_.push_back(std::string(pfad_) + "/" + name);
        return dateien_.back();
    }

private:
    char pfad_[32] = "/tmp/bench_sim.XXXXXX";
    bool ok_;
    std::vector<std::string> dateien_;
};

// 8 runs of 2,000 generations; the workers' time is wall-clock time.
void BM_Ensemble(benchmark::State& state) {
    Ordner ordner;
    if (!ordner.ok()) return state.SkipWithError("no temporary directory");
    const std::string bilanz = ordner.datei("bilanz.csv");
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.fehler = leer;
    for (auto _ : state) {
        if (sim::laufen({"--seed", "1", "--runs", "8", "--generations", "2000", "--jobs",
                         std::to_string(state.range(0)), "--stats", "/dev/null", "--summary",
                         bilanz, "--quiet"},
                        u) != 0)
            state.SkipWithError("ensemble failed");
    }
    state.SetItemsProcessed(state.iterations() * 8 * 2000);
    std::fclose(leer);
}
BENCHMARK(BM_Ensemble)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Animation500(benchmark::State& state) {
    Ordner ordner;
    if (!ordner.ok()) return state.SkipWithError("no temporary directory");
    const std::string film = ordner.datei("lauf.gif");
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.fehler = leer;
    for (auto _ : state) {
        if (sim::laufen({"--seed", "7", "--generations", "500", "--stats", "/dev/null",
                         "--animation", film, "--quiet"},
                        u) != 0)
            state.SkipWithError("animation failed");
    }
    struct stat info {};
    if (::stat(film.c_str(), &info) == 0)
        state.counters["MB"] = static_cast<double>(info.st_size) / 1e6;
    std::fclose(leer);
}
BENCHMARK(BM_Animation500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

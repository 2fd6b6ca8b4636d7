// The runner's own cost against the rules: generations per second of the
// bare sweep and of the runner writing the counts; an ensemble on one worker
// and on two writing only its summary; an animation of 500 generations; and
// what counting a generation costs: cell by cell, from the fast sweep's
// planes, and only which cultures live. Measured in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"
#include "sim/simulation.h"
#include "treiber/kulturfolge.h"
#include "zaehlen/zaehlung.h"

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

// The runner with its messages dropped and its outputs in a scratch
// directory that goes when the benchmark ends.
class Laeufer {
public:
    Laeufer() : leer_(std::fopen("/dev/null", "w")) {
        ok_ = leer_ != nullptr && ::mkdtemp(ordner_) != nullptr;
        u_.fehler = leer_;
    }
    ~Laeufer() {
        for (const std::string& d : dateien_) ::unlink(d.c_str());
        if (ok_) ::rmdir(ordner_);
        if (leer_ != nullptr) std::fclose(leer_);
    }
    Laeufer(const Laeufer&) = delete;
    Laeufer& operator=(const Laeufer&) = delete;

    bool ok() const { return ok_; }
    std::string datei(const char* name) {
        dateien_.push_back(std::string(ordner_) + "/" + name);
        return dateien_.back();
    }
    void laufen(benchmark::State& state, const std::vector<std::string>& args) {
        for (auto _ : state)
            if (sim::laufen(args, u_) != 0) state.SkipWithError("run failed");
    }

private:
    std::FILE* leer_;
    char ordner_[32] = "/tmp/bench_sim.XXXXXX";
    bool ok_;
    std::vector<std::string> dateien_;
    sim::Umgebung u_;
};

void BM_RunnerWithStats(benchmark::State& state) {
    Laeufer l;
    if (!l.ok()) return state.SkipWithError("no temporary directory");
    l.laufen(state, {"--seed", "1", "--generations", std::to_string(GENERATIONEN), "--stats",
                     l.datei("stats.csv"), "--quiet"});
    state.SetItemsProcessed(state.iterations() * GENERATIONEN);
}
BENCHMARK(BM_RunnerWithStats)->Unit(benchmark::kMillisecond);

// 8 runs of 2,000 generations; the workers' time is wall-clock time.
void BM_Ensemble(benchmark::State& state) {
    Laeufer l;
    if (!l.ok()) return state.SkipWithError("no temporary directory");
    l.laufen(state,
             {"--seed", "1", "--runs", "8", "--generations", "2000", "--jobs",
              std::to_string(state.range(0)), "--summary", l.datei("bilanz.csv"), "--quiet"});
    state.SetItemsProcessed(state.iterations() * 8 * 2000);
}
BENCHMARK(BM_Ensemble)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Animation500(benchmark::State& state) {
    Laeufer l;
    if (!l.ok()) return state.SkipWithError("no temporary directory");
    const std::string film = l.datei("lauf.gif");
    l.laufen(state, {"--seed", "7", "--generations", "500", "--stats", "/dev/null", "--animation",
                     film, "--quiet"});
    struct stat info {};
    if (::stat(film.c_str(), &info) == 0)
        state.counters["MB"] = static_cast<double>(info.st_size) / 1e6;
}
BENCHMARK(BM_Animation500)->Unit(benchmark::kMillisecond);

// A world of generation 500 of a run, for the counts, with the planes of
// the sweep that made it.
RAUM welt500() {
    AUFBAU();
    Mt19937Quelle q(3);
    A = {};
    B = {};
    ZUFALL(A, q);
    BESTAND bestand{};
    for (int g = 0; g < 500; ++g) {
        GENERATION_GEZAEHLT(A, B, q, bestand);
        A = B;
    }
    RINGE_ABBAUEN();
    return A;
}

void BM_CountCellByCell(benchmark::State& state) {
    const RAUM w = welt500();
    for (auto _ : state) benchmark::DoNotOptimize(ZAEHLEN(w));
}
BENCHMARK(BM_CountCellByCell);

void BM_CountFromThePlanes(benchmark::State& state) {
    welt500();
    for (auto _ : state) benchmark::DoNotOptimize(schnell::GEZAEHLT());
}
BENCHMARK(BM_CountFromThePlanes);

void BM_FollowTheCultures(benchmark::State& state) {
    const RAUM w = welt500();
    sim::Kulturfolge folge;
    for (auto _ : state) benchmark::DoNotOptimize(folge.naechste(w));
}
BENCHMARK(BM_FollowTheCultures);

} // namespace

BENCHMARK_MAIN();

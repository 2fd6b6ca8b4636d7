// One whole tick as the timer runs it: the sweep with the culture texts and
// the census, the copy, both synchronous repaints and the course recorded,
// on a shown window under the offscreen platform, from a world that has
// settled in; and the same with the Verlauf window open, the fastest pace,
// each step of frames of many generations, and the memory a minute at the
// highest step takes. Under Xvfb (QT_QPA_PLATFORM=xcb) the figures are those
// of a real screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "umain/umain.h"

namespace {

// A window shown on the offscreen platform, its timer off: the benchmark ticks.
struct GezeigtesFenster {
    TfrmMain fenster;
    explicit GezeigtesFenster(benchmark::State& state) {
        fenster.tmrAnimation->setEnabled(false);
        fenster.show();
        if (!QTest::qWaitForWindowExposed(&fenster)) state.SkipWithError("window not exposed");
    }
    ~GezeigtesFenster() { fenster.close(); }
};

void BM_Tick(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.setZufallsquelle(std::make_unique<dezezorizari::Mt19937Quelle>(1));
    g.fenster.btnZufallClick();
    for (int i = 0; i < 100; ++i) g.fenster.Auswerten();
    for (auto _ : state) g.fenster.Auswerten();
}
BENCHMARK(BM_Tick);

// A tick without the undo history (0) and with it full (1): what keeping a
// step costs, the world, the engine state and the oldest step dropped.
void BM_TickGeschichte(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.setZufallsquelle(std::make_unique<dezezorizari::Mt19937Quelle>(1));
    g.fenster.geschichte().an = state.range(0) != 0;
    g.fenster.btnZufallClick();
    for (int i = 0; i < Geschichte::SCHRITTE + 100; ++i) g.fenster.Auswerten();
    for (auto _ : state) g.fenster.Auswerten();
    state.counters["schritte"] = g.fenster.geschichte().schritte().count();
    if (g.fenster.geschichte().schritte().count() > 0)
        state.counters["bytes_je_schritt"] = static_cast<double>(g.fenster.geschichte().bytes()) /
                                             g.fenster.geschichte().schritte().count();
}
BENCHMARK(BM_TickGeschichte)->Arg(0)->Arg(1);

// One step back, a generation undone with both grids repainted; the history
// is filled again, untimed, when it runs out.
void BM_SchrittZurueck(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.setZufallsquelle(std::make_unique<dezezorizari::Mt19937Quelle>(1));
    g.fenster.btnZufallClick();
    for (int i = 0; i < Geschichte::SCHRITTE; ++i) g.fenster.Auswerten();
    for (auto _ : state) {
        if (!g.fenster.geschichte().schritte().canUndo()) {
            state.PauseTiming();
            for (int i = 0; i < Geschichte::SCHRITTE; ++i) g.fenster.Auswerten();
            state.ResumeTiming();
        }
        g.fenster.geschichte().rueckgaengig();
    }
}
BENCHMARK(BM_SchrittZurueck);

// A tick as the event loop runs it, with what it posts (the Verlauf window's
// table and its chart, at most every few frames) handled before the next:
// with the Verlauf window closed (0) and open, its chart growing (1).
void BM_TickMitVerlauf(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.setZufallsquelle(std::make_unique<dezezorizari::Mt19937Quelle>(1));
    g.fenster.btnZufallClick();
    if (state.range(0) != 0) {
        g.fenster.actVerlauf->trigger();
        if (!QTest::qWaitForWindowExposed(&g.fenster.verlaufsfenster()))
            state.SkipWithError("Verlauf window not exposed");
    }
    for (int i = 0; i < 100; ++i) g.fenster.Auswerten();
    for (auto _ : state) {
        g.fenster.Auswerten();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickMitVerlauf)->Arg(0)->Arg(1);

// Generations a second at the fastest pace, the timer ticking whenever the
// event loop is free, with both windows shown.
void BM_SchnellstesTempo(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.actVerlauf->trigger();
    if (!QTest::qWaitForWindowExposed(&g.fenster.verlaufsfenster()))
        state.SkipWithError("Verlauf window not exposed");
    // "so schnell wie möglich", every generation drawn.
    g.fenster.tempo().setzen(static_cast<std::size_t>(
        std::find(Tempo::TEMPI.begin(), Tempo::TEMPI.end(), 0) - Tempo::TEMPI.begin()));
    std::uint64_t generationen = 0;
    for (auto _ : state) {
        const std::uint64_t vorher = g.fenster.generation();
        g.fenster.tmrAnimation->setEnabled(true);
        QTest::qWait(500);
        g.fenster.tmrAnimation->setEnabled(false);
        generationen += g.fenster.generation() - vorher;
    }
    state.counters["generationen"] =
        benchmark::Counter(static_cast<double>(generationen), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchnellstesTempo)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Generations a second shown at each step of frames (the generations a
// frame, 0 for as many as fit), the timer running with both windows shown.
void BM_Bildstufe(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.actVerlauf->trigger();
    if (!QTest::qWaitForWindowExposed(&g.fenster.verlaufsfenster()))
        state.SkipWithError("Verlauf window not exposed");
    std::size_t stufe = Tempo::STUFEN.size() - 1;
    while (Tempo::STUFEN[stufe].jeBild != static_cast<std::uint32_t>(state.range(0))) --stufe;
    g.fenster.tempo().setzen(stufe);
    std::uint64_t generationen = 0;
    for (auto _ : state) {
        const std::uint64_t vorher = g.fenster.generation();
        g.fenster.tmrAnimation->setEnabled(true);
        QTest::qWait(1000);
        g.fenster.tmrAnimation->setEnabled(false);
        generationen += g.fenster.generation() - vorher;
    }
    state.counters["generationen"] =
        benchmark::Counter(static_cast<double>(generationen), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Bildstufe)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(Tempo::SO_VIELE_WIE_PASSEN)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The resident memory of the process, in bytes.
double resident() {
    long seiten = 0, gesamt = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    if (std::fscanf(f, "%ld %ld", &gesamt, &seiten) != 2) seiten = 0;
    std::fclose(f);
    return static_cast<double>(seiten) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// What a run at the highest step adds to the memory in BENCH_SPEICHER_S
// seconds (60 unless told), scaled to a minute: the resident memory, the
// course the window records and the undo history of frames.
void BM_SpeicherHoechsteStufe(benchmark::State& state) {
    GezeigtesFenster g(state);
    g.fenster.actVerlauf->trigger();
    if (!QTest::qWaitForWindowExposed(&g.fenster.verlaufsfenster()))
        state.SkipWithError("Verlauf window not exposed");
    g.fenster.tempo().setzen(Tempo::STUFEN.size() - 1);
    const char* text = std::getenv("BENCH_SPEICHER_S");
    const int sekunden = text != nullptr ? std::atoi(text) : 60;
    for (auto _ : state) {
        const double vorher = resident();
        const auto verlauf = [&g] {
            return static_cast<double>(g.fenster.aufzeichnung().mitschrift.bytes());
        };
        const double verlaufVorher = verlauf();
        const std::uint64_t ab = g.fenster.generation();
        g.fenster.tmrAnimation->setEnabled(true);
        QTest::qWait(sekunden * 1000);
        g.fenster.tmrAnimation->setEnabled(false);
        const double je = 60.0 / sekunden;
        state.counters["generationen_je_s"] =
            static_cast<double>(g.fenster.generation() - ab) / sekunden;
        state.counters["MB_je_min"] = (resident() - vorher) * je / 1e6;
        state.counters["verlauf_MB_je_min"] = (verlauf() - verlaufVorher) * je / 1e6;
        state.counters["geschichte_MB"] = static_cast<double>(g.fenster.geschichte().bytes()) / 1e6;
    }
}
BENCHMARK(BM_SpeicherHoechsteStufe)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Both synchronous repaints alone, with nothing changed since the last one.
void BM_RepaintUnchanged(benchmark::State& state) {
    GezeigtesFenster g(state);
    for (auto _ : state) {
        g.fenster.Spielfeld->repaintCells();
        g.fenster.Kulturmonitor->repaintCells();
    }
}
BENCHMARK(BM_RepaintUnchanged);

// A paint of both whole grids as the window system asks for one.
void BM_FullPaint(benchmark::State& state) {
    GezeigtesFenster g(state);
    for (auto _ : state) {
        g.fenster.Spielfeld->repaint();
        g.fenster.Kulturmonitor->repaint();
    }
}
BENCHMARK(BM_FullPaint);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One whole tick as the timer runs it: the sweep with the culture texts, the
// copy, and both synchronous repaints, on a shown window under the offscreen
// platform, from a world that has settled in.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "umain.h"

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

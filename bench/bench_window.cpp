// One whole tick as the timer runs it: the sweep with the culture texts, the
// copy, and both synchronous repaints, on a shown window under the offscreen
// platform, from a world that has settled in.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "umain.h"

namespace {

void BM_Tick(benchmark::State& state) {
    TfrmMain fenster;
    fenster.tmrAnimation->setEnabled(false);
    fenster.setZufallsquelle(std::make_unique<dezezorizari::Mt19937Quelle>(1));
    fenster.btnZufallClick();
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster)) state.SkipWithError("window not exposed");
    for (int i = 0; i < 100; ++i) fenster.Auswerten();
    for (auto _ : state) fenster.Auswerten();
    fenster.close();
}
BENCHMARK(BM_Tick);

// Both synchronous repaints alone, with nothing changed since the last one.
void BM_RepaintUnchanged(benchmark::State& state) {
    TfrmMain fenster;
    fenster.tmrAnimation->setEnabled(false);
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster)) state.SkipWithError("window not exposed");
    for (auto _ : state) {
        fenster.Spielfeld->repaintCells();
        fenster.Kulturmonitor->repaintCells();
    }
    fenster.close();
}
BENCHMARK(BM_RepaintUnchanged);

// A paint of both whole grids as the window system asks for one.
void BM_FullPaint(benchmark::State& state) {
    TfrmMain fenster;
    fenster.tmrAnimation->setEnabled(false);
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster)) state.SkipWithError("window not exposed");
    for (auto _ : state) {
        fenster.Spielfeld->repaint();
        fenster.Kulturmonitor->repaint();
    }
    fenster.close();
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

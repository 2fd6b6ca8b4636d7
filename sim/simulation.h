// The headless runner: the same rules and the same sweep as the window, in
// batch, with reproducible seeds, counts per generation, dumps of the world,
// a trace of every draw, a chart and an animation; and ensembles of runs
// with consecutive seeds, with a summary row for each and a chart of them.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "aufruf/status.h"
#include "auftrag/auftrag.h"
#include "zaehlen/schar.h"
#include "zaehlen/verlauf.h"

namespace sim {

// The charts as PNG bytes; empty when they cannot be made.
using Zeichner = std::function<aufruf::Ergebnis<std::string>(const Verlauf&)>;
using ScharZeichner = std::function<aufruf::Ergebnis<std::string>(const Schar&)>;
// A sweep's chart: a course for each point, and each point's name.
using SweepZeichner = std::function<aufruf::Ergebnis<std::string>(const std::vector<Schar>&,
                                                                  const std::vector<std::string>&)>;

struct Umgebung {
    std::FILE* aus = stdout;
    std::FILE* fehler = stderr;
    bool terminal = false; // standard error is a terminal: show progress
    Zeichner zeichnen;
    // Progress appears for runs longer than this, and then at most four times a second.
    std::chrono::milliseconds fortschrittAb = auftrag::FORTSCHRITT_AB;
    ScharZeichner scharZeichnen;
    // Called before each run of an ensemble, where it runs (ScharAuftrag::vorLauf).
    std::function<void(std::uint64_t lauf)> vorLauf;
    SweepZeichner sweepZeichnen;
};

// Runs the tool; returns the exit status (status.h): GUT, FEHLSCHLAG when an
// output cannot be written, a worker fails or joined summaries leave a gap,
// FALSCH for bad arguments or input, 128 + the signal when interrupted
// (abbruchStatus).
int laufen(const std::vector<std::string>& args, const Umgebung& umgebung);

} // namespace sim

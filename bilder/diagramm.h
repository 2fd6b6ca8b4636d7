// The charts: of a run, each culture's population over the generations in
// the culture colours of the window's legend; of an ensemble, the cultures
// alive and the population across the runs.
#pragma once

#include <string>
#include <vector>

#include "aufruf/status.h"
#include "bilder/verlaufsbild.h"
#include "zaehlen/schar.h"
#include "zaehlen/verlauf.h"

namespace sim {

// Every chart's size in pixels: a column for each point of a course.
inline constexpr int DIAGRAMM_BREITE = verlaufsbild::BREITE;
inline constexpr int DIAGRAMM_HOEHE = verlaufsbild::HOEHE;

// PNG bytes of a chart of sim::DIAGRAMM_BREITE by sim::DIAGRAMM_HOEHE
// pixels, or that it cannot be made.
aufruf::Ergebnis<std::string> diagrammZeichnen(const Verlauf& verlauf);

// The ensemble's chart, of the same size: two panels, each with the median
// and the band from the 10th to the 90th percentile; where the runs end at a
// stop condition, a third with the share of runs still going.
aufruf::Ergebnis<std::string> scharDiagrammZeichnen(const Schar& schar);

// A sweep's chart, of the same size and panels: every point's band and
// median in a colour of its own, and a legend naming each point by
// `namen`, one for each Schar.
aufruf::Ergebnis<std::string> sweepDiagrammZeichnen(const std::vector<Schar>& scharen,
                                                    const std::vector<std::string>& namen);

} // namespace sim

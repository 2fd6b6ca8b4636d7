// The chart of a run: each culture's population over the generations, in the
// culture colours of the window's legend.
#pragma once

#include <string>

#include "zaehlung.h"

// PNG bytes of a chart of sim::DIAGRAMM_BREITE by sim::DIAGRAMM_HOEHE
// pixels; empty if it cannot be made.
std::string diagrammZeichnen(const Verlauf& verlauf);

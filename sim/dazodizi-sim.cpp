// The headless runner's entry: the arguments, the terminal, and the signals
// that interrupt it.
#include <unistd.h>

#include "bilder/diagramm.h"
#include "ensemble/lauf.h"
#include "sim/simulation.h"

int main(int argc, char** argv) {
    sim::signaleAbfangen();
    sim::Umgebung umgebung;
    umgebung.terminal = ::isatty(STDERR_FILENO) != 0;
    umgebung.zeichnen = sim::diagrammZeichnen;
    umgebung.scharZeichnen = sim::scharDiagrammZeichnen;
    umgebung.sweepZeichnen = sim::sweepDiagrammZeichnen;
    return sim::laufen(std::vector<std::string>(argv + 1, argv + argc), umgebung);
}

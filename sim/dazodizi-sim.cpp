// The headless runner's entry: the arguments, the terminal, and Ctrl-C.
#include <csignal>
#include <unistd.h>

#include "diagramm.h"
#include "lauf.h"
#include "simulation.h"

extern "C" void unterbrechen(int) {
    sim::abbrechen.store(true);
}

int main(int argc, char** argv) {
    std::signal(SIGINT, unterbrechen);
    std::signal(SIGTERM, unterbrechen);
    sim::Umgebung umgebung;
    umgebung.terminal = ::isatty(STDERR_FILENO) != 0;
    umgebung.zeichnen = sim::diagrammZeichnen;
    umgebung.scharZeichnen = sim::scharDiagrammZeichnen;
    return sim::laufen(std::vector<std::string>(argv + 1, argv + argc), umgebung);
}

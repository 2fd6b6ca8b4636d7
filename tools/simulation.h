// The headless runner: the same rules and the same sweep as the window, in
// batch, with reproducible seeds, counts per generation, dumps of the world,
// a trace of every draw and a chart.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zaehlung.h"

namespace sim {

struct Optionen {
    std::optional<std::uint64_t> saat;
    std::uint64_t generationen = 100;
    std::string laden, dump, protokoll, statistik, diagramm, animation, bilanz;
    bool leise = false, hilfe = false, version = false;
};

// The options, or what is wrong with them.
std::variant<Optionen, std::string> optionenLesen(const std::vector<std::string>& args);

// The chart of a run as PNG bytes; empty when it cannot be made.
using Zeichner = std::function<std::string(const Verlauf&)>;

struct Umgebung {
    std::FILE* aus = stdout;
    std::FILE* fehler = stderr;
    bool terminal = false; // standard error is a terminal: show progress
    Zeichner zeichnen;
    // Progress appears for runs longer than this, and then at most four times a second.
    std::chrono::milliseconds fortschrittAb{1000};
};

// Set from a signal handler: the run stops after the generation under way and
// leaves no output behind.
extern std::atomic<bool> abbrechen;

// Runs the tool; returns the exit status: 0, 1 when an output cannot be
// written, 2 for bad arguments or input, 130 when interrupted.
int laufen(const std::vector<std::string>& args, const Umgebung& umgebung);

inline constexpr int DIAGRAMM_BREITE = 1000;
inline constexpr int DIAGRAMM_HOEHE = 600;

} // namespace sim

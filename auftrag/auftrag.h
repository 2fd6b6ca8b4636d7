// The request for a run or an ensemble: the seed, the generations, the
// runs and jobs, the stop condition, the world to load and the progress,
// as one typed value. The runner's options and Python's arguments are both
// read into an Eingabe and built by `bauen`, so that the limits and the
// messages are the same in both; each front end words the Fehler itself
// ("--runs" or "runs").
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "aufruf/status.h"
#include "aufruf/zahl.h"
#include "auftrag/versuch.h"

namespace auftrag {

using aufruf::Bereich;
using aufruf::Ergebnis;
using aufruf::Fehler;
using aufruf::Zahl;

enum class Argument : std::uint8_t { Saat, Generationen, Laeufe, Jobs, Bis, Laden };
inline constexpr std::size_t ARGUMENTE = 6;
// Their names as Python spells them; the runner puts "--" before each.
inline constexpr std::array<std::string_view, ARGUMENTE> NAME = {"seed", "generations", "runs",
                                                                 "jobs", "until",       "load"};
inline std::string name(Argument a) {
    return std::string(NAME[static_cast<std::size_t>(a)]);
}

inline constexpr std::uint64_t MEHR_LAEUFE_NICHT = 1000000;
inline constexpr unsigned MEHR_JOBS_NICHT = 256;
inline constexpr std::uint64_t GENERATIONEN = 100; // without the argument
// Progress appears for runs longer than this, and then at most four times a second.
inline constexpr std::chrono::milliseconds FORTSCHRITT_AB{1000};

// The values each number argument takes.
inline constexpr std::array<Bereich, 4> BEREICH = {{
    {0, aufruf::GROESSTE_ZAHL}, // Saat
    {0, aufruf::GROESSTE_ZAHL}, // Generationen
    {1, MEHR_LAEUFE_NICHT},     // Laeufe
    {1, MEHR_JOBS_NICHT},       // Jobs
}};

// What a front end was given, its numbers and words as they came; missing
// where not given.
struct Eingabe {
    std::optional<Zahl> saat;
    Zahl generationen = Zahl::von(GENERATIONEN);
    Zahl laeufe = Zahl::von(1);
    std::optional<Zahl> jobs;
    std::optional<std::string> bis; // the stop condition, as written
    std::string laden;              // the world file; empty for a random population
    bool fortschritt = false;       // progress wanted (shown on a terminal by the runner)
    VersuchsEingabe versuch;        // --param and --sweep, or params and sweep
};

struct Auftrag {
    std::optional<std::uint64_t> saat; // as given; from the clock when not
    std::uint64_t generationen = GENERATIONEN;
    std::uint64_t laeufe = 1;
    unsigned jobs = 0; // as given; 0: one per processor
    // The stop condition: a run ends at the first generation with no more
    // cultures alive than this.
    std::optional<unsigned> bisKulturen;
    std::string laden;
    bool fortschritt = false;
    std::chrono::milliseconds fortschrittAb = FORTSCHRITT_AB;
    Versuch versuch; // the parameters, and the sweep's points

    // Every run of every point: the runs of a point times the points.
    std::uint64_t alleLaeufe() const;

    // The first seed: the one given, or `uhr` (a seed from the clock)
    // moved down so that it leaves room for the whole range.
    std::uint64_t ersteSaat(std::uint64_t uhr) const;
    std::uint64_t ersteSaat() const; // from the clock
    // Runs at a time for `runs` runs: as given or one per processor, at
    // most the runs.
    unsigned jobsFuer(std::uint64_t runs) const;
};

// A number argument alone, for a parser that checks as it reads.
std::optional<Fehler> pruefen(Argument a, const Zahl& zahl);

// The stop condition `text` spells (cultures<=K, single-culture, empty) as
// the most cultures alive; FALSCH for --until where it is none.
Ergebnis<unsigned> bedingung(std::string_view text);
// The stop condition of at most `kulturen` cultures alive as `bedingung`
// reads it: "cultures<=K".
std::string bedingungText(unsigned kulturen);

// "needs a file name" where a path is empty.
std::optional<Fehler> dateiName(std::string_view pfad, std::string argument);

// Every argument on its own, in the order seed, generations, runs, jobs,
// until, load, then the parameters and the sweep.
Ergebnis<Auftrag> lesen(const Eingabe& e);
// What no single argument can tell: a seed range past the largest seed.
std::optional<Fehler> zusammenPruefen(const Auftrag& a);
// Both: the request, or the first thing wrong with it.
Ergebnis<Auftrag> bauen(const Eingabe& e);

// The processors this process may run on, at most MEHR_JOBS_NICHT.
unsigned prozessoren();

} // namespace auftrag

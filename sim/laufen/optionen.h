// The runner's command line: every option declared once, and that one
// declaration parses it, names it in errors and describes it in --help.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sim/schreiben/ausgaben.h"

namespace sim {

struct Optionen {
    std::optional<std::uint64_t> saat;
    std::uint64_t generationen = 100;
    std::uint64_t laeufe = 1;
    unsigned jobs = 0; // 0: one per processor
    // --until: a run ends at the first generation with no more cultures
    // alive than this.
    std::optional<unsigned> bisKulturen;
    std::string laden;
    Pfade ausgaben;                     // the output options, by their place in AUSGANG
    std::vector<std::string> verbinden; // summaries to join
    bool leise = false, hilfe = false, version = false;
    bool fortsetzen = false; // --resume: complete the summary in --summary FILE
};

inline constexpr std::uint64_t MEHR_LAEUFE_NICHT = 1000000;
inline constexpr unsigned MEHR_JOBS_NICHT = 256;

// The jobs without --jobs: the processors this process may run on, at most
// MEHR_JOBS_NICHT.
unsigned prozessoren();

// The options, or what is wrong with them (FALSCH).
std::variant<Optionen, Fehler> optionenLesen(const std::vector<std::string>& args);

std::string hilfeText();

} // namespace sim

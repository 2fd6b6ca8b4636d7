// The runner's command line: every option declared once, and that one
// declaration parses it, names it in errors and describes it in --help.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "auftrag/auftrag.h"
#include "dateien/ausgaben.h"

namespace sim {

// The request of a run or an ensemble (--seed, --generations, --runs,
// --jobs, --until, --load, and the progress unless --quiet), and what only
// the runner has.
struct Optionen : auftrag::Auftrag {
    Pfade ausgaben;                     // the output options, by their place in AUSGANG
    std::vector<std::string> verbinden; // summaries to join
    bool leise = false, hilfe = false, version = false;
    bool fortsetzen = false; // --resume: complete the summary in --summary FILE
};

using auftrag::MEHR_JOBS_NICHT;
using auftrag::MEHR_LAEUFE_NICHT;
// The jobs without --jobs: the processors this process may run on, at most
// MEHR_JOBS_NICHT.
using auftrag::prozessoren;

// The options, or what is wrong with them (FALSCH).
std::variant<Optionen, Fehler> optionenLesen(const std::vector<std::string>& args);

std::string hilfeText();

} // namespace sim

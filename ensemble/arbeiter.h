// The worker processes of an ensemble: each takes every jobs-th run, sends
// what it gives down a pipe, and the parent reads the pipes as they fill and
// hands the pieces on in seed order. A worker may run only a little ahead of
// the earliest run not yet written, so what is held back stays small. What
// a run is, the ensemble says (ensemble.h); the workers only share them out.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "dateien/ausgabe.h"
#include "ensemble/lauf.h"
#include "ensemble/sammler.h"
#include "zaehlen/schar.h"

namespace sim {

// The runs to share out: `laeufe` of them on `jobs` workers. `lauf` runs one
// in a worker, its pieces to the Bote, false when interrupted; an exception
// ends the worker with status 1. `saat` names a run in a message.
struct Arbeit {
    std::uint64_t laeufe = 0;
    unsigned jobs = 1;
    std::function<bool(std::uint64_t lauf, Bote& bote)> lauf;
    std::function<std::uint64_t(std::uint64_t lauf)> saat;
    // Set, every worker is stopped.
    const std::atomic<bool>* abbrechen = &sim::abbrechen;
};

// Runs the runs on arbeit.jobs workers into the Sammler, each run's course
// by `einteilung` where there is a chart. FEHLSCHLAG naming the seed when a
// worker died, failed or sent nonsense; ABGEBROCHEN when interrupted. Every
// worker has ended when it returns.
std::optional<Fehler> arbeiterLaufen(const Arbeit& arbeit, Sammler& sammler,
                                     Fortschritt& fortschritt, const Einteilung* einteilung);

} // namespace sim

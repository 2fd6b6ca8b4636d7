// The worker processes of an ensemble: each takes every jobs-th run, sends
// what it gives down a pipe, and the parent reads the pipes as they fill and
// hands the pieces on in seed order. A worker may run only a little ahead of
// the earliest run not yet written, so what is held back stays small.
#pragma once

#include <optional>

#include "sim/laufen/ensemble.h"

namespace sim {

// Runs the ensemble on auftrag.jobs workers into the Sammler. FEHLSCHLAG
// naming the seed when a worker died, failed or sent nonsense; ABGEBROCHEN
// when interrupted. Every worker has ended when it returns.
std::optional<Fehler> arbeiterLaufen(const ScharAuftrag& auftrag, Sammler& sammler,
                                     Fortschritt& fortschritt, const Einteilung* einteilung);

} // namespace sim

// Summaries of several ensembles joined into one: the header once, the rows
// in seed order, checked to be one gapless range of seeds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ausgabe.h"

namespace sim {

// Joins the summaries in `dateien` into `aus`. Every file is read through
// once to check it before anything is written, and once to write, holding
// one row of each file whose seeds are under way. FALSCH naming the file
// and line of a wrong header, a row with the wrong number of fields, a seed
// out of order or a seed that appears twice; FEHLSCHLAG naming the missing
// seeds when the seeds have a gap.
std::optional<Fehler> verbinden(const std::vector<std::string>& dateien, Ausgabe& aus);

} // namespace sim

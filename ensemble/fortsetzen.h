// An ensemble's summary completed: what an interrupted ensemble left in its
// summary is read back, its last row made again to check that the file
// belongs to this ensemble, and only the seeds it lacks are run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dateien/ausgabe.h"
#include "ensemble/ensemble.h"

namespace sim {

// The rows a summary already holds, by their run number over the grid (the
// seed's offset in an ensemble without a sweep), each with its line end.
struct Bestand {
    std::vector<std::pair<std::uint64_t, std::string>> zeilen;
    // Where a last line cut off before its line end was passed over.
    std::optional<std::string> schnitt;
};

// Reads the summary `datei` of the ensemble `auftrag` (over its whole
// grid); a file that does not exist holds nothing. FALSCH naming the file
// and line of what is no summary of it (its header, its fields, a seed twice
// or out of order, a seed outside the range, a point not of the sweep).
std::variant<Bestand, Fehler> bestandLesen(const std::string& datei, const ScharAuftrag& auftrag);

// Makes the last row of `bestand` again, in this process; FALSCH when it
// differs (the file was made with other options), ABGEBROCHEN when
// interrupted.
std::optional<Fehler> nachrechnen(const ScharAuftrag& auftrag, const Bestand& bestand,
                                  const std::string& datei);

// Turns `auftrag`, over the whole range, into the runs of the seeds
// `bestand` lacks; returns the rows it holds by the run they come before,
// the last entry after every run, as the Sammler takes them.
std::vector<std::string> aufteilen(const Bestand& bestand, ScharAuftrag& auftrag);

} // namespace sim

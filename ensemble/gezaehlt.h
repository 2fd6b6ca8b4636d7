// One run whose counts go to the caller rather than into a file: for a
// front end that keeps them itself, with the runner's sweep and its stop
// condition.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "dezezorizari/dezezorizari.h"
#include "ensemble/lauf.h"
#include "zaehlen/zaehlung.h"

namespace sim {

using JedeZaehlung = std::function<void(std::uint64_t generation, const Zaehlung&)>;

// Runs from the loaded world, or a random population drawn from q, and
// hands the counts of generation 0 and of every following one to `jede`,
// up to `generationen` or the first generation with no more cultures alive
// than `bisKulturen`: the rows --stats writes. False when interrupted by
// `halt`: the runner's flag, or a flag of the caller's own. By the rules'
// parameters `p` where given.
bool gezaehltLaufen(const dezezorizari::RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, const dezezorizari::Parameter& p,
                    dezezorizari::Zufallsquelle& q, const JedeZaehlung& jede,
                    const std::atomic<bool>& halt = abbrechen);
bool gezaehltLaufen(const dezezorizari::RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, dezezorizari::Zufallsquelle& q,
                    const JedeZaehlung& jede, const std::atomic<bool>& halt = abbrechen);

} // namespace sim

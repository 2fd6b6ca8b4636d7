// Where runs start: a random population, or a world that was loaded or
// handed over with its first line and random state. A world kept with its
// state is a run kept at a generation: runs from it count on from there,
// and one run without a seed of its own draws on from its state, draw for
// draw. The runner's --load and Python's load= both start here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "aufruf/status.h"
#include "dateien/weltdatei.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/zufallsquelle.h"

namespace sim {

struct Start {
    std::optional<weltdatei::Inhalt> datei;
    std::uint64_t generation = 0; // the number of the first generation
    // The kept state, where one run draws on from it.
    std::optional<dezezorizari::Mt19937Quelle> quelle;

    // The world the runs start from; null for a random population.
    const dezezorizari::RAUM* welt() const { return datei ? &datei->welt : nullptr; }
    // What a world kept after the run's last generation `letzte`, drawn
    // from `q`, says of itself: the seed where that seed's run gives it
    // (`saat`, the run's seed, for a random start), else what it is.
    weltdatei::Kopf kopfDanach(std::optional<std::uint64_t> saat, std::uint64_t letzte,
                               const dezezorizari::Mt19937Quelle& q) const;
};

// The start from `inhalt`, named `name` in messages, for runs of
// `generationen` generations: with `eigeneSaat` (a seed given, or an
// ensemble, whose run k draws from seed + k) the state is not drawn on.
// FALSCH where the generations would go past the largest number.
aufruf::Ergebnis<Start> startVon(const weltdatei::Inhalt& inhalt, bool eigeneSaat,
                                 std::uint64_t generationen, const std::string& name);

} // namespace sim

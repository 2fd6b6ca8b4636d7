// An ensemble: runs with consecutive seeds, in this process or in worker
// processes (the model keeps its world in module-level variables, so
// parallel runs need processes of their own). Whatever the number of
// workers, the outputs come out in seed order, byte for byte the same.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dateien/ausgabe.h"
#include "ensemble/lauf.h"
#include "ensemble/sammler.h"
#include "zaehlen/schar.h"

namespace sim {

struct ScharAuftrag {
    const dezezorizari::RAUM* geladen = nullptr;
    std::uint64_t generationen = 0, ersteSaat = 0, laeufe = 1;
    // The number of every run's first generation: that of a loaded world
    // kept with its random state, else 0.
    std::uint64_t ersteGeneration = 0;
    // The runs' seeds where they are not ersteSaat, ersteSaat+1, ...: the
    // seeds still missing from a summary that is resumed.
    std::vector<std::uint64_t> saaten;
    unsigned jobs = 1;
    bool zeilen = false;                 // the counts as CSV
    std::optional<unsigned> bisKulturen; // the stop condition
    Schar* schar = nullptr;              // the chart's course, when there is a chart
    // Called before each run where it runs, in a worker or here; an
    // exception ends the worker with status 1. Tests make workers fail
    // through it.
    std::function<void(std::uint64_t lauf)> vorLauf;
    // Set, the runs stop: the runner's flag, or a flag of the caller's own
    // (a Python call, which Ctrl+C ends alone).
    const std::atomic<bool>* abbrechen = &sim::abbrechen;

    std::uint64_t saat(std::uint64_t lauf) const {
        return saaten.empty() ? ersteSaat + lauf : saaten[lauf];
    }
};

// Run number `lauf` of the ensemble, from 0, its pieces handed to `bote`;
// traced for the chart where `einteilung` is given. False when interrupted.
bool einLauf(const ScharAuftrag& auftrag, std::uint64_t lauf, const Einteilung* einteilung,
             Bote& bote);

// Runs the ensemble into the Sammler, here or in worker processes.
// FEHLSCHLAG naming the seed when a worker died or failed; ABGEBROCHEN when
// interrupted.
std::optional<Fehler> scharLaufen(const ScharAuftrag& auftrag, Sammler& sammler,
                                  Fortschritt& fortschritt);

} // namespace sim

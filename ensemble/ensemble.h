// An ensemble: runs with consecutive seeds, in this process or in worker
// processes (the model keeps its world in module-level variables, so
// parallel runs need processes of their own). Whatever the number of
// workers, the outputs come out in seed order, byte for byte the same.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "auftrag/auftrag.h"
#include "dateien/ausgabe.h"
#include "ensemble/lauf.h"
#include "ensemble/sammler.h"
#include "ensemble/start.h"
#include "zaehlen/schar.h"

namespace sim {

struct ScharAuftrag {
    const dezezorizari::RAUM* geladen = nullptr;
    std::uint64_t generationen = 0, ersteSaat = 0, laeufe = 1;
    // The number of every run's first generation: that of a loaded world
    // kept with its random state, else 0.
    std::uint64_t ersteGeneration = 0;
    // The points of a sweep, each running the seeds ersteSaat to
    // ersteSaat + jePunkt - 1: run number k of the grid is point k / jePunkt
    // with seed ersteSaat + k % jePunkt. Empty, one point of the defaults.
    std::vector<dezezorizari::Parameter> punkte;
    std::uint64_t jePunkt = 0; // 0: every run is of the one point
    bool spalten = false;      // the parameter columns before the seed
    // The runs' numbers where they are not 0, 1, ...: the runs still
    // missing from a summary that is resumed.
    std::vector<std::uint64_t> nummern;
    unsigned jobs = 1;
    bool zeilen = false;                 // the counts as CSV
    std::optional<unsigned> bisKulturen; // the stop condition
    // The chart's courses, one for each point, when there is a chart.
    std::vector<Schar>* scharen = nullptr;
    // Called before each run where it runs, in a worker or here; an
    // exception ends the worker with status 1. Tests make workers fail
    // through it.
    std::function<void(std::uint64_t lauf)> vorLauf;
    // Set, the runs stop: the runner's flag, or a flag of the caller's own
    // (a Python call, which Ctrl+C ends alone).
    const std::atomic<bool>* abbrechen = &sim::abbrechen;

    std::uint64_t nummer(std::uint64_t lauf) const {
        return nummern.empty() ? lauf : nummern[lauf];
    }
    std::uint64_t saat(std::uint64_t lauf) const {
        return ersteSaat + (jePunkt == 0 ? nummer(lauf) : nummer(lauf) % jePunkt);
    }
    std::size_t punkt(std::uint64_t lauf) const {
        return jePunkt == 0 ? 0 : static_cast<std::size_t>(nummer(lauf) / jePunkt);
    }
    dezezorizari::Parameter parameter(std::uint64_t lauf) const {
        return punkte.empty() ? dezezorizari::Parameter{} : punkte[punkt(lauf)];
    }
    // What comes before a run's counts and its summary fields: its
    // parameter columns where there are, and its seed.
    std::string vorn(std::uint64_t lauf) const;
    // The course run `lauf` goes into, where there is a chart.
    Schar* schar(std::uint64_t lauf) const {
        return scharen == nullptr ? nullptr : &(*scharen)[punkt(lauf)];
    }
    // The run number of `saat` at point `punkt`.
    std::uint64_t nummerVon(std::size_t punkt, std::uint64_t saat) const {
        return static_cast<std::uint64_t>(punkt) * (jePunkt == 0 ? laeufe : jePunkt) +
               (saat - ersteSaat);
    }
};

// The ensemble the request `o` asks for at the points `punkte` (its sweep's,
// a loaded world's values taken), its runs from `start`, the first seed
// `saat`, a job for each processor or as many as it names. The runner and
// the module add what they keep of the runs.
ScharAuftrag scharAuftrag(const auftrag::Auftrag& o, std::vector<dezezorizari::Parameter> punkte,
                          const Start& start, std::uint64_t saat);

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

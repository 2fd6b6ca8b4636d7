// An ensemble: runs with consecutive seeds, in this process or in worker
// processes (the model keeps its world in module-level variables, so
// parallel runs need processes of their own). Whatever the number of
// workers, the outputs come out in seed order, byte for byte the same.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ausgabe.h"
#include "lauf.h"
#include "schar.h"
#include "status.h"

namespace sim {

struct ScharAuftrag {
    const dezezorizari::RAUM* geladen = nullptr;
    std::uint64_t generationen = 0, ersteSaat = 0, laeufe = 1;
    unsigned jobs = 1;
    bool zeilen = false;                 // the counts as CSV
    std::optional<unsigned> bisKulturen; // the stop condition
    Schar* schar = nullptr;              // the chart's course, when there is a chart
    // Called before each run where it runs, in a worker or here; an
    // exception ends the worker with status 1. Tests make workers fail
    // through it.
    std::function<void(std::uint64_t lauf)> vorLauf;
};

// Takes what the runs give and writes it in seed order: the counts of a run
// (where they are written) as they come when it is the earliest one still
// going, held back otherwise.
class Sammler {
public:
    Sammler(Ausgabe* statistik, Ausgabe& bilanz, Schar* schar)
        : statistik_(statistik), bilanz_(bilanz), schar_(schar) {}
    void zeilen(std::uint64_t lauf, std::string_view text);
    // `spur` is the run's course where there is a chart, null otherwise.
    void ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur);
    // The earliest run not yet written in full.
    std::uint64_t naechster() const { return naechster_; }

private:
    struct Offen {
        std::string zeilen, bilanz;
        std::optional<Spur> spur;
        bool fertig = false;
    };
    void abschliessen(std::string_view bilanzZeile, const Spur* spur);

    Ausgabe* statistik_;
    Ausgabe& bilanz_;
    Schar* schar_;
    std::uint64_t naechster_ = 0;
    std::map<std::uint64_t, Offen> offen_;
};

// Runs the ensemble into the Sammler. FEHLSCHLAG naming the seed when a
// worker died or failed; ABGEBROCHEN when interrupted.
std::optional<Fehler> scharLaufen(const ScharAuftrag& auftrag, Sammler& sammler,
                                  Fortschritt& fortschritt);

} // namespace sim

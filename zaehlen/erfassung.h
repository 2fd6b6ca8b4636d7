// What a run keeps of each generation the driver hands on, one for a single
// run and one for each run of an ensemble: the counts as CSV, the summary and
// the course for a chart, each only where it is asked for. Where no counts
// are written and no chart drawn, a generation costs only the look for the
// cultures still alive; otherwise it comes with its census, which the fast
// sweep makes as it goes.
#pragma once

#include <optional>
#include <string>

#include "treiber/stand.h"
#include "treiber/treiber.h"
#include "zaehlen/bilanz.h"
#include "zaehlen/schar.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

namespace sim {

struct Bedarf {
    bool zeilen = false;              // the counts as CSV lines
    std::string vorn;                 // before each line: "seed," in an ensemble
    bool verlauf = false;             // each culture's course, for the chart of one run
    const Einteilung* spur = nullptr; // the course for an ensemble's chart
    treiber::Grenze grenze;           // where the run ends, as the driver ends it
    // The number of the run's first generation in its rows and summary: a
    // world kept at generation G goes on from G. The charts count from 0.
    std::uint64_t erste = 0;
};

class Erfassung {
public:
    explicit Erfassung(Bedarf bedarf);
    // Whether each generation comes with its census.
    bool zaehlt() const { return bedarf_.zeilen || verlauf_ || spur_; }
    // The next generation, in order from 0 (as the driver counts), with its
    // census where zaehlt().
    void hinzu(const treiber::Stand& stand);

    // The CSV lines made since they were last taken; the caller clears it.
    std::string& zeilen() { return zeilen_; }
    const Bilanz& bilanz() const { return bilanz_; }
    const std::optional<Verlauf>& verlauf() const { return verlauf_; }
    const std::optional<Spur>& spur() const { return spur_; }

private:
    const Bedarf bedarf_;
    std::string zeilen_;
    Bilanz bilanz_;
    std::optional<Verlauf> verlauf_;
    std::optional<Spur> spur_;
};

} // namespace sim

// The course of an ensemble of runs for its chart. Like the chart of one
// run, the generations are spread evenly over at most a fixed number of
// points and each run is averaged over the generations of a point (a
// population swings between odd and even generations, so a sample would
// jump). For each point the ensemble keeps how many runs had each average,
// in hundredths of a culture and in whole individuals: that is all a
// median or a percentile needs, it takes the same room for a thousand runs
// as for a million, and it is the same in any order of runs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

namespace sim {

// One run: at each point its average number of cultures alive, in
// hundredths, and of living individuals, as the summary counts them. A run
// that a stop condition ended has the points up to its last generation, the
// last one averaged over the generations it reached.
class Spur {
public:
    explicit Spur(const Einteilung& einteilung) : einteilung_(&einteilung) {}
    // Fed every generation in order from 0.
    void hinzu(std::uint64_t generation, const Lage& lage);
    // The run ends with the generation fed last; `gestoppt` when its stop
    // condition ended it.
    void ende(bool gestoppt);

    bool vollstaendig() const { return kulturen_.size() == einteilung_->anzahl(); }
    const std::vector<std::uint16_t>& kulturen() const { return kulturen_; }
    const std::vector<std::uint16_t>& lebende() const { return lebende_; }
    std::uint64_t letzte() const { return letzte_; }
    bool gestoppt() const { return gestoppt_; }

    // For the way from a worker process: the last generation and whether
    // the run stopped, nine bytes, then four bytes a point.
    std::string alsBytes() const;
    static bool ausBytes(std::string_view bytes, Spur& ziel);

private:
    void punktSchliessen();

    const Einteilung* einteilung_;
    std::vector<std::uint16_t> kulturen_, lebende_;
    std::uint64_t kulturSumme_ = 0, lebendSumme_ = 0, generationen_ = 0;
    std::uint64_t letzte_ = 0;
    bool gestoppt_ = false;
};

class Schar {
public:
    // `mitBedingung`: the runs end at a stop condition, and the chart shows
    // the share of runs still going.
    Schar(std::uint64_t letzte, std::size_t punkte, bool mitBedingung = false);
    const Einteilung& einteilung() const { return einteilung_; }
    std::uint64_t laeufe() const { return laeufe_; }
    bool mitBedingung() const { return mitBedingung_; }

    // A run, up to its last generation.
    void hinzu(const Spur& spur);

    struct Band {
        double unten, mitte, oben; // 10th percentile, median, 90th percentile
    };
    // Over the runs that reached the point.
    Band kulturen(std::size_t punkt) const;
    Band lebende(std::size_t punkt) const;
    std::uint64_t erreicht(std::size_t punkt) const { return erreicht_[punkt]; }

    // The share of runs still going at generation g: those whose stop
    // condition had not held at g or before.
    double laufend(std::uint64_t generation) const;
    // How many runs stopped at each generation at which any did.
    const std::map<std::uint64_t, std::uint64_t>& stopps() const { return stopps_; }

    // The values an average can take: hundredths of the cultures alive, and
    // whole individuals.
    static constexpr std::size_t KULTURWERTE = 100 * dezezorizari::KULTUREN + 1;
    static constexpr std::size_t LEBENDWERTE = dezezorizari::ZELLEN + 1;

private:
    Band band(const std::uint32_t* haeufigkeit, std::size_t werte, std::uint64_t laeufe) const;

    Einteilung einteilung_;
    bool mitBedingung_;
    std::uint64_t laeufe_ = 0;
    std::vector<std::uint32_t> kulturen_, lebende_; // runs per point and value
    std::vector<std::uint64_t> erreicht_;           // runs per point
    std::map<std::uint64_t, std::uint64_t> stopps_;
};

} // namespace sim

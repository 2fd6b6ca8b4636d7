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
#include <string>
#include <string_view>
#include <vector>

#include "zaehlung.h"

// One run: at each point its average number of cultures alive, in
// hundredths, and of living individuals, as the summary counts them.
class Spur {
public:
    explicit Spur(const Einteilung& einteilung) : einteilung_(&einteilung) {}
    // Fed every generation in order from 0.
    void hinzu(std::uint64_t generation, const Zaehlung& z);

    bool vollstaendig() const { return kulturen_.size() == einteilung_->anzahl(); }
    const std::vector<std::uint16_t>& kulturen() const { return kulturen_; }
    const std::vector<std::uint16_t>& lebende() const { return lebende_; }

    // Four bytes a point, for the way from a worker process.
    std::string alsBytes() const;
    static bool ausBytes(std::string_view bytes, Spur& ziel);

private:
    void punktSchliessen();

    const Einteilung* einteilung_;
    std::vector<std::uint16_t> kulturen_, lebende_;
    std::uint64_t kulturSumme_ = 0, lebendSumme_ = 0, generationen_ = 0;
};

class Schar {
public:
    Schar(std::uint64_t letzte, std::size_t punkte);
    const Einteilung& einteilung() const { return einteilung_; }
    std::uint64_t laeufe() const { return laeufe_; }

    // A whole run; an incomplete one counts for nothing.
    void hinzu(const Spur& spur);

    struct Band {
        double unten, mitte, oben; // 10th percentile, median, 90th percentile
    };
    Band kulturen(std::size_t punkt) const;
    Band lebende(std::size_t punkt) const;

    static constexpr std::size_t KULTUREN = 901; // 0.00..9.00 alive
    static constexpr std::size_t LEBENDE = 1921; // 0..80*24 individuals

private:
    Band band(const std::uint32_t* haeufigkeit, std::size_t werte) const;

    Einteilung einteilung_;
    std::uint64_t laeufe_ = 0;
    std::vector<std::uint32_t> kulturen_, lebende_; // runs per point and value
};

// The course of the cultures over a run, kept in at most a fixed number of
// points whatever the run's length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zaehlen/zaehlung.h"

namespace sim {

// The points of a course at most: one for each column of a chart.
inline constexpr std::size_t PUNKTE = 1000;

// Generations 0..letzte spread evenly over at most `punkte` points.
class Einteilung {
public:
    Einteilung(std::uint64_t letzte, std::size_t punkte);
    std::size_t anzahl() const { return anzahl_; }
    std::uint64_t letzte() const { return letzte_; }
    std::size_t punkt(std::uint64_t generation) const;
    // The mean generation of a point.
    double mitte(std::size_t punkt) const;

private:
    std::uint64_t erste(std::size_t punkt) const;
    std::uint64_t letzte_;
    std::size_t anzahl_;
};

class Verlauf {
public:
    // A run of generations 0..letzte, averaged into at most `punkte` points.
    Verlauf(std::uint64_t letzte, std::size_t punkte);
    // A run that may end before `letzte`: its points span the generations it
    // reached, each point twice as many generations whenever they run out.
    static Verlauf offen(std::size_t punkte);
    void hinzu(std::uint64_t generation, const Zaehlung& z);
    // The last generation added taken out again, with the counts it was
    // added with: the sums are as before it came, exactly while they stay
    // integers a double holds (below 2^53). Pairs of points an open course
    // joined for it stay joined; whoever needs them apart keeps the course
    // as it was before (see zusammenlegenBei).
    void weg(std::uint64_t generation, const Zaehlung& z);
    // Whether adding `generation` joins pairs of points of an open course.
    bool zusammenlegenBei(std::uint64_t generation) const {
        return offen_ && generation / breite_ >= kapazitaet_;
    }
    // An open course's points joined in pairs until at most `punkte` are left.
    void vergroebern(std::size_t punkte);
    // The memory the points take.
    std::size_t bytes() const { return sizeof(Verlauf) + summen_.capacity() * sizeof(Summe); }

    struct Punkt {
        double generation;                                       // mean generation of the point
        std::array<double, dezezorizari::KULTUREN + 1> kultur{}; // mean count of each culture
    };
    std::vector<Punkt> punkte() const;
    // The last generation of the chart's axis.
    std::uint64_t letzte() const { return offen_ ? erreicht_ : einteilung_.letzte(); }

private:
    struct Summe {
        double generationen = 0;
        std::array<double, dezezorizari::KULTUREN + 1> kultur{};
        std::uint64_t zaehler = 0;
    };
    void zusammenlegen();

    Einteilung einteilung_;
    std::vector<Summe> summen_; // in the open form only as far as reached
    std::size_t kapazitaet_ = 0;
    bool offen_ = false;
    std::uint64_t breite_ = 1, erreicht_ = 0; // generations a point, in the open form
};

} // namespace sim

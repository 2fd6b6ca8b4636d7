// What the window keeps of the generations it shows: each one's counts, as
// the runner's CSV has them, and the cultures' course for the chart.
#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

// The generations shown since the population was thrown or opened: each
// one's counts as the runner's CSV lines, and the cultures' course averaged
// into at most sim::PUNKTE points.
class Mitschrift {
public:
    // Starts anew at `generation`, the world shown now.
    void beginnen(std::uint64_t generation, const sim::Zaehlung& zaehlung);
    // The next generation shown, from the sweep's census.
    void hinzu(std::uint64_t generation, const sim::Zaehlung& zaehlung);
    // The last generation taken back, and the counts of the one shown
    // replaced after a stroke of the pen: the course is made anew from the
    // counts kept when next asked for, as the same sums in the same order.
    void zurueck();
    void ersetzen(const sim::Zaehlung& zaehlung);
    // The memory the counts take.
    std::size_t bytes() const { return sizeof(Mitschrift) + zeilen_.capacity() * sizeof(Zeile); }

    std::uint64_t generation() const { return generation_; }
    std::uint64_t erste() const { return erste_; }
    const sim::Zaehlung& zaehlung() const { return zaehlung_; }
    // The course over the generations since the first, counted from 0.
    const sim::Verlauf& verlauf() const;
    // What `dazodizi-sim --stats` writes for the same generations.
    QByteArray csv() const;

private:
    // A generation's counts as the CSV has them, each in the 16 bits a
    // count of the world's cells needs: 28 bytes a generation.
    using Zeile = std::array<std::uint16_t, sim::STUFENFELDER.size() + dezezorizari::KULTUREN>;
    static_assert(dezezorizari::ZELLEN <= UINT16_MAX);
    static Zeile zeile(const sim::Zaehlung& z);
    static sim::Zaehlung zaehlung(const Zeile& zeile);

    std::vector<Zeile> zeilen_;
    mutable sim::Verlauf verlauf_ = sim::Verlauf::offen(sim::PUNKTE);
    mutable bool veraltet_ = false; // verlauf_ is to be made anew from zeilen_
    sim::Zaehlung zaehlung_;
    std::uint64_t generation_ = 0, erste_ = 0;
};

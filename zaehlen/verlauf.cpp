/*
 * Einteilung spreads generations 0..letzte over equal points; Verlauf sums each culture's counts
 * and the generation numbers per point, and punkte() divides by the count to give means. A fixed
 * course finds its point through the Einteilung; an open one uses generation / breite_ and joins
 * pairs of points, doubling breite_, when a generation would land at kapazitaet_ or beyond. weg
 * takes the last hinzu out again.
 */
#include "zaehlen/verlauf.h"

#include <algorithm>

namespace sim {

using dezezorizari::KULTUREN;

// letzte 9 and 1000 points give 10 points of one generation; 0 points give 1.
Einteilung::Einteilung(std::uint64_t letzte, std::size_t punkte)
    : letzte_(letzte), anzahl_(static_cast<std::size_t>(
                           std::min<std::uint64_t>(letzte + 1, std::max<std::size_t>(punkte, 1)))) {
}

std::size_t Einteilung::punkt(std::uint64_t generation) const {
    // No point stands for more than its share.
    const auto i = static_cast<std::size_t>(static_cast<long double>(generation) * anzahl_ /
                                            (static_cast<long double>(letzte_) + 1));
    return std::min(i, anzahl_ - 1);
}

std::uint64_t Einteilung::erste(std::size_t p) const {
    // Past the last point, so mitte of the last point ends at letzte.
    if (p >= anzahl_) return letzte_ + 1;
    std::uint64_t von = 0, bis = letzte_;
    // Binary search for the smallest generation whose point is at least p; it relies on punkt
    // never decreasing as generation grows.
    while (von < bis) {
        const std::uint64_t m = von + (bis - von) / 2;
        if (punkt(m) >= p)
            bis = m;
        else
            von = m + 1;
    }
    return von;
}

double Einteilung::mitte(std::size_t p) const {
    const std::uint64_t a = erste(p), b = erste(p + 1) - 1;
    // Point 2 of the split above spans 5..7, so its middle is 6.
    return static_cast<double>(a) + static_cast<double>(b - a) / 2;
}

Verlauf::Verlauf(std::uint64_t letzte, std::size_t punkte)
    : einteilung_(letzte, punkte), summen_(einteilung_.anzahl()), kapazitaet_(summen_.size()) {}

Verlauf Verlauf::offen(std::size_t punkte) {
    // The Einteilung gives the most points; every point begins a generation
    // wide, and the points are made as the run reaches them.
    Verlauf v(0, 1);
    v.kapazitaet_ = std::max<std::size_t>(punkte, 2);
    v.summen_.clear();
    v.offen_ = true;
    return v;
}

// Pairs of points become one, of twice the generations.
void Verlauf::zusammenlegen() {
    // An odd last point stays alone: 5 points become (0+1), (2+3), (4). Writing index i only after
    // reading 2i and 2i+1 lets it work in place.
    const std::size_t haelfte = (summen_.size() + 1) / 2;
    for (std::size_t i = 0; i < haelfte; ++i) {
        Summe s = summen_[2 * i];
        if (2 * i + 1 < summen_.size()) {
            const Summe& b = summen_[2 * i + 1];
            s.generationen += b.generationen;
            for (int k = 1; k <= KULTUREN; ++k) s.kultur[k] += b.kultur[k];
            s.zaehler += b.zaehler;
        }
        summen_[i] = s;
    }
    summen_.resize(haelfte);
    // Point i of width 2w now covers generations 2i*w up to (2i+2)*w-1, the two points it was made
    // from.
    breite_ *= 2;
}

void Verlauf::vergroebern(std::size_t punkte) {
    if (!offen_) return;
    while (summen_.size() > std::max<std::size_t>(punkte, 1)) zusammenlegen();
    kapazitaet_ = std::min(kapazitaet_, std::max<std::size_t>(punkte, 2));
    summen_.shrink_to_fit();
}

void Verlauf::hinzu(std::uint64_t generation, const Zaehlung& z) {
    std::size_t punkt = 0;
    if (offen_) {
        erreicht_ = generation;
        // Fed in order, generation kapazitaet*breite is the first to overflow; one join halves its
        // index, e.g. generation 1000 at capacity 1000 lands in point 500.
        if (zusammenlegenBei(generation)) zusammenlegen();
        punkt = static_cast<std::size_t>(generation / breite_);
        if (punkt >= summen_.size()) summen_.resize(punkt + 1);
    } else {
        punkt = einteilung_.punkt(generation);
    }
    Summe& s = summen_[punkt];
    // Summing generation numbers lets punkte() place a partly filled point at the mean of the
    // generations it holds.
    s.generationen += static_cast<double>(generation);
    for (int k = 1; k <= KULTUREN; ++k) s.kultur[k] += z.kultur[k];
    ++s.zaehler;
}

void Verlauf::weg(std::uint64_t generation, const Zaehlung& z) {
    const std::size_t punkt =
        offen_ ? static_cast<std::size_t>(generation / breite_) : einteilung_.punkt(generation);
    // An empty or unreached point has nothing to take out.
    if (punkt >= summen_.size() || summen_[punkt].zaehler == 0) return;
    Summe& s = summen_[punkt];
    s.generationen -= static_cast<double>(generation);
    for (int k = 1; k <= KULTUREN; ++k) s.kultur[k] -= z.kultur[k];
    // An emptied point is reset to exact zeros, dropping any rounding left in its doubles.
    if (--s.zaehler == 0) s = Summe{};
    if (offen_) {
        if (generation > 0) erreicht_ = generation - 1;
        while (!summen_.empty() && summen_.back().zaehler == 0) summen_.pop_back();
    }
}

std::vector<Verlauf::Punkt> Verlauf::punkte() const {
    std::vector<Punkt> ergebnis;
    for (const Summe& s : summen_) {
        // Points no generation reached are left out of the result.
        if (s.zaehler == 0) continue;
        Punkt p;
        const auto n = static_cast<double>(s.zaehler);
        p.generation = s.generationen / n;
        for (int k = 1; k <= KULTUREN; ++k) p.kultur[k] = s.kultur[k] / n;
        ergebnis.push_back(p);
    }
    return ergebnis;
}
} // namespace sim

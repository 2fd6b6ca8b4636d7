/*
 * Turns a world or its census into counts per generation, and condenses whole runs into chart
 * points and one summary row. Zaehlung is filled from a BESTAND and written as a CSV line.
 * Kulturfolge tracks which cultures are alive from one world to the next. Einteilung maps
 * generations onto a fixed number of points, and Verlauf sums counts per point and averages them.
 * Bilanz is fed each generation in order and keeps when each culture, and then everyone, was gone.
 */
#include "zaehlung.h"

#include <algorithm>
#include <charconv>

namespace sim {

using namespace dezezorizari;

Zaehlung Zaehlung::aus(const BESTAND& b) {
    Zaehlung z;
    // The empty cells are summed over all three entries of LEER, while the two living stages are
    // split by sex.
    z.leer = b.STUFE[LEER][0] + b.STUFE[LEER][1] + b.STUFE[LEER][2];
    z.jungWeiblich = b.STUFE[JUNGTIER][WEIBLICH];
    z.jungMaennlich = b.STUFE[JUNGTIER][MAENNLICH];
    z.erwachsenWeiblich = b.STUFE[ERWACHSEN][WEIBLICH];
    z.erwachsenMaennlich = b.STUFE[ERWACHSEN][MAENNLICH];
    // Cultures are numbered 1 to 9; slot 0 stays zero.
    for (std::size_t k = 1; k <= 9; ++k) z.kultur[k] = b.KULTUR[k];
    return z;
}

std::uint16_t Kulturfolge::naechste(const RAUM& welt) {
    // The grid is walked as one flat run of ZELLEN cells in storage order.
    const DAROZA* zelle = &welt.Z[0][0];
    for (int k = 1; k <= 9; ++k) {
        if ((lebend_ >> k & 1U) == 0) continue;
        // The search starts where the culture was last seen and wraps from the last cell to cell
        // 0. zuletzt_ starts at 0 for every culture.
        int i = zuletzt_[static_cast<std::size_t>(k)];
        int gesucht = 0;
        while (gesucht < ZELLEN && zelle[i].KULTUR != k) {
            ++gesucht;
            i = i + 1 == ZELLEN ? 0 : i + 1;
        }
        // A culture missing from every cell loses its bit and is never searched for again.
        if (gesucht == ZELLEN)
            lebend_ = static_cast<std::uint16_t>(lebend_ & ~(1U << k));
        else
            zuletzt_[static_cast<std::size_t>(k)] = i;
    }
    return lebend_;
}

Lage Zaehlung::lage() const {
    Lage l;
    for (int k = 1; k <= 9; ++k) {
        // Example: cultures 2 and 5 with individuals give kulturen 0x24, and lebende is the sum of
        // slots 1 to 9.
        l.lebende += kultur[static_cast<std::size_t>(k)];
        if (kultur[static_cast<std::size_t>(k)] > 0)
            l.kulturen |= static_cast<std::uint16_t>(1U << k);
    }
    return l;
}

std::uint32_t Zaehlung::lebende() const {
    std::uint32_t n = 0;
    for (int k = 1; k <= 9; ++k) n += kultur[k];
    return n;
}

const char* Zaehlung::csvKopf() {
    return "generation,empty,young_female,young_male,adult_female,adult_male,culture_1,culture_2,"
           "culture_3,culture_4,culture_5,culture_6,culture_7,culture_8,culture_9\n";
}

void Zaehlung::csvZeile(std::uint64_t generation, std::string& ziel) const {
    // 200 bytes are enough: 20 digits for the generation, 14 counts of at most 10 digits, 14
    // commas and the line end make 175.
    char puffer[200];
    char* p = std::to_chars(puffer, puffer + sizeof puffer, generation).ptr;
    for (std::uint32_t wert :
         {leer, jungWeiblich, jungMaennlich, erwachsenWeiblich, erwachsenMaennlich, kultur[1],
          kultur[2], kultur[3], kultur[4], kultur[5], kultur[6], kultur[7], kultur[8], kultur[9]}) {
        *p++ = ',';
        p = std::to_chars(p, puffer + sizeof puffer, wert).ptr;
    }
    *p++ = '\n';
    ziel.append(puffer, p);
}

Einteilung::Einteilung(std::uint64_t letzte, std::size_t punkte)
    : letzte_(letzte), anzahl_(static_cast<std::size_t>(
                           std::min<std::uint64_t>(letzte + 1, std::max<std::size_t>(punkte, 1)))) {
}

std::size_t Einteilung::punkt(std::uint64_t generation) const {
    // No point stands for more than its share.
    const auto i = static_cast<std::size_t>(static_cast<long double>(generation) * anzahl_ /
                                            (static_cast<long double>(letzte_) + 1));
    // The clamp keeps rounding from ever yielding anzahl_.
    return std::min(i, anzahl_ - 1);
}

std::uint64_t Einteilung::erste(std::size_t p) const {
    // Past the last point, this returns letzte+1, so the last point's end is erste(p+1)-1.
    if (p >= anzahl_) return letzte_ + 1;
    std::uint64_t von = 0, bis = letzte_;
    // punkt never decreases with the generation, so a binary search finds the smallest generation
    // in point p. In the example above, erste(2) is 5.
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
    // The midpoint of the point's first and last generation: point 2 above spans 5..7 and gives
    // 6.0, and point 1 spans 3..4 and gives 3.5.
    return static_cast<double>(a) + static_cast<double>(b - a) / 2;
}

Verlauf::Verlauf(std::uint64_t letzte, std::size_t punkte)
    : einteilung_(letzte, punkte), summen_(einteilung_.anzahl()) {}

Verlauf Verlauf::offen(std::size_t punkte) {
    // The Einteilung gives the most points; every point begins a generation wide.
    Verlauf v(UINT64_MAX - 1, std::max<std::size_t>(punkte, 2));
    v.offen_ = true;
    return v;
}

void Verlauf::hinzu(std::uint64_t generation, const Zaehlung& z) {
    std::size_t punkt = 0;
    if (offen_) {
        erreicht_ = generation;
        // Generations are expected in order from 0, and one call doubles the width at most once.
        // Example: 4 points of width 1 and generation 4 arriving give points {0,1} and {2,3},
        // width 2, and generation 4 lands in point 2.
        if (generation / breite_ >= summen_.size()) {
            // Full: pairs of points become one, of twice the generations.
            for (std::size_t i = 0; i < summen_.size() / 2; ++i) {
                Summe& s = summen_[i];
                // Point i is read from 2i and 2i+1, which are never below i, so no pair is
                // overwritten before it is read.
                s = summen_[2 * i];
                const Summe& b = summen_[2 * i + 1];
                s.generationen += b.generationen;
                for (int k = 1; k <= 9; ++k) s.kultur[k] += b.kultur[k];
                s.zaehler += b.zaehler;
            }
            std::fill(summen_.begin() + static_cast<std::ptrdiff_t>(summen_.size() / 2),
                      summen_.end(), Summe{});
            breite_ *= 2;
        }
        punkt = static_cast<std::size_t>(generation / breite_);
    } else {
        punkt = einteilung_.punkt(generation);
    }
    Summe& s = summen_[punkt];
    // Generation numbers are summed, so a point's x is the mean of the generations it actually
    // holds, not its start.
    s.generationen += static_cast<double>(generation);
    for (int k = 1; k <= 9; ++k) s.kultur[k] += z.kultur[k];
    ++s.zaehler;
}

std::vector<Verlauf::Punkt> Verlauf::punkte() const {
    std::vector<Punkt> ergebnis;
    for (const Summe& s : summen_) {
        // Points that no generation reached are left out, so an open run that ends early gives
        // fewer points.
        if (s.zaehler == 0) continue;
        Punkt p;
        const auto n = static_cast<double>(s.zaehler);
        p.generation = s.generationen / n;
        for (int k = 1; k <= 9; ++k) p.kultur[k] = s.kultur[k] / n;
        ergebnis.push_back(p);
    }
    return ergebnis;
}

void Bilanz::hinzu(std::uint64_t generation, std::uint16_t kulturen) {
    const auto g = static_cast<std::int64_t>(generation);
    // Generation and culture count are overwritten on every call, so they hold the last
    // generation's values. Each -1 marker is set only once, at the first generation where its
    // event held.
    generationen_ = generation;
    kulturen_ = static_cast<std::uint32_t>(std::popcount(kulturen));
    std::int64_t eine = -1;
    for (int k = 1; k <= 9; ++k) {
        if ((kulturen >> k & 1U) != 0) {
            // eine ends as the highest living culture, which matters only when exactly one lives.
            eine = k;
        } else if (ausgestorben_[k] < 0) {
            // A culture absent at generation 0 is recorded as extinct at 0.
            ausgestorben_[k] = g; // no birth can bring a culture back
        }
    }
    if (kulturen_ == 1 && alleinSeit_ < 0) {
        alleinSeit_ = g;
        alleinKultur_ = eine;
    }
    if (kulturen == 0 && leerSeit_ < 0) leerSeit_ = g; // nobody alive is no culture alive
}

const char* Bilanz::csvKopf() {
    return "seed,generations,alive,cultures_alive,extinct_1,extinct_2,extinct_3,extinct_4,"
           "extinct_5,extinct_6,extinct_7,extinct_8,extinct_9,single_culture,"
           "single_culture_generation,empty_generation\n";
}

void Bilanz::csvZeile(std::uint64_t saat, std::string& ziel) const {
    // A value of -1 stands for never, and gives an empty field between the commas.
    const auto feld = [&ziel](std::int64_t wert) {
        ziel.push_back(',');
        if (wert >= 0) ziel += std::to_string(wert); // empty where it never happened
    };
    ziel += std::to_string(saat);
    feld(static_cast<std::int64_t>(generationen_));
    feld(lebende_);
    feld(kulturen_);
    for (int k = 1; k <= 9; ++k) feld(ausgestorben_[k]);
    feld(alleinKultur_);
    feld(alleinSeit_);
    feld(leerSeit_);
    ziel.push_back('\n');
}

} // namespace sim

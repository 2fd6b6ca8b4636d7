/*
 * Counts a world's cells into a Zaehlung and writes counts as CSV rows. It folds a run's
 * per-generation counts two ways, each fed one Zaehlung per generation through hinzu. Verlauf sums
 * each generation into the point an Einteilung assigns it, and punkte averages those sums. Bilanz
 * keeps the latest totals and the first generation at which each event happened, and csvZeile
 * writes them out.
 */
#include "zaehlung.h"

#include <algorithm>
#include <charconv>

using namespace dezezorizari;

Zaehlung Zaehlung::von(const RAUM& welt) {
    // Counted by table, without a branch per cell: stage and sex together,
    // and the culture, whose slot 0 collects the empty cells.
    std::array<std::uint32_t, 9> stufe{};
    std::array<std::uint32_t, 256> kultur{};
    for (const auto& spalte : welt.Z) {
        for (const DAROZA& d : spalte) {
            // A STATUS above 2 counts as 2, and a GESCHLECHT above 2 lands in the third column.
            // The three slots of status 0 are summed as empty below.
            ++stufe[std::min<unsigned>(d.STATUS, 2) * 3 + std::min<unsigned>(d.GESCHLECHT, 2)];
            ++kultur[d.KULTUR];
        }
    }
    Zaehlung z;
    z.leer = stufe[0] + stufe[1] + stufe[2];
    z.jungWeiblich = stufe[3 + WEIBLICH];
    z.jungMaennlich = stufe[3 + MAENNLICH];
    z.erwachsenWeiblich = stufe[6 + WEIBLICH];
    z.erwachsenMaennlich = stufe[6 + MAENNLICH];
    for (int k = 1; k <= 9; ++k) z.kultur[k] = kultur[k];
    return z;
}

std::uint32_t Zaehlung::lebende() const {
    std::uint32_t n = 0;
    for (int k = 1; k <= 9; ++k) n += kultur[k];
    return n;
}

std::uint32_t Zaehlung::lebendeKulturen() const {
    std::uint32_t n = 0;
    for (int k = 1; k <= 9; ++k) n += kultur[k] > 0 ? 1 : 0;
    return n;
}

const char* Zaehlung::csvKopf() {
    return "generation,empty,young_female,young_male,adult_female,adult_male,culture_1,culture_2,"
           "culture_3,culture_4,culture_5,culture_6,culture_7,culture_8,culture_9\n";
}

void Zaehlung::csvZeile(std::uint64_t generation, std::string& ziel) const {
    // 200 bytes hold the longest row: up to 20 digits for the generation, 14 fields of a comma and
    // up to 10 digits, and the line end, 175 in all.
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

// There are never more points than generations, and always at least one: letzte 9 with 1000 points
// gives 10, and with 0 points gives 1.
Einteilung::Einteilung(std::uint64_t letzte, std::size_t punkte)
    : letzte_(letzte), anzahl_(static_cast<std::size_t>(
                           std::min<std::uint64_t>(letzte + 1, std::max<std::size_t>(punkte, 1)))) {
}

std::size_t Einteilung::punkt(std::uint64_t generation) const {
    // No point stands for more than its share.
    const auto i = static_cast<std::size_t>(static_cast<long double>(generation) * anzahl_ /
                                            (static_cast<long double>(letzte_) + 1));
    // The clamp keeps a rounding of the long double from reaching anzahl_. With letzte 9 and 4
    // points, generations 0-2 go to point 0, 3-4 to 1, 5-7 to 2 and 8-9 to 3.
    return std::min(i, anzahl_ - 1);
}

std::uint64_t Einteilung::erste(std::size_t p) const {
    if (p >= anzahl_) return letzte_ + 1;
    std::uint64_t von = 0, bis = letzte_;
    // Binary search for the first generation whose point is at least p; this works because punkt
    // never decreases as the generation grows. In the example above, erste(2) is 5.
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
    // The last generation of p is one before the first of p+1: p 1 above spans 3 and 4, so its
    // middle is 3.5.
    const std::uint64_t a = erste(p), b = erste(p + 1) - 1;
    return static_cast<double>(a) + static_cast<double>(b - a) / 2;
}

Verlauf::Verlauf(std::uint64_t letzte, std::size_t punkte)
    : einteilung_(letzte, punkte), generationen_(einteilung_.anzahl()),
      summen_(einteilung_.anzahl()), zaehler_(einteilung_.anzahl()) {}

void Verlauf::hinzu(std::uint64_t generation, const Zaehlung& z) {
    const std::size_t punkt = einteilung_.punkt(generation);
    generationen_[punkt] += static_cast<double>(generation);
    for (int k = 1; k <= 9; ++k) summen_[punkt][k] += z.kultur[k];
    ++zaehler_[punkt];
}

std::vector<Verlauf::Punkt> Verlauf::punkte() const {
    std::vector<Punkt> ergebnis;
    for (std::size_t i = 0; i < einteilung_.anzahl(); ++i) {
        // Points that no generation was fed to, as after a run that stopped early, are left out,
        // so the result can hold fewer than anzahl points.
        if (zaehler_[i] == 0) continue;
        Punkt p;
        const auto n = static_cast<double>(zaehler_[i]);
        p.generation = generationen_[i] / n;
        for (int k = 1; k <= 9; ++k) p.kultur[k] = summen_[i][k] / n;
        ergebnis.push_back(p);
    }
    return ergebnis;
}

void Bilanz::hinzu(std::uint64_t generation, const Zaehlung& z) {
    const auto g = static_cast<std::int64_t>(generation);
    generationen_ = generation;
    lebende_ = z.lebende();
    kulturen_ = z.lebendeKulturen();
    std::int64_t eine = -1;
    for (int k = 1; k <= 9; ++k) {
        if (z.kultur[k] > 0) {
            // Ends as the highest culture alive, which is the lone one when exactly one lives.
            eine = k;
        } else if (ausgestorben_[k] < 0) {
            ausgestorben_[k] = g; // no birth can bring a culture back
        }
    }
    if (kulturen_ == 1 && alleinSeit_ < 0) {
        alleinSeit_ = g;
        alleinKultur_ = eine;
    }
    if (lebende_ == 0 && leerSeit_ < 0) leerSeit_ = g;
}

const char* Bilanz::csvKopf() {
    return "seed,generations,alive,cultures_alive,extinct_1,extinct_2,extinct_3,extinct_4,"
           "extinct_5,extinct_6,extinct_7,extinct_8,extinct_9,single_culture,"
           "single_culture_generation,empty_generation\n";
}

void Bilanz::csvZeile(std::uint64_t saat, std::string& ziel) const {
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

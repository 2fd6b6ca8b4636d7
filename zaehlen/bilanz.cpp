/*
 * Builds a run's summary from each generation's mask of living cultures, bit k for culture k, and
 * writes it as one CSV row. Every event field holds -1 until its first occurrence and is written
 * empty while it stays -1.
 */
#include "zaehlen/bilanz.h"

#include <bit>

namespace sim {

using dezezorizari::KULTUREN;

void Bilanz::hinzu(std::uint64_t generation, std::uint16_t kulturen) {
    const auto g = static_cast<std::int64_t>(generation);
    generationen_ = generation;
    kulturen_ = static_cast<std::uint32_t>(std::popcount(kulturen));
    std::int64_t eine = -1;
    for (int k = 1; k <= KULTUREN; ++k) {
        // Bit 0 is never read; eine ends up as the highest culture alive, which is the lone
        // culture when only one is alive.
        if ((kulturen >> k & 1U) != 0) {
            eine = k;
        } else if (ausgestorben_[k] < 0) {
            // Only the first generation without the culture is kept, since the -1 test skips later
            // ones.
            ausgestorben_[k] = g; // no birth can bring a culture back
        }
    }
    // The first generation with a single culture is kept, with that culture's number.
    if (kulturen_ == 1 && alleinSeit_ < 0) {
        alleinSeit_ = g;
        alleinKultur_ = eine;
    }
    if (kulturen == 0 && leerSeit_ < 0) leerSeit_ = g; // nobody alive is no culture alive
}

const char* Bilanz::csvKopf() {
    static_assert(KULTUREN == 9, "a column for each culture");
    return "seed,generations,alive,cultures_alive,extinct_1,extinct_2,extinct_3,extinct_4,"
           "extinct_5,extinct_6,extinct_7,extinct_8,extinct_9,single_culture,"
           "single_culture_generation,empty_generation\n";
}

void Bilanz::csvZeile(std::optional<std::uint64_t> saat, std::string& ziel) const {
    const auto feld = [&ziel](std::int64_t wert) {
        ziel.push_back(',');
        if (wert >= 0) ziel += std::to_string(wert); // empty where it never happened
    };
    // The seed field has no leading comma; feld puts one before each later field, so the column
    // count stays the same without a seed.
    if (saat) ziel += std::to_string(*saat);
    feld(static_cast<std::int64_t>(generationen_));
    feld(lebende_);
    feld(kulturen_);
    for (int k = 1; k <= KULTUREN; ++k) feld(ausgestorben_[k]);
    feld(alleinKultur_);
    feld(alleinSeit_);
    feld(leerSeit_);
    ziel.push_back('\n');
}

} // namespace sim

// What a generation holds, counted: the stages and sexes, and the living
// individuals of each culture.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"

namespace sim {

// The little that a summary, a stop condition and an ensemble's chart ask of
// a generation: how many individuals live, and of which cultures.
struct Lage {
    std::uint32_t lebende = 0;
    std::uint16_t kulturen = 0; // bit k: culture k has an individual

    unsigned anzahlKulturen() const { return static_cast<unsigned>(std::popcount(kulturen)); }
};

struct Zaehlung {
    std::uint32_t leer = 0, jungWeiblich = 0, jungMaennlich = 0, erwachsenWeiblich = 0,
                  erwachsenMaennlich = 0;
    std::array<std::uint32_t, dezezorizari::KULTUREN + 1> kultur{}; // living; slot 0 unused

    static Zaehlung aus(const dezezorizari::BESTAND& bestand);
    static Zaehlung von(const dezezorizari::RAUM& welt) { return aus(dezezorizari::ZAEHLEN(welt)); }
    std::uint32_t lebende() const; // individuals of all cultures
    Lage lage() const;
    static const char* csvKopf();
    // Appends "generation,..." and a line end.
    void csvZeile(std::uint64_t generation, std::string& ziel) const;
};

// The counts by stage and sex, in the order every list of them takes: the
// CSV columns (and so Python's), the Verlauf window's table and the pen's
// choices. A cell of the kind has STATUS `status` and, where it lives,
// GESCHLECHT `geschlecht`.
struct Stufenfeld {
    const char* spalte; // its column in the CSV
    const char* zeile;  // its row in the Verlauf window's table, UTF-8
    const char* stift;  // one such cell as the pen offers it, UTF-8
    std::uint8_t status, geschlecht;
    std::uint32_t Zaehlung::*wert;
};

inline constexpr std::array<Stufenfeld, 5> STUFENFELDER = {{
    {"empty", "leere Felder", "leeres Feld", dezezorizari::LEER, 0, &Zaehlung::leer},
    {"young_female", "Jungtier, weiblich", "Jungtier, weiblich", dezezorizari::JUNGTIER,
     dezezorizari::WEIBLICH, &Zaehlung::jungWeiblich},
    {"young_male", "Jungtier, männlich", "Jungtier, männlich", dezezorizari::JUNGTIER,
     dezezorizari::MAENNLICH, &Zaehlung::jungMaennlich},
    {"adult_female", "Silberrücken, weiblich", "Silberrücken, weiblich", dezezorizari::ERWACHSEN,
     dezezorizari::WEIBLICH, &Zaehlung::erwachsenWeiblich},
    {"adult_male", "Silberrücken, männlich", "Silberrücken, männlich", dezezorizari::ERWACHSEN,
     dezezorizari::MAENNLICH, &Zaehlung::erwachsenMaennlich},
}};

} // namespace sim

// The census of a world: how many cells hold each stage and sex, and how many
// each culture. ZAEHLEN counts cell by cell; the fast sweep counts the world
// it makes from its planes (generation.h), with the same result.
#pragma once

#include <cstdint>

#include "dezezorizari/dezezorizari.h"

namespace dezezorizari {

struct BESTAND {
    // By STATUS and GESCHLECHT, each taken as 0, 1, or 2 for 2 and above.
    std::uint16_t STUFE[3][3];
    // By KULTUR; slot 0 holds the empty cells and any byte that is no culture.
    std::uint16_t KULTUR[KULTUREN + 1];

    friend bool operator==(const BESTAND&, const BESTAND&) = default;
};

BESTAND ZAEHLEN(const RAUM& R);

// The cultures the census finds alive: bit k for culture k (1 to KULTUREN).
std::uint16_t KULTUREN_IM(const BESTAND& B);

} // namespace dezezorizari

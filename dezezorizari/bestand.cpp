/*
 * Counts a world's cells by stage, sex and culture into a BESTAND, then turns that census into a
 * bitmask of the cultures still alive.
 */
#include "dezezorizari/bestand.h"

namespace dezezorizari {

BESTAND ZAEHLEN(const RAUM& R) {
    BESTAND b{};
    for (const auto& spalte : R.Z)
        for (const DAROZA& d : spalte) {
            ++b.STUFE[d.STATUS < 2 ? d.STATUS : 2][d.GESCHLECHT < 2 ? d.GESCHLECHT : 2];
            ++b.KULTUR[d.KULTUR >= 1 && d.KULTUR <= KULTUREN ? d.KULTUR : 0];
        }
    return b;
}

std::uint16_t KULTUREN_IM(const BESTAND& B) {
    std::uint16_t kulturen = 0;
    // Slot 0 is skipped, so empty cells set no bit; culture 3 alive sets bit 3, value 8.
    for (int k = 1; k <= KULTUREN; ++k)
        if (B.KULTUR[k] != 0) kulturen = static_cast<std::uint16_t>(kulturen | 1U << k);
    return kulturen;
}

} // namespace dezezorizari

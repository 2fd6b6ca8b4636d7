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

} // namespace dezezorizari

// The sweep every front end runs: the same results as GENERATION_REFERENZ,
// cell for cell and draw for draw, computed many cells at a time where the
// world allows it (schnell.h).
#pragma once

#include "bestand.h"
#include "dezezorizari.h"
#include "schnell.h"

namespace dezezorizari {

template <class Hook> void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, Hook&& nachZelle) {
    if (!schnell::PLANEN(VON)) {
        GENERATION_REFERENZ(VON, NACH, Q, nachZelle);
        return;
    }
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(&Q))
        schnell::AUSFUEHREN(VON, NACH, *mt, nachZelle);
    else
        schnell::AUSFUEHREN(VON, NACH, Q, nachZelle);
}

// The plain overload has no hook at all.
void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q);

// The sweep, and the census of the world it makes: from the fast sweep's
// planes where it ran, cell by cell where NEU did.
void GENERATION_GEZAEHLT(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, BESTAND& BESTAND_NACH);

// The same with a hook for every cell, for a front end that shows the cells
// and counts them too.
template <class Hook>
void GENERATION_GEZAEHLT(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, BESTAND& BESTAND_NACH,
                         Hook&& nachZelle) {
    if (!schnell::PLANEN(VON)) {
        GENERATION_REFERENZ(VON, NACH, Q, nachZelle);
        BESTAND_NACH = ZAEHLEN(NACH);
        return;
    }
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(&Q))
        schnell::AUSFUEHREN(VON, NACH, *mt, nachZelle);
    else
        schnell::AUSFUEHREN(VON, NACH, Q, nachZelle);
    BESTAND_NACH = schnell::GEZAEHLT();
}

} // namespace dezezorizari

// The sweep every front end runs: the same results as GENERATION_REFERENZ,
// cell for cell and draw for draw, computed many cells at a time where the
// world allows it (schnell.h).
#pragma once

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/schnell.h"

namespace dezezorizari {

template <ZELLHAKEN Hook>
void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P, Hook&& nachZelle) {
    if (!schnell::PLANEN(VON, P)) {
        GENERATION_REFERENZ(VON, NACH, Q, P, nachZelle);
        return;
    }
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(&Q))
        schnell::AUSFUEHREN(VON, NACH, *mt, nachZelle, P);
    else
        schnell::AUSFUEHREN(VON, NACH, Q, nachZelle, P);
}
template <ZELLHAKEN Hook>
void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, Hook&& nachZelle) {
    GENERATION(VON, NACH, Q, Parameter{}, nachZelle);
}

// The plain overloads have no hook at all; without P, with the defaults.
void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P);
void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q);

// The sweep, and the census of the world it makes: from the fast sweep's
// planes where it ran, cell by cell where NEU did.
void GENERATION_GEZAEHLT(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, BESTAND& BESTAND_NACH,
                         const Parameter& P = Parameter{});

// The same with a hook for every cell, for a front end that shows the cells
// and counts them too.
template <ZELLHAKEN Hook>
void GENERATION_GEZAEHLT(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, BESTAND& BESTAND_NACH,
                         Hook&& nachZelle, const Parameter& P = Parameter{}) {
    if (!schnell::PLANEN(VON, P)) {
        GENERATION_REFERENZ(VON, NACH, Q, P, nachZelle);
        BESTAND_NACH = ZAEHLEN(NACH);
        return;
    }
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(&Q))
        schnell::AUSFUEHREN(VON, NACH, *mt, nachZelle, P);
    else
        schnell::AUSFUEHREN(VON, NACH, Q, nachZelle, P);
    BESTAND_NACH = schnell::GEZAEHLT();
}

// A run in which nothing looks at the world between two generations (an
// ensemble that writes only its summary, a run to its end) keeps the world
// in the fast sweep's planes from one generation to the next, so that a
// generation is its plan and its draws and no copy between the world's
// layout and the planes'. Each generation stands for the loop
// `GENERATION(A, B, Q); A = B;`: the same worlds, the same draws in the same
// order, the cursors on the anchors. A world the plan refuses stays a world
// and goes by the reference, generation by generation, until it can enter.
// The planes are the model's, as A and B are: one run at a time goes on in
// them, and the calls below ask about the world last taken.

// Takes the world VON into the planes, by the rings as they stand; they must
// not change while the run goes on in the planes.
void EBENEN_BETRETEN(const RAUM& VON);

// One generation of the world taken, drawn from Q, by the rules P.
void EBENEN_GENERATION(Zufallsquelle& Q, const Parameter& P = Parameter{});

// The census of the world taken, as ZAEHLEN counts it, and which cultures
// live in it: bit k for culture k (1 to 9).
BESTAND EBENEN_GEZAEHLT();
std::uint16_t EBENEN_KULTUREN();

// The world taken, as the loop leaves it in A and B, into WELT; the run may
// go on in the planes.
void EBENEN_AUSLESEN(RAUM& WELT);

// Whether the world taken is in the planes; false while the reference sweeps it.
bool EBENEN_GEPLANT();

} // namespace dezezorizari

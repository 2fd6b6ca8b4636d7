// The population model: the cell record, the two worlds, the index rings that
// join the world's edges, and the rules that compute a cell's next state.
//
// The state lives in module-level variables on purpose: the window, the
// headless runner and the benchmarks all drive this one set of worlds and
// cursors, so every front end runs the rules through the same code path.
// Randomness is never taken from a hidden generator; every routine that draws
// is handed the source to draw from.
#pragma once

#include <concepts>
#include <cstdint>

#include "dezezorizari/parameter.h"
#include "dezezorizari/zufallsquelle.h"

namespace dezezorizari {

inline constexpr int SPALTEN = 80;
inline constexpr int ZEILEN = 24;
inline constexpr int ZELLEN = SPALTEN * ZEILEN;
// The cultures are numbered from 1 to KULTUREN; an empty cell has KULTUR 0,
// so a table by KULTUR has KULTUREN + 1 slots.
inline constexpr int KULTUREN = 9;

// Field values the rules give meaning to.
enum : std::uint8_t { LEER = 0, JUNGTIER = 1, ERWACHSEN = 2 }; // STATUS
enum : std::uint8_t { WEIBLICH = 1, MAENNLICH = 2 };           // GESCHLECHT

struct DAROZA {
    std::uint8_t STATUS;
    std::uint8_t ALTER;
    std::uint8_t GESCHLECHT;
    std::uint8_t KULTUR;
    std::uint8_t MACHT;

    friend bool operator==(const DAROZA&, const DAROZA&) = default;
};
static_assert(sizeof(DAROZA) == 5);

// A world of 80 by 24 cells, addressed [x, y] from 1 and stored column by
// column. Clearing is `RAUM{}` or `= {}`, copying plain assignment: both are
// one block operation on a trivially copyable array.
struct RAUM {
    DAROZA Z[SPALTEN][ZEILEN];

    DAROZA& operator()(std::int32_t x, std::int32_t y) { return Z[x - 1][y - 1]; }
    const DAROZA& operator()(std::int32_t x, std::int32_t y) const { return Z[x - 1][y - 1]; }

    friend bool operator==(const RAUM&, const RAUM&) = default;
};
static_assert(sizeof(RAUM) == ZELLEN * sizeof(DAROZA));

// A node of the column ring (1..80) or the row ring (1..24).
struct INHALT;
using ZAHL = INHALT*;
struct INHALT {
    std::int32_t I;
    ZAHL V;
    ZAHL N;
};

extern RAUM A;  // current generation
extern RAUM B;  // generation being computed
extern ZAHL X;  // column cursor
extern ZAHL Y;  // row cursor
extern ZAHL XA; // anchor of the column ring, node 1
extern ZAHL YA; // anchor of the row ring, node 1
extern ZAHL N;  // newest node while the rings are built

// Builds both rings. Leaves X on column 80 and Y and N on row 24.
void AUFBAU();
// Free a ring from the given node up to the node before its anchor, deepest
// node first. The argument is a copy; no module pointer moves.
void ABBAUX(ZAHL p);
void ABBAUY(ZAHL p);
// Frees both rings if they are built and sets every ring pointer to null, so
// that nothing can follow a freed node.
void RINGE_ABBAUEN();

// Throws a fresh random population onto VON: every cell empty, young or adult
// with equal chance, and a fresh individual's sex, power and culture uniform.
// Every cell starts at ALTER 0, so a reseed after a long run is as healthy as
// the population at start-up. The stages come in the ratio of P.start, the
// cultures from 1 to P.kulturen; every draw is made, also from a range of
// one value, so that the draws' order never depends on the parameters.
void ZUFALL(RAUM& VON, Zufallsquelle& Q, const Parameter& P);
void ZUFALL(RAUM& VON, Zufallsquelle& Q); // with the defaults

// The neighbourhood tests ask about the cell of R under the cursors; they only
// read R and never move the cursors.
bool UMGEBUNGLEER(const RAUM& R, const ZAHL& X, const ZAHL& Y);
bool UMGEBUNGMAENNLICHERERWACHSENER(const RAUM& R, const ZAHL& X, const ZAHL& Y);
bool STAERKERESMAENNCHEN(const RAUM& R, const ZAHL& X, const ZAHL& Y);
// The culture of the strongest adult male among the neighbours (the first in
// examination order on equal power); 0 when no adult male of power 1 or more
// stands there.
std::int32_t KULTURSTAERKSTESMAENNCHENANNEHMEN(const RAUM& R, const ZAHL& X, const ZAHL& Y);

// Birth rule for the empty cell under the cursors: writes a newborn into
// ERGEBNIS, or a copy of the cell. Draws once from Q for a birth, never
// otherwise.
void KIND(const RAUM& R, const ZAHL& X, const ZAHL& Y, DAROZA& ERGEBNIS, Zufallsquelle& Q);

// The next state of the cell under the cursors. Raises that cell's ALTER in R
// (its only write) and leaves the cursors where they stand.
DAROZA NEU(RAUM& R, ZAHL& X, ZAHL& Y, Zufallsquelle& Q, const Parameter& P);
DAROZA NEU(RAUM& R, ZAHL& X, ZAHL& Y, Zufallsquelle& Q); // with the defaults

// A hook run after each cell of a sweep: `nachZelle(x, y, zelle)`.
template <class Hook>
concept ZELLHAKEN = std::invocable<Hook&, std::int32_t, std::int32_t, const DAROZA&>;

// One whole generation from VON into NACH, rows outer and columns inner,
// through the module cursors from the anchors, with NEU for every cell: the
// plain statement of the sweep, kept beside the fast one as its reference.
// `nachZelle(x, y, zelle)` runs right after each cell is stored.
template <ZELLHAKEN Hook>
void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P,
                         Hook&& nachZelle) {
    Y = YA;
    X = XA;
    do {
        do {
            DAROZA& ziel = NACH(X->I, Y->I);
            ziel = NEU(VON, X, Y, Q, P);
            nachZelle(X->I, Y->I, static_cast<const DAROZA&>(ziel));
            X = X->N;
        } while (X != XA);
        Y = Y->N;
    } while (Y != YA);
}

template <ZELLHAKEN Hook>
void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, Hook&& nachZelle) {
    GENERATION_REFERENZ(VON, NACH, Q, Parameter{}, nachZelle);
}

void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P);
void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q);

} // namespace dezezorizari

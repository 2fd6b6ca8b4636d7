/*
 * Sends the plain overloads to the templated sweep with an empty hook, and holds the one run that
 * stays between generations: the world either in the fast planes or, where the plan refuses it, as
 * a RAUM that the reference sweeps until it can enter. The other EBENEN_ calls expect
 * EBENEN_BETRETEN to have run first, and each reads the world from whichever place holds it.
 */
#include "dezezorizari/generation.h"

namespace dezezorizari {

void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P) {
    GENERATION(VON, NACH, Q, P, schnell::KEIN_HAKEN{});
}

void GENERATION(RAUM& VON, RAUM& NACH, Zufallsquelle& Q) {
    GENERATION(VON, NACH, Q, Parameter{}, schnell::KEIN_HAKEN{});
}

void GENERATION_GEZAEHLT(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, BESTAND& BESTAND_NACH,
                         const Parameter& P) {
    GENERATION_GEZAEHLT(VON, NACH, Q, BESTAND_NACH, schnell::KEIN_HAKEN{}, P);
}

namespace {

// A world the plan refuses, kept as a world while the run goes on without
// the planes, and the next world the reference makes of it.
struct {
    // Says which place holds the world: welt and naechste count only while this is false.
    bool inEbenen = false;
    RAUM welt;
    RAUM naechste;
} verbleib;

} // namespace

void EBENEN_BETRETEN(const RAUM& VON) {
    verbleib.inEbenen = schnell::VERBLEIB_EINLESEN(VON);
    if (!verbleib.inEbenen) verbleib.welt = VON;
}

void EBENEN_GENERATION(Zufallsquelle& Q, const Parameter& P) {
    // Outside the planes a generation is the reference sweep and a copy back. After each such
    // generation the world tries to enter again, so a world that the plan later accepts goes back
    // into the planes on the next call.
    if (!verbleib.inEbenen) {
        GENERATION_REFERENZ(verbleib.welt, verbleib.naechste, Q, P);
        verbleib.welt = verbleib.naechste;
        verbleib.inEbenen = schnell::VERBLEIB_EINLESEN(verbleib.welt);
        return;
    }
    // Plan, draw, finish, in that order: the draws from Q fall between the plan and the finish.
    // The cast picks the Mt19937Quelle overload when Q is one, and the general one otherwise.
    const schnell::ZUEGE zuege = schnell::VERBLEIB_PLANEN(P);
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(&Q))
        schnell::VERBLEIB_ZIEHEN(zuege, *mt);
    else
        schnell::VERBLEIB_ZIEHEN(zuege, Q);
    schnell::VERBLEIB_ABSCHLIESSEN();
}

BESTAND EBENEN_GEZAEHLT() {
    return verbleib.inEbenen ? schnell::VERBLEIB_BESTAND() : ZAEHLEN(verbleib.welt);
}

std::uint16_t EBENEN_KULTUREN() {
    if (verbleib.inEbenen) return schnell::VERBLEIB_KULTUREN();
    return KULTUREN_IM(ZAEHLEN(verbleib.welt));
}

void EBENEN_AUSLESEN(RAUM& WELT) {
    if (verbleib.inEbenen)
        schnell::VERBLEIB_AUSLESEN(WELT);
    else
        WELT = verbleib.welt;
}

bool EBENEN_GEPLANT() {
    return verbleib.inEbenen;
}

} // namespace dezezorizari

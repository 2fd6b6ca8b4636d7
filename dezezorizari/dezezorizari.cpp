#include "dezezorizari/dezezorizari.h"

#include <algorithm>
#include <array>

namespace dezezorizari {

RAUM A;
RAUM B;
ZAHL X = nullptr;
ZAHL Y = nullptr;
ZAHL XA = nullptr;
ZAHL YA = nullptr;
ZAHL N = nullptr;

namespace {

// Builds one ring 1..laenge; the cursor ends on the last node, the anchor on
// node 1. Shared by both rings so that they are built by the same steps.
void ringAufbauen(ZAHL& anker, ZAHL& cursor, std::int32_t laenge) {
    std::int32_t zaehler = 1;
    N = new INHALT{zaehler, nullptr, nullptr};
    anker = N;
    cursor = N;
    do {
        ++zaehler;
        N = new INHALT{zaehler, nullptr, nullptr};
        cursor->N = N;
        N->V = cursor;
        cursor = N;
    } while (zaehler != laenge);
    cursor->N = anker;
    anker->V = cursor;
}

void ringAbbauen(ZAHL p, ZAHL anker) {
    if (p->N != anker) ringAbbauen(p->N, anker);
    delete p;
}

// The eight neighbours of the cell under the cursors, in the examination
// order: above left, above, above right, left, right, below left, below,
// below right. Reached only through the ring links, so the edges wrap.
using Nachbarn = std::array<const DAROZA*, 8>;

Nachbarn nachbarn(const RAUM& R, const ZAHL& X, const ZAHL& Y) {
    const std::int32_t links = X->V->I, mitte = X->I, rechts = X->N->I;
    const std::int32_t oben = Y->V->I, zeile = Y->I, unten = Y->N->I;
    return {&R(links, oben),   &R(mitte, oben),  &R(rechts, oben), &R(links, zeile),
            &R(rechts, zeile), &R(links, unten), &R(mitte, unten), &R(rechts, unten)};
}

bool erwachsenesMaennchen(const DAROZA& d) {
    return d.STATUS == ERWACHSEN && d.GESCHLECHT == MAENNLICH;
}

void leeren(DAROZA& d) {
    d = DAROZA{};
}

} // namespace

void AUFBAU() {
    ringAufbauen(XA, X, SPALTEN);
    ringAufbauen(YA, Y, ZEILEN);
}

void ABBAUX(ZAHL p) {
    ringAbbauen(p, XA);
}
void ABBAUY(ZAHL p) {
    ringAbbauen(p, YA);
}

void RINGE_ABBAUEN() {
    if (XA != nullptr) ABBAUX(XA);
    if (YA != nullptr) ABBAUY(YA);
    X = Y = XA = YA = N = nullptr;
}

void ZUFALL(RAUM& VON, Zufallsquelle& Q) {
    ZUFALL(VON, Q, Parameter{});
}

void ZUFALL(RAUM& VON, Zufallsquelle& Q, const Parameter& P) {
    const std::int32_t stufen = P.start.summe();
    const std::int32_t jungAb = P.start.leer;
    const std::int32_t erwachsenAb = P.start.leer + P.start.jung;
    for (std::int32_t y = 1; y <= ZEILEN; ++y) {
        for (std::int32_t x = 1; x <= SPALTEN; ++x) {
            DAROZA& zelle = VON(x, y);
            const std::int32_t stufe = Q.ziehe(stufen);
            zelle.STATUS = stufe < jungAb ? LEER : stufe < erwachsenAb ? JUNGTIER : ERWACHSEN;
            zelle.ALTER = 0;
            if (zelle.STATUS == LEER) {
                zelle.GESCHLECHT = zelle.MACHT = zelle.KULTUR = 0;
                continue;
            }
            zelle.GESCHLECHT = static_cast<std::uint8_t>(1 + Q.ziehe(2));
            zelle.MACHT = static_cast<std::uint8_t>(1 + Q.ziehe(9));
            zelle.KULTUR = static_cast<std::uint8_t>(1 + Q.ziehe(P.kulturen));
        }
    }
}

// The rules proper work on the cell and its eight neighbours, gathered once
// per cell; the functions of the header gather them for a single question.
namespace {

bool umgebungLeer(const DAROZA& mitte, const Nachbarn& nachbarn) {
    std::int32_t Z = 0;
    for (const DAROZA* n : nachbarn) Z += n->KULTUR != mitte.KULTUR;
    return Z == 8;
}

bool fremdesMaennchen(const DAROZA& mitte, const Nachbarn& nachbarn) {
    std::int32_t Z = 0;
    for (const DAROZA* n : nachbarn) Z += erwachsenesMaennchen(*n) && n->KULTUR != mitte.KULTUR;
    return Z != 0;
}

bool staerkeresMaennchen(const DAROZA& mitte, const Nachbarn& nachbarn) {
    const std::int32_t Z = mitte.MACHT;
    std::int32_t I = 0;
    for (const DAROZA* n : nachbarn) I += erwachsenesMaennchen(*n) && n->MACHT > Z;
    return I != 0;
}

std::int32_t kulturDesStaerksten(const Nachbarn& nachbarn) {
    // The strongest power seen is kept apart from the culture it belongs to;
    // comparing with the culture number would let a weaker male win.
    std::int32_t staerkste = 0;
    std::int32_t Z = 0;
    for (const DAROZA* n : nachbarn) {
        if (erwachsenesMaennchen(*n) && n->MACHT > staerkste) {
            staerkste = n->MACHT;
            Z = n->KULTUR;
        }
    }
    return Z;
}

void kind(const DAROZA& zelle, const Nachbarn& nachbarn, DAROZA& ERGEBNIS, Zufallsquelle& Q) {
    struct ELTER {
        bool M;
        bool W;
        std::uint8_t MACHT;
    };
    // Slot k for culture k. Slot 0 takes every neighbour that is no parent,
    // the young, the empty and any culture outside 1..KULTUREN, and is never
    // read.
    ELTER ELTERN[KULTUREN + 1] = {};
    bool paar = false;

    for (const DAROZA* n : nachbarn) {
        const bool elternteil = n->STATUS == ERWACHSEN && n->KULTUR >= 1 && n->KULTUR <= KULTUREN;
        ELTER& e = ELTERN[elternteil ? n->KULTUR : 0];
        const bool maennlich = n->GESCHLECHT == MAENNLICH;
        e.W |= n->GESCHLECHT == WEIBLICH;
        e.M |= maennlich;
        e.MACHT = std::max<std::uint8_t>(e.MACHT, maennlich ? n->MACHT : 0);
        paar |= elternteil && e.M && e.W;
    }

    std::int32_t YM = 0;
    std::int32_t K = 0;
    for (std::int32_t I = 1; paar && I <= KULTUREN; ++I) {
        if (ELTERN[I].M && ELTERN[I].W && ELTERN[I].MACHT > YM) {
            YM = ELTERN[I].MACHT;
            K = I;
        }
    }

    if (YM > 0 && K > 0) {
        ERGEBNIS.STATUS = JUNGTIER;
        ERGEBNIS.ALTER = 0;
        ERGEBNIS.MACHT = static_cast<std::uint8_t>(YM);
        ERGEBNIS.GESCHLECHT = static_cast<std::uint8_t>(1 + Q.ziehe(2));
        ERGEBNIS.KULTUR = static_cast<std::uint8_t>(K);
    } else {
        ERGEBNIS = zelle;
    }
}

} // namespace

bool UMGEBUNGLEER(const RAUM& R, const ZAHL& X, const ZAHL& Y) {
    return umgebungLeer(R(X->I, Y->I), nachbarn(R, X, Y));
}

bool UMGEBUNGMAENNLICHERERWACHSENER(const RAUM& R, const ZAHL& X, const ZAHL& Y) {
    return fremdesMaennchen(R(X->I, Y->I), nachbarn(R, X, Y));
}

bool STAERKERESMAENNCHEN(const RAUM& R, const ZAHL& X, const ZAHL& Y) {
    return staerkeresMaennchen(R(X->I, Y->I), nachbarn(R, X, Y));
}

std::int32_t KULTURSTAERKSTESMAENNCHENANNEHMEN(const RAUM& R, const ZAHL& X, const ZAHL& Y) {
    return kulturDesStaerksten(nachbarn(R, X, Y));
}

void KIND(const RAUM& R, const ZAHL& X, const ZAHL& Y, DAROZA& ERGEBNIS, Zufallsquelle& Q) {
    kind(R(X->I, Y->I), nachbarn(R, X, Y), ERGEBNIS, Q);
}

DAROZA NEU(RAUM& R, ZAHL& X, ZAHL& Y, Zufallsquelle& Q) {
    return NEU(R, X, Y, Q, Parameter{});
}

DAROZA NEU(RAUM& R, ZAHL& X, ZAHL& Y, Zufallsquelle& Q, const Parameter& P) {
    DAROZA& quelle = R(X->I, Y->I);
    // Read the cell before its age is raised in place: reading the record
    // right after a one-byte store to it stalls the processor.
    DAROZA ergebnis = quelle;
    ++ergebnis.ALTER; // unsigned byte: 255 wraps to 0
    quelle.ALTER = ergebnis.ALTER;
    const Nachbarn n = nachbarn(R, X, Y);

    if (quelle.STATUS == LEER) {
        kind(quelle, n, ergebnis, Q);
        return ergebnis;
    }
    if (umgebungLeer(quelle, n) || ergebnis.ALTER >= P.maxAlter) {
        leeren(ergebnis);
        return ergebnis;
    }
    if (quelle.STATUS != JUNGTIER) return ergebnis;

    if (P.fremdeMaennchen && fremdesMaennchen(quelle, n)) {
        leeren(ergebnis);
        return ergebnis;
    }
    if (quelle.GESCHLECHT == WEIBLICH) {
        ergebnis.STATUS = ERWACHSEN;
        ergebnis.GESCHLECHT = WEIBLICH;
        ergebnis.KULTUR = static_cast<std::uint8_t>(kulturDesStaerksten(n));
        ergebnis.MACHT = quelle.MACHT;
        if (ergebnis.KULTUR == 0) leeren(ergebnis);
        return ergebnis;
    }
    if (quelle.GESCHLECHT == MAENNLICH) {
        if (staerkeresMaennchen(quelle, n)) {
            leeren(ergebnis);
            return ergebnis;
        }
        ergebnis.STATUS = ERWACHSEN;
        ergebnis.GESCHLECHT = MAENNLICH;
        ergebnis.KULTUR = quelle.KULTUR;
        std::int32_t Z = Q.ziehe(P.maennchenZug);
        if (Z > 9) Z = 0;
        ergebnis.MACHT = static_cast<std::uint8_t>(Z);
        if (ergebnis.MACHT == 0) leeren(ergebnis);
    }
    return ergebnis;
}

void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q, const Parameter& P) {
    GENERATION_REFERENZ(VON, NACH, Q, P, [](std::int32_t, std::int32_t, const DAROZA&) {});
}

void GENERATION_REFERENZ(RAUM& VON, RAUM& NACH, Zufallsquelle& Q) {
    GENERATION_REFERENZ(VON, NACH, Q, Parameter{});
}

} // namespace dezezorizari

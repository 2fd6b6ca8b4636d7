// A whole generation at once, with the same results as NEU cell by cell: the
// same next world, the same raised ages, the same draws in the same order.
// PLANEN decides every cell from the source world alone, which the rules
// allow because no cell's outcome depends on another cell's draw; AUSFUEHREN
// then stores the cells and makes the draws the plan asks for in sweep order.
// The layout and its reasons are explained in schnell.cpp.
//
// Reached through generation.h, which chooses between it and the reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bestand.h"
#include "dezezorizari.h"

namespace dezezorizari::schnell {

// The planned next world in sweep order (row by row, each row by column, as
// the rings give them), an array per field in the order of DAROZA, with the
// ring nodes of the sweep and their coordinates.
struct PLAN {
    std::uint8_t FELD[sizeof(DAROZA)][ZELLEN];
    ZAHL SPALTE[SPALTEN];
    ZAHL ZEILE[ZEILEN];
    std::int32_t X[SPALTEN];
    std::int32_t Y[ZEILEN];
    // The cells that still draw, by their index in FELD, in sweep order; the
    // list is written eight places at a time, hence the room behind it.
    std::int16_t ZIEHEN[ZELLEN + 8];
    std::int32_t ZIEHENDE;
};

extern PLAN P;

// Plans the next generation of VON into P, reading nothing but VON and the
// rings. False when some field of VON is outside what the rules produce: such
// a world is left to NEU, whose answer for it this plan does not guess.
bool PLANEN(const RAUM& VON);

// Raises every age in VON and stores the planned cells into NACH, the cells
// that draw still without their draw.
void ABLEGEN(RAUM& VON, RAUM& NACH);

// The census of NACH once AUSFUEHREN has made it, from the planes, which
// then hold NACH as it was stored.
BESTAND GEZAEHLT();

// The hook of the plain sweep, which has none.
struct KEIN_HAKEN {
    void operator()(std::int32_t, std::int32_t, const DAROZA&) const {}
};

// Completes the planned generation in NACH: the draws from Q in sweep order,
// as NEU makes them, each drawn cell also written back into the planes, then
// the hook for every cell in sweep order with the cursors on it, and the
// cursors on the anchors at the end. A template over
// the source so that a final source's draw is inlined.
template <class Quelle, class Hook>
void AUSFUEHREN(RAUM& VON, RAUM& NACH, Quelle& Q, Hook& nachZelle) {
    ABLEGEN(VON, NACH);
    for (std::int32_t k = 0; k < P.ZIEHENDE; ++k) {
        const std::int32_t i = P.ZIEHEN[k];
        DAROZA& zelle = NACH(P.X[i % SPALTEN], P.Y[i / SPALTEN]);
        // A newborn draws its sex, a young male growing up his power, which
        // kills him where it comes out 0 or above 9. Both reductions are made
        // and one is kept by a mask, as are the fields: which kind of draw
        // comes next follows no pattern a branch predictor could learn.
        const std::uint8_t geburt = P.FELD[offsetof(DAROZA, STATUS)][i] == JUNGTIER ? 0xFF : 0;
        std::uint8_t Z;
        if constexpr (std::is_same_v<Quelle, Mt19937Quelle>) {
            constexpr std::uint64_t SCHWELLE_2 = Mt19937Quelle::schwelle(2);
            constexpr std::uint64_t SCHWELLE_15 = Mt19937Quelle::schwelle(15);
            const std::uint64_t maske = 0 - static_cast<std::uint64_t>(geburt != 0);
            const std::uint64_t untergrenze = (SCHWELLE_2 & maske) | (SCHWELLE_15 & ~maske);
            std::uint64_t wert = Q.roh();
            while (wert < untergrenze) [[unlikely]] wert = Q.roh();
            const auto Z2 = static_cast<std::uint8_t>(wert % 2);
            const auto Z15 = static_cast<std::uint8_t>(wert % 15);
            Z = static_cast<std::uint8_t>((Z2 & geburt) | (Z15 & ~geburt));
        } else {
            Z = static_cast<std::uint8_t>(Q.ziehe(geburt != 0 ? 2 : 15));
        }
        const auto bleibt = static_cast<std::uint8_t>(geburt | (Z >= 1 && Z <= 9 ? 0xFF : 0));
        zelle.STATUS &= bleibt;
        zelle.ALTER &= bleibt;
        zelle.GESCHLECHT =
            static_cast<std::uint8_t>(((1 + Z) & geburt) | (zelle.GESCHLECHT & bleibt & ~geburt));
        zelle.KULTUR &= bleibt;
        zelle.MACHT = static_cast<std::uint8_t>((zelle.MACHT & geburt) | (Z & bleibt & ~geburt));
        P.FELD[offsetof(DAROZA, STATUS)][i] = zelle.STATUS;
        P.FELD[offsetof(DAROZA, ALTER)][i] = zelle.ALTER;
        P.FELD[offsetof(DAROZA, GESCHLECHT)][i] = zelle.GESCHLECHT;
        P.FELD[offsetof(DAROZA, KULTUR)][i] = zelle.KULTUR;
        P.FELD[offsetof(DAROZA, MACHT)][i] = zelle.MACHT;
    }
    if constexpr (!std::is_same_v<std::remove_cvref_t<Hook>, KEIN_HAKEN>) {
        for (std::int32_t z = 0; z < ZEILEN; ++z) {
            Y = P.ZEILE[z];
            for (std::int32_t s = 0; s < SPALTEN; ++s) {
                X = P.SPALTE[s];
                nachZelle(P.X[s], P.Y[z], static_cast<const DAROZA&>(NACH(P.X[s], P.Y[z])));
            }
        }
    }
    X = XA;
    Y = YA;
}

} // namespace dezezorizari::schnell

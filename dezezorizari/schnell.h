// A whole generation at once, with the same results as NEU cell by cell: the
// same next world, the same raised ages, the same draws in the same order.
// PLANEN decides every cell from the source world alone, which the rules
// allow because no cell's outcome depends on another cell's draw; AUSFUEHREN
// then stores the cells and makes the draws the plan asks for in sweep order.
// The layout and its reasons are explained in schnell.cpp.
//
// Reached through generation.h, which chooses between it and the reference.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"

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
// rings, by the rules P. False when some field of VON is outside what the
// rules produce: such a world is left to NEU, whose answer for it this plan
// does not guess.
bool PLANEN(const RAUM& VON, const Parameter& PARAMETER = Parameter{});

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

// A source that also gives the raw numbers behind its draws, as
// Mt19937Quelle does: ziehe(n) is the first roh() not below
// Mt19937Quelle::schwelle(n), modulo n. Its draws are reduced here, free of
// branches.
template <class Quelle>
concept ROHE_QUELLE = requires(Quelle& q, std::uint64_t* ziel, std::size_t anzahl) {
    { q.roh() } -> std::same_as<std::uint64_t>;
    q.roh(ziel, anzahl);
};

// The range of a young male's power draw: 15 as a constant for the rules'
// defaults, so that the draws reduce by a constant as they always did, or
// the run's value with its threshold, worked out once per generation.
struct ZUG_FEST {
    static constexpr bool FEST = true;
    static constexpr std::uint64_t bereich() { return 15; }
    static constexpr std::uint64_t schwelle() { return Mt19937Quelle::schwelle(15); }
};
struct ZUG_LAUFEND {
    static constexpr bool FEST = false;
    explicit ZUG_LAUFEND(std::uint64_t n) : n_(n), schwelle_(Mt19937Quelle::schwelle(n)) {}
    std::uint64_t bereich() const { return n_; }
    std::uint64_t schwelle() const { return schwelle_; }

private:
    std::uint64_t n_;
    std::uint64_t schwelle_;
};
inline constexpr std::uint8_t MAENNCHEN_ZUG = Parameter{}.maennchenZug;
static_assert(MAENNCHEN_ZUG == ZUG_FEST::bereich());

// Calls `tun` with the draw's range `zug` (male-draw): the constant where it
// is the default.
template <class Tun> decltype(auto) MIT_ZUG(std::int32_t zug, Tun&& tun) {
    if (zug == MAENNCHEN_ZUG) return tun(ZUG_FEST{});
    return tun(ZUG_LAUFEND(static_cast<std::uint64_t>(zug)));
}

// One draw as NEU makes it, from the state the plan gives the cell: the sex
// of a newborn (JUNGTIER), ziehe(2), or the power of a young male growing
// up, ziehe(n). From the final source both reductions of one raw number are
// made and one is kept by a mask: which kind of draw comes next follows no
// pattern a branch predictor could learn. `geburt` is 0xFF for a newborn.
template <class Zug> std::uint64_t WURF_SCHWELLE(std::uint8_t geburt, const Zug& zug) {
    constexpr std::uint64_t SCHWELLE_2 = Mt19937Quelle::schwelle(2);
    const std::uint64_t maske = 0 - static_cast<std::uint64_t>(geburt != 0);
    return (SCHWELLE_2 & maske) | (zug.schwelle() & ~maske);
}
template <class Zug>
std::uint8_t WURF_AUS(std::uint64_t wert, std::uint8_t geburt, const Zug& zug) {
    const auto Z2 = static_cast<std::uint8_t>(wert % 2);
    const auto Zn = static_cast<std::uint8_t>(wert % zug.bereich());
    return static_cast<std::uint8_t>((Z2 & geburt) | (Zn & ~geburt));
}
template <class Quelle, class Zug>
std::uint8_t WURF(Quelle& Q, std::uint8_t status, const Zug& zug) {
    const std::uint8_t geburt = status == JUNGTIER ? 0xFF : 0;
    if constexpr (ROHE_QUELLE<Quelle>) {
        const std::uint64_t untergrenze = WURF_SCHWELLE(geburt, zug);
        std::uint64_t wert = Q.roh();
        while (wert < untergrenze) [[unlikely]] wert = Q.roh();
        return WURF_AUS(wert, geburt, zug);
    } else {
        return static_cast<std::uint8_t>(
            Q.ziehe(geburt != 0 ? 2 : static_cast<std::int32_t>(zug.bereich())));
    }
}

// Completes the planned generation in NACH: the draws from Q in sweep order,
// as NEU makes them, each drawn cell also written back into the planes, then
// the hook for every cell in sweep order with the cursors on it, and the
// cursors on the anchors at the end. A template over
// the source so that a final source's draw is inlined.
template <class Quelle, class Hook, class Zug>
void AUSFUEHREN_MIT(RAUM& VON, RAUM& NACH, Quelle& Q, Hook& nachZelle, const Zug& zug) {
    ABLEGEN(VON, NACH);
    for (std::int32_t k = 0; k < P.ZIEHENDE; ++k) {
        const std::int32_t i = P.ZIEHEN[k];
        DAROZA& zelle = NACH(P.X[i % SPALTEN], P.Y[i / SPALTEN]);
        // A newborn draws its sex, a young male growing up his power, which
        // kills him where it comes out 0 or above 9; the fields are kept by
        // masks, as is the draw.
        const std::uint8_t geburt = P.FELD[offsetof(DAROZA, STATUS)][i] == JUNGTIER ? 0xFF : 0;
        const std::uint8_t Z = WURF(Q, P.FELD[offsetof(DAROZA, STATUS)][i], zug);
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
template <class Quelle, class Hook>
void AUSFUEHREN(RAUM& VON, RAUM& NACH, Quelle& Q, Hook& nachZelle,
                const Parameter& PARAMETER = Parameter{}) {
    MIT_ZUG(PARAMETER.maennchenZug,
            [&](const auto& zug) { AUSFUEHREN_MIT(VON, NACH, Q, nachZelle, zug); });
}

// The world kept in the planes from one generation to the next, for a run in
// which nothing looks at the world in between (generation.h gives the calls
// a front end makes). The planes hold the world with its halo, as PLANEN
// reads it, and the neighbours' planes derived from it; a generation plans
// the next world straight into a second set of planes, writes each draw into
// them as one byte, and derives the neighbours' planes of the new world, so
// that nothing goes between the planes and a world's layout. The ring order
// is read on entering and kept: the rings must not change while the world is
// in the planes.

// Enters VON into the planes; false, leaving nothing entered, when some field
// of VON is outside what the rules produce, as PLANEN refuses it.
bool VERBLEIB_EINLESEN(const RAUM& VON);

// What the draws of a generation in the planes need: the cells that draw, by
// their place in the planes, in sweep order, and the planes of the next
// world as bytes, with where cell i's planned stage, sex and power are in
// them: the stage tells a newborn (JUNGTIER) from a young male growing up, a
// draw writes the newborn's sex or the young male's power, drawn from 0 to
// ZUG - 1.
struct ZUEGE {
    const std::int16_t* ZIEHEN;
    std::int32_t ZIEHENDE;
    std::uint8_t* EBENEN;
    std::ptrdiff_t STATUS, GESCHLECHT, MACHT;
    std::int32_t ZUG;
};

// Plans the next generation of the entered world into the second planes, by
// the rules P.
ZUEGE VERBLEIB_PLANEN(const Parameter& PARAMETER = Parameter{});

// What a draw writes, by the draw: a newborn's sex 1 + Z from place 16 + Z,
// a young male's power Z from place Z, or 0 where it kills him.
inline constexpr std::uint8_t GEZOGEN[32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 1, 2};

// Makes the draws of the plan from Q in sweep order. A young male left with
// power 0, where his draw came out 0 or above 9, dies in
// VERBLEIB_ABSCHLIESSEN. The field written and its value are selected, not
// branched to, as in AUSFUEHREN. The final source's raw numbers are fetched
// in pieces: a number at a time, the source's place would go through memory,
// which every byte written might alias.
template <class Quelle, class Zug> void VERBLEIB_ZIEHEN(const ZUEGE& z, Quelle& Q, const Zug& zug) {
    // Held apart from z, which each byte written might alias.
    const std::int16_t* const ziehen = z.ZIEHEN;
    const std::int32_t ziehende = z.ZIEHENDE;
    std::uint8_t* const ebenen = z.EBENEN;
    const std::ptrdiff_t status = z.STATUS, geschlecht = z.GESCHLECHT, macht = z.MACHT;
    if constexpr (ROHE_QUELLE<Quelle>) {
        constexpr std::int32_t STUECK = 64;
        std::uint64_t werte[STUECK];
        // ziehe(2) takes any number, ziehe(n) none below its threshold.
        static_assert(Mt19937Quelle::schwelle(2) == 0 && Mt19937Quelle::schwelle(15) == 1);
        const std::uint64_t schwelle = zug.schwelle();
        for (std::int32_t k0 = 0; k0 < ziehende; k0 += STUECK) {
            const std::int32_t m = std::min(STUECK, ziehende - k0);
            Q.roh(werte, static_cast<std::size_t>(m));
            // A number rejected takes one more, past the piece from the source.
            std::int32_t j = 0;
            const auto naechster = [&] { return j < m ? werte[j++] : Q.roh(); };
            for (std::int32_t k = k0; k < k0 + m; ++k) {
                const std::ptrdiff_t i = ziehen[k];
                // All ones for a newborn: on a bool, the compiler would branch.
                const std::ptrdiff_t geburt = -std::ptrdiff_t{ebenen[status + i] == JUNGTIER};
                const std::uint64_t untergrenze = schwelle & ~static_cast<std::uint64_t>(geburt);
                std::uint64_t wert = naechster();
                while (wert < untergrenze) [[unlikely]] wert = naechster();
                const auto Zn = static_cast<std::ptrdiff_t>(wert % zug.bereich());
                const auto Z2 = static_cast<std::ptrdiff_t>(wert & 1);
                std::uint8_t gezogen;
                if constexpr (Zug::FEST) {
                    const std::ptrdiff_t platz = Zn ^ (((16 + Z2) ^ Zn) & geburt);
                    gezogen = GEZOGEN[platz];
                } else {
                    const std::ptrdiff_t kraft = Zn & -std::ptrdiff_t{Zn <= 9};
                    gezogen = static_cast<std::uint8_t>(kraft ^ (((1 + Z2) ^ kraft) & geburt));
                }
                ebenen[(macht ^ ((geschlecht ^ macht) & geburt)) + i] = gezogen;
            }
        }
    } else {
        for (std::int32_t k = 0; k < ziehende; ++k) {
            const std::ptrdiff_t i = ziehen[k];
            const bool geburt = ebenen[status + i] == JUNGTIER;
            const std::int32_t Z = Q.ziehe(geburt ? 2 : static_cast<std::int32_t>(zug.bereich()));
            ebenen[(geburt ? geschlecht : macht) + i] = static_cast<std::uint8_t>(geburt   ? 1 + Z
                                                                                  : Z <= 9 ? Z
                                                                                           : 0);
        }
    }
}
template <class Quelle> void VERBLEIB_ZIEHEN(const ZUEGE& z, Quelle& Q) {
    MIT_ZUG(z.ZUG, [&](const auto& zug) { VERBLEIB_ZIEHEN(z, Q, zug); });
}

// Completes the generation the draws have made: the dead young males
// cleared, the halo and the neighbours' planes of the new world, which from
// now on is the entered one. The cursors go to the anchors, as the sweep
// leaves them.
void VERBLEIB_ABSCHLIESSEN();

// The census of the entered world, and which cultures live in it (bit k for
// culture k), taken from the planes.
BESTAND VERBLEIB_BESTAND();
std::uint16_t VERBLEIB_KULTUREN();

// Writes the entered world into NACH by the ring order it was entered with.
// The planes stay as they are.
void VERBLEIB_AUSLESEN(RAUM& NACH);

} // namespace dezezorizari::schnell

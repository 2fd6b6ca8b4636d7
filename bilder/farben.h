// The colours of the world, one table for every view of it: the playing
// field by stage and sex, the culture monitor by culture, the lines between
// the cells, as 0xRRGGBB. The window's cells, grids and legend, the
// runner's chart and its animation all take them from here; which cell gets
// which colour is zellfarbe.h.
#pragma once

#include <array>
#include <cstdint>

namespace farben {

inline constexpr std::uint32_t WEISS = 0xFFFFFF, SILBER = 0xC0C0C0, KASTANIE = 0x800000,
                               GRUEN = 0x008000, OLIV = 0x808000, MARINE = 0x000080,
                               PURPUR = 0x800080, PETROL = 0x008080, ROT = 0xFF0000,
                               LIMONE = 0x00FF00, GELB = 0xFFFF00, FUCHSIA = 0xFF00FF;

// An empty cell, in either view.
inline constexpr std::uint32_t LEER = WEISS;

// The playing field: a living cell by STATUS (young 1, adult 2) and
// GESCHLECHT (female 1, male 2), each less one.
inline constexpr std::uint32_t SPIELFELD[2][2] = {{LIMONE, FUCHSIA}, {GRUEN, ROT}};

// The culture monitor by KULTUR; 0 is an empty cell.
inline constexpr std::uint32_t KULTUR[10] = {LEER,   KASTANIE, GRUEN, OLIV,   MARINE,
                                             PURPUR, PETROL,   ROT,   LIMONE, GELB};

// The lines between the cells.
inline constexpr std::uint32_t LINIE = SILBER;

// The background a grid gives a cell it leaves as it prepared it, under the
// standard colours and while the cell is not selected; a picture made
// without a grid paints such a cell in it.
inline constexpr std::uint32_t GRUND = WEISS;

// Opaque, as a colour 0xAARRGGBB is painted; the tables above have no alpha.
inline constexpr std::uint32_t DECKEND = 0xFF000000;
constexpr std::uint32_t deckend(std::uint32_t rgb) {
    return DECKEND | rgb;
}

// Every colour a view paints, once each, in the order of the animation's
// palette.
inline constexpr std::array<std::uint32_t, 12> ALLE = {
    WEISS, SILBER, FUCHSIA, LIMONE, ROT, GRUEN, KASTANIE, OLIV, MARINE, PURPUR, PETROL, GELB};

} // namespace farben

// An animated GIF of a run: the playing field above the culture monitor, as
// the window draws their cells, a frame per generation at the window's pace.
//
// The window's colours are one global palette. Each frame after the first
// holds only the rectangle that changed, with the pixels that did not change
// as the transparent colour, which compresses far better than whole frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dezezorizari.h"
#include "farben.h"

namespace sim::animation {

inline constexpr int ZELLE = 10;  // pixels per cell, its grid lines included
inline constexpr int ABSTAND = 8; // between the two grids
inline constexpr int BREITE = dezezorizari::SPALTEN * ZELLE;
inline constexpr int GRID_HOEHE = dezezorizari::ZEILEN * ZELLE;
inline constexpr int HOEHE = 2 * GRID_HOEHE + ABSTAND;
inline constexpr int VERZOEGERUNG = 4; // hundredths of a second: the 40 ms timer

// The palette: index 0 is transparent, the others are the colours of the
// views, as 0xRRGGBB.
enum Farbe : std::uint8_t {
    DURCHSICHTIG,
    WEISS,
    SILBER,
    FUCHSIA,
    LIMONE,
    ROT,
    GRUEN,
    KASTANIE,
    OLIV,
    MARINE,
    PURPUR,
    PETROL,
    GELB,
    FARBEN
};
inline constexpr std::uint32_t RGB[FARBEN] = {
    0x000000,       farben::WEISS,  farben::SILBER,   farben::FUCHSIA, farben::LIMONE,
    farben::ROT,    farben::GRUEN,  farben::KASTANIE, farben::OLIV,    farben::MARINE,
    farben::PURPUR, farben::PETROL, farben::GELB};

// The palette index of a cell in each view, by the window's rules.
Farbe spielfeldFarbe(const dezezorizari::DAROZA& d);
Farbe kulturFarbe(const dezezorizari::DAROZA& d);

// The picture of a world: BREITE x HOEHE palette indices, row by row.
std::vector<std::uint8_t> bild(const dezezorizari::RAUM& welt);

class Gif {
public:
    Gif();
    ~Gif();
    Gif(const Gif&) = delete;
    Gif& operator=(const Gif&) = delete;

    // Adds the frame of a generation; false if giflib failed.
    bool bild(const dezezorizari::RAUM& welt);
    // The GIF bytes written so far, taken out; after abschliessen, the rest.
    std::string nehmen();
    // Writes the end of the file; false if giflib failed.
    bool abschliessen();

private:
    struct Datei;
    std::unique_ptr<Datei> d_;
};

} // namespace sim::animation

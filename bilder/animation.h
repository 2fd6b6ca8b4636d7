// An animated GIF of a run: the playing field above the culture monitor, as
// the window draws their cells, a frame per generation at the window's pace.
//
// The window's colours are one global palette. Each frame after the first
// holds only the rectangle that changed, with the pixels that did not change
// as the transparent colour, which compresses far better than whole frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bilder/farben.h"
#include "bilder/takt.h"
#include "dezezorizari/dezezorizari.h"

namespace sim::animation {

inline constexpr int ZELLE = 10;  // pixels per cell, its grid lines included
inline constexpr int ABSTAND = 8; // between the two grids
inline constexpr int BREITE = dezezorizari::SPALTEN * ZELLE;
inline constexpr int GRID_HOEHE = dezezorizari::ZEILEN * ZELLE;
inline constexpr int HOEHE = 2 * GRID_HOEHE + ABSTAND;
// A GIF counts its delays in hundredths of a second.
static_assert(farben::TAKT_MS % 10 == 0);
inline constexpr int VERZOEGERUNG = farben::TAKT_MS / 10;

// The palette: index 0 is transparent, then every colour of the views as
// farben::ALLE lists them.
using Farbe = std::uint8_t;
inline constexpr Farbe DURCHSICHTIG = 0;
inline constexpr std::size_t FARBEN = 1 + farben::ALLE.size();

// The palette index of a cell in each view, by the views' rule; a cell the
// window leaves as its grid prepared it has the grid's background.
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

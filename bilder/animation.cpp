/*
 * Draws a world as one palette-indexed picture, the playing field above the culture monitor, and
 * turns such pictures into GIF frames held in a string in memory. The Gif constructor opens giflib
 * with a write callback that appends to Datei's bytes, then writes the screen descriptor, the
 * 16-entry palette and the loop extension. Each bild call compares the new picture with vorher and
 * writes only what changed. nehmen can take the bytes out at any point, and abschliessen writes
 * the end. After any giflib failure, ok stays false and every later frame is refused.
 */
#include "bilder/animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "bilder/zellfarbe.h"

namespace sim::animation {

using namespace dezezorizari;

namespace {

// The palette index of a colour of the views.
constexpr Farbe index(std::uint32_t rgb) {
    // The palette index is one past the position in farben::ALLE, because index 0 is the
    // transparent slot.
    for (std::size_t i = 0; i < farben::ALLE.size(); ++i)
        if (farben::ALLE[i] == rgb) return static_cast<Farbe>(1 + i);
    // A colour that is not in the palette maps to transparent; the static_assert below keeps this
    // from happening for the two fixed colours.
    return DURCHSICHTIG;
}

constexpr Farbe WEISS = index(farben::GRUND);
constexpr Farbe SILBER = index(farben::LINIE);
static_assert(WEISS != DURCHSICHTIG && SILBER != DURCHSICHTIG && FARBEN <= 16);

} // namespace

Farbe spielfeldFarbe(const DAROZA& d) {
    return index(farben::spielfeld(d).value_or(farben::GRUND));
}

Farbe kulturFarbe(const DAROZA& d) {
    return index(farben::kulturmonitor(d).value_or(farben::GRUND));
}

std::vector<std::uint8_t> bild(const RAUM& welt) {
    // Starts all white, so pixels that no cell covers, such as the ABSTAND rows between the grids,
    // stay the background.
    std::vector<std::uint8_t> p(static_cast<std::size_t>(BREITE) * HOEHE, WEISS);
    // A cell is 9 by 9 pixels of its colour with a silver line at its right
    // and bottom, as in the window's grids.
    const auto zelle = [&p](int x0, int y0, Farbe farbe) {
        for (int y = 0; y < ZELLE; ++y) {
            std::uint8_t* zeile = p.data() + static_cast<std::size_t>(y0 + y) * BREITE + x0;
            if (y == ZELLE - 1) {
                std::fill_n(zeile, ZELLE, SILBER);
                continue;
            }
            std::fill_n(zeile, ZELLE - 1, farbe);
            zeile[ZELLE - 1] = SILBER;
        }
    };
    // The world is indexed from 1; cell (1,1) lands at pixel (0,0) in the playing field and at (0,
    // GRID_HOEHE + ABSTAND) in the monitor.
    for (int y = 1; y <= ZEILEN; ++y) {
        for (int x = 1; x <= SPALTEN; ++x) {
            zelle((x - 1) * ZELLE, (y - 1) * ZELLE, spielfeldFarbe(welt(x, y)));
            zelle((x - 1) * ZELLE, GRID_HOEHE + ABSTAND + (y - 1) * ZELLE, kulturFarbe(welt(x, y)));
        }
    }
    return p;
}

struct Gif::Datei {
    GifFileType* gif = nullptr;
    std::string bytes;
    std::vector<std::uint8_t> vorher; // the picture the viewer shows so far
    bool ok = true;
};

namespace {

// giflib's output callback: UserData is the Datei's bytes passed to EGifOpen. Returning laenge
// tells giflib that every byte was taken.
int schreiben(GifFileType* gif, const GifByteType* daten, int laenge) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(daten), static_cast<std::size_t>(laenge));
    return laenge;
}

} // namespace

Gif::Gif() : d_(std::make_unique<Datei>()) {
    int fehler = 0;
    d_->gif = EGifOpen(&d_->bytes, schreiben, &fehler);
    if (d_->gif == nullptr) {
        d_->ok = false;
        return;
    }
    // Selects GIF89, which the graphics control block with its delay and transparency needs.
    EGifSetGifVersion(d_->gif, true);
    // Entry 0 stays zeroed; it is the transparent index and is never drawn as a colour.
    GifColorType palette16[16] = {};
    for (std::size_t i = 0; i < farben::ALLE.size(); ++i) {
        const std::uint32_t rgb = farben::ALLE[i];
        palette16[1 + i] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                            static_cast<GifByteType>(rgb)};
    }
    ColorMapObject* palette = GifMakeMapObject(16, palette16);
    d_->ok = palette != nullptr &&
             EGifPutScreenDesc(d_->gif, BREITE, HOEHE, 8, WEISS, palette) == GIF_OK;
    GifFreeMapObject(palette);
    // Looping for ever: the application extension every viewer knows.
    static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1 followed by a loop count of 0, little-endian, which means repeat without end.
    static const GifByteType SCHLEIFE[] = {1, 0, 0};
    // Each step runs only if all earlier ones succeeded, so ok reports the first failure.
    d_->ok = d_->ok && EGifPutExtensionLeader(d_->gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(d_->gif, sizeof NETSCAPE, NETSCAPE) == GIF_OK &&
             EGifPutExtensionBlock(d_->gif, sizeof SCHLEIFE, SCHLEIFE) == GIF_OK &&
             EGifPutExtensionTrailer(d_->gif) == GIF_OK;
}

Gif::~Gif() {
    // Only when abschliessen has not already closed the file, which avoids closing it twice.
    if (d_->gif != nullptr) {
        int fehler = 0;
        EGifCloseFile(d_->gif, &fehler);
    }
}

bool Gif::bild(const RAUM& welt) {
    if (!d_->ok) return false;
    std::vector<std::uint8_t> jetzt = animation::bild(welt);
    // The rectangle that changed; a frame with nothing new is one
    // transparent pixel, so that the frame still takes its time.
    int x0 = 0, y0 = 0, x1 = BREITE - 1, y1 = HOEHE - 1;
    // The first frame has nothing to compare against and is written whole, with no transparent
    // pixels.
    if (!d_->vorher.empty()) {
        x0 = BREITE, y0 = HOEHE, x1 = -1, y1 = -1;
        for (int y = 0; y < HOEHE; ++y)
            for (int x = 0; x < BREITE; ++x)
                if (jetzt[static_cast<std::size_t>(y) * BREITE + x] !=
                    d_->vorher[static_cast<std::size_t>(y) * BREITE + x]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // Example: if only one cell changed colour, the box is its 9 by 9 interior, because its
        // silver lines did not change.
        if (x1 < 0) x0 = y0 = x1 = y1 = 0;
    }
    // DISPOSE_DO_NOT leaves the earlier frame showing under this frame's transparent pixels.
    GraphicsControlBlock steuerung{DISPOSE_DO_NOT, false, VERZOEGERUNG, DURCHSICHTIG};
    GifByteType erweiterung[4];
    EGifGCBToExtension(&steuerung, erweiterung);
    const int breite = x1 - x0 + 1;
    bool ok = EGifPutExtension(d_->gif, GRAPHICS_EXT_FUNC_CODE, sizeof erweiterung, erweiterung) ==
                  GIF_OK &&
              EGifPutImageDesc(d_->gif, x0, y0, breite, y1 - y0 + 1, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> zeile(static_cast<std::size_t>(breite));
    for (int y = y0; ok && y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * BREITE + x;
            const bool gleich = !d_->vorher.empty() && jetzt[i] == d_->vorher[i];
            zeile[static_cast<std::size_t>(x - x0)] =
                gleich ? GifPixelType{DURCHSICHTIG} : jetzt[i];
        }
        ok = EGifPutLine(d_->gif, zeile.data(), breite) == GIF_OK;
    }
    // vorher is updated even after a failure, but ok then blocks every later frame.
    d_->vorher = std::move(jetzt);
    d_->ok = ok;
    return ok;
}

std::string Gif::nehmen() {
    std::string raus;
    // Swapping leaves the buffer empty, so the next call returns only bytes written after this
    // one.
    raus.swap(d_->bytes);
    return raus;
}

bool Gif::abschliessen() {
    if (d_->gif == nullptr) return false;
    int fehler = 0;
    // Closing also appends the trailer through the callback, so a final nehmen returns it. An
    // earlier failure makes this return false even if the close succeeds.
    const bool ok = EGifCloseFile(d_->gif, &fehler) == GIF_OK && d_->ok;
    d_->gif = nullptr;
    return ok;
}

} // namespace sim::animation

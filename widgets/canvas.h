// The surface a grid's draw-cell handler paints on.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "bilder/farben.h"

class QString;

// Where a canvas finds the text of the cell it paints: the grid it paints for.
class Zelltexte {
public:
    // The text the default drawing writes into a cell; none (nullptr) where it writes none.
    virtual const QString* cellText(int spalte, int zeile) const = 0;

protected:
    ~Zelltexte() = default;
};

// Fills a rectangle of device pixels of a picture, clipped to it.
void bildFuellen(QImage& bild, const QRect& r, QRgb farbe);

// The surface a draw-cell handler paints on: the brush colour and filled
// rectangles, in the cells' coordinates and clipped to the cell being drawn.
// It paints one cell at a time into the grid's picture. A fill of the whole
// cell, by far the most common, is only remembered: the grid writes the cell
// once it knows its final colour, and not at all where it is unchanged. That
// path runs for every cell of every repaint and is kept inline.
class Canvas {
public:
    QRgb brushColor() const { return brush_; }
    void setBrushColor(QRgb farbe) { brush_ = farben::deckend(farbe); }
    void fillRect(const QRect& r) {
        if (r == logisch_ && !gemalt_) {
            // Covers everything drawn so far in the cell: nothing of it would show.
            flaeche_ = brush_;
            hatFlaeche_ = true;
            standard_ = false;
        } else {
            teilweiseFuellen(r);
        }
    }

    // Starts a pass over the cells of a grid's picture.
    void durchgang(const Zelltexte& gitter, QImage& bild, const QColor& textfarbe) {
        gitter_ = &gitter;
        bild_ = &bild;
        textfarbe_ = &textfarbe;
    }
    // Starts a cell: its place, its rectangle in the cells' coordinates and
    // in the picture's device pixels, the brush the grid prepared, and whether
    // the default drawing (that fill and the cell's text) is due under the
    // handler.
    void beginnen(int spalte, int zeile, const QRect& logisch, const QRect& geraet,
                  QRgb vorbereitet, bool standard) {
        spalte_ = spalte;
        zeile_ = zeile;
        logisch_ = logisch;
        geraet_ = geraet;
        brush_ = vorbereitet_ = vorbereitet;
        standard_ = standard;
        gemalt_ = hatFlaeche_ = false;
    }
    // Ends the cell: the one colour the handler left it, or GEMALT when the
    // cell is drawn into the picture already.
    QRgb beenden() {
        if (gemalt_) return GEMALT;
        if (hatFlaeche_) return flaeche_;
        if (standard_ && hatText()) {
            ausstehendesMalen();
            return GEMALT;
        }
        return vorbereitet_;
    }
    static constexpr QRgb GEMALT = 0; // no opaque colour is 0

private:
    void teilweiseFuellen(const QRect& r);
    void ausstehendesMalen();
    bool hatText() const;

    QRgb brush_ = farben::deckend(farben::WEISS);
    const Zelltexte* gitter_ = nullptr;
    QImage* bild_ = nullptr;
    int spalte_ = 0, zeile_ = 0;
    QRect logisch_, geraet_;
    QRgb vorbereitet_ = 0;
    bool standard_ = false;
    const QColor* textfarbe_ = nullptr;
    bool gemalt_ = false; // the cell is in the picture, not one colour
    bool hatFlaeche_ = false;
    QRgb flaeche_ = 0; // a fill that covers the whole cell
};

// Where a grid's cells go in device pixels.
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;

// Where a grid's cells go in device pixels. On a scaled screen every cell
// gets the same whole number of pixels and every line the same width; at
// scale 1 this is the plain layout of the cell size.
struct Raster {
    qreal dpr = 1;
    int zelle = 10, linie = 1, rand = 2;
    QSize groesse; // the widget, in device pixels

    static Raster fuer(const QWidget& w, int zellgroesse, int randbreite);
    QRect zellRechteck(int spalte, int zeile) const {
        return {rand + spalte * zelle, rand + zeile * zelle, zelle, zelle};
    }
    QRect logisch(const QRect& geraet) const; // the widget pixels that cover it
    QRect geraet(const QRect& logisch) const;
    friend bool operator==(const Raster&, const Raster&) = default;
};

// The chart of a course: each culture's population over the generations in
// the culture colours of the window's legend, with its axes, title and
// legend; and the axes alone, which the ensemble's chart draws too.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>

#include "zaehlen/verlauf.h"

namespace verlaufsbild {

// The size the chart is laid out at: a column for each point of a course.
inline constexpr int BREITE = static_cast<int>(sim::PUNKTE);
inline constexpr int HOEHE = 600;

// A plot area over generations 0..letzte and values 0..yOben.
struct Achsen {
    QRectF flaeche;
    double letzte, yOben;
    double x(double g) const { return flaeche.left() + g / letzte * flaeche.width(); }
    double y(double n) const { return flaeche.bottom() - n / yOben * flaeche.height(); }
};

// The painter's settings every chart is drawn with: smoothed, 13-pixel text.
void vorbereiten(QPainter& p);

// The grid, the tick labels and the frame of a plot area; yOben is `hoechste`
// rounded up to a tick.
Achsen achsenZeichnen(QPainter& p, const QRect& flaeche, double letzte, double hoechste, int yTicks,
                      bool generationenBeschriften);
void titelZeichnen(QPainter& p, const QRect& flaeche, const QString& text);
void senkrechtBeschriften(QPainter& p, double mitteY, const QString& text);

// The course's plot, in the chart's own coordinates (BREITE by HOEHE), and
// where a culture's count at a generation stands in it.
Achsen achsen(const sim::Verlauf& verlauf);

// The chart of `verlauf` onto `ziel`, laid out at BREITE by HOEHE and scaled
// to it; on a white ground the painter was prepared for (vorbereiten).
void zeichnen(QPainter& p, const QRect& ziel, const sim::Verlauf& verlauf);

} // namespace verlaufsbild

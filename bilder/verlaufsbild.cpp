/*
 * Draws a course's chart with a QPainter. achsenZeichnen fills the plot area, lays a white grid at
 * rounded tick steps with labels, and returns the Achsen that map generations and counts to
 * pixels; zeichnen then strokes each culture's line through that mapping and adds the title, axis
 * labels and legend. Everything is laid out at BREITE by HOEHE around FLAECHE, and zeichnen scales
 * the painter when the target rectangle differs. achsen computes the same mapping without drawing
 * anything.
 */
#include "bilder/verlaufsbild.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bilder/farben.h"

namespace verlaufsbild {

using dezezorizari::KULTUREN;

namespace {

// The culture colours of the window's legend.
constexpr QRgb kulturfarbe(int kultur) {
    // Indexes the table directly; callers pass 1..KULTUREN, since entry 0 is the empty cell.
    return farben::deckend(farben::KULTUR[kultur]);
}

// A step of 1, 2 or 5 times a power of ten that gives about `ziel` ticks.
double schritt(double spanne, int ziel) {
    // The step is the first of 1, 2 or 5 times the power of ten below `roh` that reaches it. For
    // spanne 1000 and ziel 6: roh 166.7, zehner 100, so the step is 200. For spanne 37: roh 6.17,
    // zehner 1, and none of 1, 2 or 5 reaches it, so the step is 10. `roh` must be positive; every
    // caller passes at least 1.
    const double roh = spanne / ziel;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * zehner >= roh) return f * zehner;
    return 10.0 * zehner;
}

QString zahlText(double wert) {
    // Tick values are shown as whole numbers, rounded to the nearest.
    return QString::number(static_cast<qlonglong>(std::llround(wert)));
}

Achsen achsenVon(const QRect& flaeche, double letzte, double hoechste, int yTicks) {
    // yOben is the highest count rounded up to a multiple of the step. For 1050: step 200,
    // ceil(5.25) * 200 = 1200. Both ranges are at least 1, so Achsen::x and Achsen::y never divide
    // by zero.
    const double yStufe = schritt(std::max(hoechste, 1.0), yTicks);
    return {flaeche, std::max(letzte, 1.0), std::ceil(std::max(hoechste, 1.0) / yStufe) * yStufe};
}

// The plot area of a course's chart, and its ticks on the counts.
const QRect FLAECHE(80, 50, 740, 480);
constexpr int Y_TICKS = 6;

double hoechsteZahl(const std::vector<sim::Verlauf::Punkt>& punkte) {
    // Starting at 1 gives an empty course, or one with only zero counts, a nonzero range; culture
    // 0, the empty cells, is skipped.
    double hoechste = 1;
    for (const auto& punkt : punkte)
        for (int k = 1; k <= KULTUREN; ++k) hoechste = std::max(hoechste, punkt.kultur[k]);
    return hoechste;
}

} // namespace

void vorbereiten(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QFont schrift = p.font();
    schrift.setPixelSize(13);
    p.setFont(schrift);
}

Achsen achsenZeichnen(QPainter& p, const QRect& flaeche, double letzte, double hoechste, int yTicks,
                      bool generationenBeschriften) {
    // The same step achsenVon used, so the grid lines fall on its multiples and the last one on
    // yOben.
    const double yStufe = schritt(std::max(hoechste, 1.0), yTicks);
    const Achsen a = achsenVon(flaeche, letzte, hoechste, yTicks);
    const double xStufe = schritt(a.letzte, 8);
    // A tinted plot area, so that light lines stand out.
    p.fillRect(flaeche, QColor(0xE8, 0xE8, 0xE8));
    const QFontMetrics fm(p.font());
    // The half-unit slack absorbs rounding that builds up when fractional steps are added, so the
    // line at the top is still drawn.
    for (double n = 0; n <= a.yOben + 0.5; n += yStufe) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1));
        p.drawLine(QPointF(flaeche.left(), a.y(n)), QPointF(flaeche.right(), a.y(n)));
        p.setPen(Qt::black);
        const QString t = zahlText(n);
        p.drawText(
            QPointF(flaeche.left() - 8 - fm.horizontalAdvance(t), a.y(n) + fm.ascent() / 2.0 - 1),
            t);
    }
    for (double g = 0; g <= a.letzte + 0.5; g += xStufe) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1));
        p.drawLine(QPointF(a.x(g), flaeche.top()), QPointF(a.x(g), flaeche.bottom()));
        // Without labels, the vertical grid lines are still drawn.
        if (!generationenBeschriften) continue;
        p.setPen(Qt::black);
        const QString t = zahlText(g);
        p.drawText(
            QPointF(a.x(g) - fm.horizontalAdvance(t) / 2.0, flaeche.bottom() + 8 + fm.ascent()), t);
    }
    // The frame is drawn last, over the grid's ends; without NoBrush, the rectangle would be
    // filled over the plot.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flaeche);
    return a;
}

void titelZeichnen(QPainter& p, const QRect& flaeche, const QString& text) {
    QFont titel = p.font();
    // The caller's font is put back, so later text keeps its size.
    const QFont vorher = titel;
    titel.setPixelSize(16);
    titel.setBold(true);
    p.setFont(titel);
    p.setPen(Qt::black);
    p.drawText(QRect(flaeche.left(), 10, flaeche.width(), 30), Qt::AlignCenter, text);
    p.setFont(vorher);
}

void senkrechtBeschriften(QPainter& p, double mitteY, const QString& text) {
    p.save();
    p.setPen(Qt::black);
    // Moves the origin to x 22 at the given height and turns the text to read upwards; the
    // 300-pixel box is centred on that point.
    p.translate(22, mitteY);
    p.rotate(-90);
    p.drawText(QRect(-150, -12, 300, 24), Qt::AlignCenter, text);
    p.restore();
}

Achsen achsen(const sim::Verlauf& verlauf) {
    return achsenVon(FLAECHE, static_cast<double>(verlauf.letzte()), hoechsteZahl(verlauf.punkte()),
                     Y_TICKS);
}

void zeichnen(QPainter& p, const QRect& ziel, const sim::Verlauf& verlauf) {
    p.save();
    // The runner's picture is the chart's own size, and is painted unscaled.
    if (ziel != QRect(0, 0, BREITE, HOEHE)) {
        p.translate(ziel.topLeft());
        p.scale(static_cast<double>(ziel.width()) / BREITE,
                static_cast<double>(ziel.height()) / HOEHE);
    }
    const auto punkte = verlauf.punkte();
    const Achsen a = achsenZeichnen(p, FLAECHE, static_cast<double>(verlauf.letzte()),
                                    hoechsteZahl(punkte), Y_TICKS, true);

    for (int k = 1; k <= KULTUREN; ++k) {
        QPainterPath linie;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            const QPointF q(a.x(punkte[i].generation), a.y(punkte[i].kultur[k]));
            // An empty course gives an empty path, and nothing is stroked for it.
            if (i == 0)
                linie.moveTo(q);
            else
                linie.lineTo(q);
        }
        // A dark outline under every line keeps the light colours visible.
        p.strokePath(
            linie, QPen(QColor(0x30, 0x30, 0x30), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The 2-pixel colour lies over the 3.5-pixel outline, leaving a thin dark edge on each
        // side; in the other order, the outline would hide the colour.
        p.strokePath(linie,
                     QPen(QColor(kulturfarbe(k)), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    titelZeichnen(p, FLAECHE, QStringLiteral("Individuen je Kultur"));
    p.setPen(Qt::black);
    p.drawText(QRect(FLAECHE.left(), FLAECHE.bottom() + 30, FLAECHE.width(), 24), Qt::AlignCenter,
               QStringLiteral("Generation"));
    senkrechtBeschriften(p, FLAECHE.center().y(), QStringLiteral("Individuen"));

    // The legend, right of the plot.
    const int lx = FLAECHE.right() + 24;
    for (int k = 1; k <= KULTUREN; ++k) {
        // One row every 26 pixels, from 10 below the plot's top.
        const int y = FLAECHE.top() + 10 + (k - 1) * 26;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(kulturfarbe(k)));
        p.drawRect(QRect(lx, y, 28, 14));
        p.setPen(Qt::black);
        p.drawText(QPointF(lx + 38, y + 12), QStringLiteral("Kultur %1").arg(k));
    }
    // Undoes the translation, scale, pens and brush set since the save, leaving the caller's
    // painter as it was.
    p.restore();
}

} // namespace verlaufsbild

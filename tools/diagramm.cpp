/*
 * Draws charts as PNG bytes with Qt on an in-memory image. diagrammZeichnen plots each culture's
 * mean count from a Verlauf, and scharDiagrammZeichnen plots two stacked panels of percentile
 * bands from a Schar. Both first make sure a QGuiApplication exists. beginnen then clears the
 * image and sets up the painter, and achsenZeichnen draws grid and labels and returns the mapping
 * from data to pixels. Lines or bands go over that, and titles and legend go last. alsPng encodes
 * the finished image, and an empty string means it could not.
 */
#include "diagramm.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "simulation.h"

namespace {

// The culture colours of the window's legend.
constexpr QRgb KULTURFARBE[10] = {0xFFFFFFFF, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080,
                                  0xFF800080, 0xFF008080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

// Text needs a font database, which needs an application; a run without
// a display uses the offscreen platform.
void anwendungSicherstellen() {
    // Only one application may exist per process; if one is already there, the handler and
    // platform are left alone.
    if (QCoreApplication::instance() != nullptr) return;
    // Qt's note about a missing runtime directory says nothing about the chart.
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
        if (art == QtDebugMsg || art == QtInfoMsg ||
            text.startsWith(QLatin1String("QStandardPaths:")))
            return;
        std::fprintf(stderr, "dazodizi-sim: %s\n", qPrintable(text));
    });
    // A platform the user chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static like the application,
    // which lives until exit and is found again through instance().
    static int argc = 1;
    static char name[] = "dazodizi-sim";
    static char* argv[] = {name, nullptr};
    static QGuiApplication anwendung(argc, argv);
}

// A step of 1, 2 or 5 times a power of ten that gives about `ziel` ticks.
double schritt(double spanne, int ziel) {
    // Example: spanne 1000 with 8 ticks gives roh 125 and zehner 100; 1x100 is too small, so the
    // step is 200. When even 5x falls short, as with roh 600, the next power of ten, 1000, is
    // used.
    const double roh = spanne / ziel;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * zehner >= roh) return f * zehner;
    return 10.0 * zehner;
}

QString zahlText(double wert) {
    // Labels are always whole numbers, rounded to the nearest.
    return QString::number(static_cast<qlonglong>(std::llround(wert)));
}

// The grid, the tick labels and the frame of a plot area over generations
// 0..letzte and values 0..yOben.
struct Achsen {
    QRectF flaeche;
    double letzte, yOben;
    // Generation 0 maps to the left edge and letzte to the right; value 0 maps to the bottom and
    // yOben to the top.
    double x(double g) const { return flaeche.left() + g / letzte * flaeche.width(); }
    double y(double n) const { return flaeche.bottom() - n / yOben * flaeche.height(); }
};

Achsen achsenZeichnen(QPainter& p, const QRect& flaeche, double letzte, double hoechste, int yTicks,
                      bool generationenBeschriften) {
    // Values are raised to at least 1, so log10 in schritt never sees zero. Example: hoechste 130
    // with 6 ticks gives step 50 and yOben 150, with ticks at 0, 50, 100 and 150.
    const double yStufe = schritt(std::max(hoechste, 1.0), yTicks);
    const Achsen a{flaeche, std::max(letzte, 1.0),
                   std::ceil(std::max(hoechste, 1.0) / yStufe) * yStufe};
    const double xStufe = schritt(a.letzte, 8);
    // A tinted plot area, so that light lines stand out.
    p.fillRect(flaeche, QColor(0xE8, 0xE8, 0xE8));
    const QFontMetrics fm(p.font());
    // The extra 0.5 keeps the top tick despite rounding error in the repeated sums.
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
        // The upper ensemble panel omits generation labels; the lower one shows them for both
        // panels.
        if (!generationenBeschriften) continue;
        p.setPen(Qt::black);
        const QString t = zahlText(g);
        p.drawText(
            QPointF(a.x(g) - fm.horizontalAdvance(t) / 2.0, flaeche.bottom() + 8 + fm.ascent()), t);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flaeche);
    return a;
}

void titelZeichnen(QPainter& p, const QRect& flaeche, const QString& text) {
    QFont titel = p.font();
    // The earlier font is restored, so later text keeps the 13 px size set in beginnen.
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
    // The label is rotated about a point 22 px from the left edge at the panel's middle height,
    // and centred in a 300 px box.
    p.translate(22, mitteY);
    p.rotate(-90);
    p.drawText(QRect(-150, -12, 300, 24), Qt::AlignCenter, text);
    p.restore();
}

std::string alsPng(const QImage& bild) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    // An empty result tells callers that no chart could be made.
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG")) return {};
    return bytes.toStdString();
}

// A white picture of the chart's size, and the painter on it.
void beginnen(QPainter& p, QImage& bild) {
    // The image has no alpha channel and is filled white before anything is drawn.
    bild = QImage(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE, QImage::Format_RGB32);
    bild.fill(Qt::white);
    p.begin(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QFont schrift = p.font();
    schrift.setPixelSize(13);
    p.setFont(schrift);
}

} // namespace

std::string diagrammZeichnen(const Verlauf& verlauf) {
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    const auto punkte = verlauf.punkte();
    // Starting at 1 gives a run with nothing alive a y axis of at least 1.
    double hoechste = 1;
    for (const auto& punkt : punkte)
        for (int k = 1; k <= 9; ++k) hoechste = std::max(hoechste, punkt.kultur[k]);
    // The plot area leaves a right margin for the legend and room below for labels and the axis
    // title.
    const QRect flaeche(80, 50, 740, 480);
    const Achsen a =
        achsenZeichnen(p, flaeche, static_cast<double>(verlauf.letzte()), hoechste, 6, true);

    for (int k = 1; k <= 9; ++k) {
        QPainterPath linie;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            const QPointF q(a.x(punkte[i].generation), a.y(punkte[i].kultur[k]));
            // Each culture gets its own path, starting at its first point.
            if (i == 0)
                linie.moveTo(q);
            else
                linie.lineTo(q);
        }
        // A dark outline under every line keeps the light colours visible.
        p.strokePath(
            linie, QPen(QColor(0x30, 0x30, 0x30), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.strokePath(linie,
                     QPen(QColor(KULTURFARBE[k]), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    titelZeichnen(p, flaeche, QStringLiteral("Individuen je Kultur"));
    p.setPen(Qt::black);
    p.drawText(QRect(flaeche.left(), flaeche.bottom() + 30, flaeche.width(), 24), Qt::AlignCenter,
               QStringLiteral("Generation"));
    senkrechtBeschriften(p, flaeche.center().y(), QStringLiteral("Individuen"));

    // The legend, right of the plot.
    const int lx = flaeche.right() + 24;
    for (int k = 1; k <= 9; ++k) {
        // Legend entries are 26 px apart, starting 10 px below the top of the plot.
        const int y = flaeche.top() + 10 + (k - 1) * 26;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(KULTURFARBE[k]));
        p.drawRect(QRect(lx, y, 28, 14));
        p.setPen(Qt::black);
        p.drawText(QPointF(lx + 38, y + 12), QStringLiteral("Kultur %1").arg(k));
    }
    p.end();
    return alsPng(bild);
}

namespace {

// The percentiles of every point, each worked out once for its panel.
std::vector<Schar::Band> baender(const Schar& schar,
                                 Schar::Band (Schar::*wert)(std::size_t) const) {
    // The member pointer lets one loop serve both kulturen and lebende, with one Band per
    // Einteilung point.
    std::vector<Schar::Band> b(schar.einteilung().anzahl());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = (schar.*wert)(i);
    return b;
}

// One panel of the ensemble chart: the band from the 10th to the 90th
// percentile, and the median on it.
void bandZeichnen(QPainter& p, const Achsen& a, const Einteilung& e,
                  const std::vector<Schar::Band>& baender, QColor linie, QColor band) {
    QPolygonF flaeche;
    QPainterPath mitte;
    for (std::size_t i = 0; i < baender.size(); ++i) {
        const auto x = a.x(e.mitte(i));
        // The band's upper edge is traced left to right, each point at its mean generation.
        flaeche << QPointF(x, a.y(baender[i].oben));
        if (i == 0)
            mitte.moveTo(x, a.y(baender[i].mitte));
        else
            mitte.lineTo(x, a.y(baender[i].mitte));
    }
    // Counting down with i-- > 0 visits every index down to 0 without unsigned wrap, tracing the
    // lower edge back so the polygon closes.
    for (std::size_t i = baender.size(); i-- > 0;)
        flaeche << QPointF(a.x(e.mitte(i)), a.y(baender[i].unten));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPolygon(flaeche);
    p.setBrush(Qt::NoBrush);
    p.strokePath(mitte, QPen(linie, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void legendeZeichnen(QPainter& p, int x, int y, QColor linie, QColor band) {
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRect(x, y, 28, 14));
    p.setPen(QPen(linie, 2.0));
    // The median sample line sits 47 px below the band swatch, level with the "Median" text.
    p.drawLine(QPointF(x, y + 47), QPointF(x + 28, y + 47));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 38, y + 12), QStringLiteral("10. bis 90."));
    p.drawText(QPointF(x + 38, y + 27), QStringLiteral("Perzentil"));
    p.drawText(QPointF(x + 38, y + 52), QStringLiteral("Median"));
}

} // namespace

std::string scharDiagrammZeichnen(const Schar& schar) {
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    // The two panels are 230 px high each, with 30 px between them.
    const QRect oben(80, 50, 740, 230), unten(80, 310, 740, 230);
    const auto letzte = static_cast<double>(schar.einteilung().letzte());
    const QColor kulturLinie(0x00, 0x00, 0x80), kulturBand(0xB4, 0xBC, 0xE4);
    const QColor lebendLinie(0x00, 0x70, 0x00), lebendBand(0xB4, 0xDC, 0xB4);

    const Einteilung& e = schar.einteilung();
    // The upper panel is fixed at 0..9 cultures with 9 ticks, so its step is 1.
    const Achsen k = achsenZeichnen(p, oben, letzte, 9, 9, false);
    bandZeichnen(p, k, e, baender(schar, &Schar::kulturen), kulturLinie, kulturBand);
    // The lebende bands are computed once and used both for the axis height and for drawing.
    const std::vector<Schar::Band> lebende = baender(schar, &Schar::lebende);
    double hoechste = 1;
    for (const Schar::Band& b : lebende) hoechste = std::max(hoechste, b.oben);
    const Achsen l = achsenZeichnen(p, unten, letzte, hoechste, 5, true);
    bandZeichnen(p, l, e, lebende, lebendLinie, lebendBand);
    // The frames again, over the bands.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(oben);
    p.drawRect(unten);

    titelZeichnen(p, oben,
                  schar.laeufe() == 1
                      ? QStringLiteral("Kulturen und Individuen in einem Lauf")
                      : QStringLiteral("Kulturen und Individuen in %1 Läufen").arg(schar.laeufe()));
    p.setPen(Qt::black);
    p.drawText(QRect(unten.left(), unten.bottom() + 30, unten.width(), 24), Qt::AlignCenter,
               QStringLiteral("Generation"));
    senkrechtBeschriften(p, oben.center().y(), QStringLiteral("lebende Kulturen"));
    senkrechtBeschriften(p, unten.center().y(), QStringLiteral("Individuen"));
    legendeZeichnen(p, oben.right() + 24, oben.top() + 10, kulturLinie, kulturBand);
    legendeZeichnen(p, unten.right() + 24, unten.top() + 10, lebendLinie, lebendBand);
    p.end();
    return alsPng(bild);
}

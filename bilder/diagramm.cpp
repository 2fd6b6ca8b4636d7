#include "bilder/diagramm.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "aufruf/melder.h"
#include "bilder/verlaufsbild.h"

namespace sim {

using dezezorizari::KULTUREN;
using verlaufsbild::Achsen;
using verlaufsbild::achsenZeichnen;
using verlaufsbild::senkrechtBeschriften;
using verlaufsbild::titelZeichnen;

namespace {

// Text needs a font database, which needs an application; a run without
// a display uses the offscreen platform.
void anwendungSicherstellen() {
    if (QCoreApplication::instance() != nullptr) return;
    // Qt's note about a missing runtime directory says nothing about the chart.
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
        if (art == QtDebugMsg || art == QtInfoMsg ||
            text.startsWith(QLatin1String("QStandardPaths:")))
            return;
        const Melder melde(stderr);
        melde(qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dazodizi-sim";
    static char* argv[] = {name, nullptr};
    static QGuiApplication anwendung(argc, argv);
}

aufruf::Ergebnis<std::string> alsPng(const QImage& bild) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG"))
        return aufruf::Fehler{aufruf::FEHLSCHLAG, "cannot draw the chart"};
    return bytes.toStdString();
}

// A white picture of the chart's size, and the painter on it.
void beginnen(QPainter& p, QImage& bild) {
    bild = QImage(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE, QImage::Format_RGB32);
    bild.fill(Qt::white);
    p.begin(&bild);
    verlaufsbild::vorbereiten(p);
}

} // namespace

aufruf::Ergebnis<std::string> diagrammZeichnen(const Verlauf& verlauf) {
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    verlaufsbild::zeichnen(p, QRect(0, 0, DIAGRAMM_BREITE, DIAGRAMM_HOEHE), verlauf);
    p.end();
    return alsPng(bild);
}

namespace {

// The percentiles of every point, each worked out once for its panel.
std::vector<Schar::Band> baender(const Schar& schar,
                                 Schar::Band (Schar::*wert)(std::size_t) const) {
    std::vector<Schar::Band> b(schar.einteilung().anzahl());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = (schar.*wert)(i);
    return b;
}

// How many of the first points have a median (some run reached them) and
// how many a band: with a stop condition, only where ten runs or more are
// still going. The runs that reach a point reached every point before it.
struct Reichweite {
    std::size_t linie, band;
};

Reichweite reichweite(const Schar& schar) {
    const std::size_t alle = schar.einteilung().anzahl();
    if (!schar.mitBedingung()) return {alle, alle};
    constexpr std::uint64_t WENIGSTENS = 10;
    Reichweite r{0, 0};
    while (r.linie < alle && schar.erreicht(r.linie) > 0) ++r.linie;
    while (r.band < alle && schar.erreicht(r.band) >= WENIGSTENS) ++r.band;
    return r;
}

// One panel of the ensemble chart: the band from the 10th to the 90th
// percentile, and the median on it.
void bandZeichnen(QPainter& p, const Achsen& a, const Einteilung& e,
                  const std::vector<Schar::Band>& baender, Reichweite r, QColor linie,
                  QColor band) {
    QPolygonF flaeche;
    QPainterPath mitte;
    for (std::size_t i = 0; i < r.linie; ++i) {
        const auto x = a.x(e.mitte(i));
        if (i < r.band) flaeche << QPointF(x, a.y(baender[i].oben));
        if (i == 0)
            mitte.moveTo(x, a.y(baender[i].mitte));
        else
            mitte.lineTo(x, a.y(baender[i].mitte));
    }
    for (std::size_t i = r.band; i-- > 0;)
        flaeche << QPointF(a.x(e.mitte(i)), a.y(baender[i].unten));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPolygon(flaeche);
    p.setBrush(Qt::NoBrush);
    p.strokePath(mitte, QPen(linie, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The share of runs still going, as a step at each generation where runs
// stopped.
void laufendZeichnen(QPainter& p, const Achsen& a, const Schar& schar, QColor linie) {
    const auto prozent = [&](std::uint64_t gestoppt) {
        return 100.0 * static_cast<double>(schar.laeufe() - gestoppt) /
               static_cast<double>(std::max<std::uint64_t>(schar.laeufe(), 1));
    };
    QPainterPath kurve;
    std::uint64_t gestoppt = 0;
    kurve.moveTo(a.x(0), a.y(prozent(0)));
    for (const auto& [generation, laeufe] : schar.stopps()) {
        const double x = a.x(static_cast<double>(generation));
        kurve.lineTo(x, a.y(prozent(gestoppt)));
        gestoppt += laeufe;
        kurve.lineTo(x, a.y(prozent(gestoppt)));
    }
    kurve.lineTo(a.x(static_cast<double>(schar.einteilung().letzte())), a.y(prozent(gestoppt)));
    p.setBrush(Qt::NoBrush);
    p.strokePath(kurve, QPen(linie, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void legendeZeichnen(QPainter& p, int x, int y, QColor linie, QColor band) {
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRect(x, y, 28, 14));
    p.setPen(QPen(linie, 2.0));
    p.drawLine(QPointF(x, y + 47), QPointF(x + 28, y + 47));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 38, y + 12), QStringLiteral("10. bis 90."));
    p.drawText(QPointF(x + 38, y + 27), QStringLiteral("Perzentil"));
    p.drawText(QPointF(x + 38, y + 52), QStringLiteral("Median"));
}

} // namespace

aufruf::Ergebnis<std::string> scharDiagrammZeichnen(const Schar& schar) {
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    // With a stop condition a third panel below the two: the share of runs
    // still going.
    const bool drei = schar.mitBedingung();
    const QRect oben = drei ? QRect(80, 50, 740, 145) : QRect(80, 50, 740, 230);
    const QRect mitte = drei ? QRect(80, 220, 740, 145) : QRect(80, 310, 740, 230);
    const QRect unten(80, 390, 740, 145);
    const auto letzte = static_cast<double>(schar.einteilung().letzte());
    const QColor kulturLinie(0x00, 0x00, 0x80), kulturBand(0xB4, 0xBC, 0xE4);
    const QColor lebendLinie(0x00, 0x70, 0x00), lebendBand(0xB4, 0xDC, 0xB4);
    const QColor laufendLinie(0x80, 0x00, 0x00);

    const Einteilung& e = schar.einteilung();
    const Reichweite r = reichweite(schar);
    const Achsen k = achsenZeichnen(p, oben, letzte, KULTUREN, drei ? 3 : KULTUREN, false);
    bandZeichnen(p, k, e, baender(schar, &Schar::kulturen), r, kulturLinie, kulturBand);
    const std::vector<Schar::Band> lebende = baender(schar, &Schar::lebende);
    double hoechste = 1;
    for (std::size_t i = 0; i < r.linie; ++i) hoechste = std::max(hoechste, lebende[i].oben);
    const Achsen l = achsenZeichnen(p, mitte, letzte, hoechste, drei ? 3 : 5, !drei);
    bandZeichnen(p, l, e, lebende, r, lebendLinie, lebendBand);
    if (drei)
        laufendZeichnen(p, achsenZeichnen(p, unten, letzte, 100, 4, true), schar, laufendLinie);
    // The frames again, over the bands.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(oben);
    p.drawRect(mitte);
    if (drei) p.drawRect(unten);

    titelZeichnen(p, oben,
                  schar.laeufe() == 1
                      ? QStringLiteral("Kulturen und Individuen in einem Lauf")
                      : QStringLiteral("Kulturen und Individuen in %1 Läufen").arg(schar.laeufe()));
    const QRect letztes = drei ? unten : mitte;
    p.setPen(Qt::black);
    p.drawText(QRect(letztes.left(), letztes.bottom() + 30, letztes.width(), 24), Qt::AlignCenter,
               QStringLiteral("Generation"));
    senkrechtBeschriften(p, oben.center().y(), QStringLiteral("lebende Kulturen"));
    senkrechtBeschriften(p, mitte.center().y(), QStringLiteral("Individuen"));
    legendeZeichnen(p, oben.right() + 24, oben.top() + 10, kulturLinie, kulturBand);
    legendeZeichnen(p, mitte.right() + 24, mitte.top() + 10, lebendLinie, lebendBand);
    if (drei) {
        senkrechtBeschriften(p, unten.center().y(), QStringLiteral("laufend (%)"));
        const int x = unten.right() + 24, y = unten.top() + 10;
        p.setPen(QPen(laufendLinie, 2.0));
        p.drawLine(QPointF(x, y + 7), QPointF(x + 28, y + 7));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 38, y + 12), QStringLiteral("Läufe, deren"));
        p.drawText(QPointF(x + 38, y + 27), QStringLiteral("Bedingung noch"));
        p.drawText(QPointF(x + 38, y + 42), QStringLiteral("nicht erfüllt ist"));
    }
    p.end();
    return alsPng(bild);
}

} // namespace sim

#include "bilder/diagramm.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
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

// The band from the 10th to the 90th percentile of a panel.
void flaecheZeichnen(QPainter& p, const Achsen& a, const Einteilung& e,
                     const std::vector<Schar::Band>& baender, Reichweite r, QColor band) {
    QPolygonF flaeche;
    for (std::size_t i = 0; i < r.band; ++i)
        flaeche << QPointF(a.x(e.mitte(i)), a.y(baender[i].oben));
    for (std::size_t i = r.band; i-- > 0;)
        flaeche << QPointF(a.x(e.mitte(i)), a.y(baender[i].unten));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPolygon(flaeche);
}

// The median of a panel, over its band.
void medianZeichnen(QPainter& p, const Achsen& a, const Einteilung& e,
                    const std::vector<Schar::Band>& baender, Reichweite r, const QPen& linie) {
    QPainterPath mitte;
    for (std::size_t i = 0; i < r.linie; ++i) {
        const QPointF punkt(a.x(e.mitte(i)), a.y(baender[i].mitte));
        if (i == 0)
            mitte.moveTo(punkt);
        else
            mitte.lineTo(punkt);
    }
    p.setBrush(Qt::NoBrush);
    p.strokePath(mitte, linie);
}

QPen medianStift(QColor farbe, Qt::PenStyle art = Qt::SolidLine) {
    return QPen(farbe, 2.0, art, Qt::RoundCap, Qt::RoundJoin);
}

// One panel of the ensemble chart: the band from the 10th to the 90th
// percentile, and the median on it.
void bandZeichnen(QPainter& p, const Achsen& a, const Einteilung& e,
                  const std::vector<Schar::Band>& baender, Reichweite r, QColor linie,
                  QColor band) {
    flaecheZeichnen(p, a, e, baender, r, band);
    medianZeichnen(p, a, e, baender, r, medianStift(linie));
}

// The share of runs still going, as a step at each generation where runs
// stopped.
void laufendZeichnen(QPainter& p, const Achsen& a, const Schar& schar, const QPen& linie) {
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
    p.strokePath(kurve, linie);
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

// The panels of an ensemble chart: the cultures alive and the population;
// with a stop condition a third below the two, the share of runs still going.
struct Felder {
    explicit Felder(bool mitBedingung)
        : drei(mitBedingung), oben(drei ? QRect(80, 50, 740, 145) : QRect(80, 50, 740, 230)),
          mitte(drei ? QRect(80, 220, 740, 145) : QRect(80, 310, 740, 230)),
          unten(80, 390, 740, 145) {}
    bool drei;
    QRect oben, mitte, unten;

    // The frames again, over the bands, and the panels' labels.
    void beschriften(QPainter& p) const {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(oben);
        p.drawRect(mitte);
        if (drei) p.drawRect(unten);
        const QRect letztes = drei ? unten : mitte;
        p.setPen(Qt::black);
        p.drawText(QRect(letztes.left(), letztes.bottom() + 30, letztes.width(), 24),
                   Qt::AlignCenter, QStringLiteral("Generation"));
        senkrechtBeschriften(p, oben.center().y(), QStringLiteral("lebende Kulturen"));
        senkrechtBeschriften(p, mitte.center().y(), QStringLiteral("Individuen"));
        if (drei) senkrechtBeschriften(p, unten.center().y(), QStringLiteral("laufend (%)"));
    }
};

const QColor KULTUR_LINIE(0x00, 0x00, 0x80), KULTUR_BAND(0xB4, 0xBC, 0xE4);
const QColor LEBEND_LINIE(0x00, 0x70, 0x00), LEBEND_BAND(0xB4, 0xDC, 0xB4);
const QColor LAUFEND_LINIE(0x80, 0x00, 0x00);

} // namespace

aufruf::Ergebnis<std::string> scharDiagrammZeichnen(const Schar& schar) {
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    const Felder f(schar.mitBedingung());
    const bool drei = f.drei;
    const auto letzte = static_cast<double>(schar.einteilung().letzte());

    const Einteilung& e = schar.einteilung();
    const Reichweite r = reichweite(schar);
    const Achsen k = achsenZeichnen(p, f.oben, letzte, KULTUREN, drei ? 3 : KULTUREN, false);
    bandZeichnen(p, k, e, baender(schar, &Schar::kulturen), r, KULTUR_LINIE, KULTUR_BAND);
    const std::vector<Schar::Band> lebende = baender(schar, &Schar::lebende);
    double hoechste = 1;
    for (std::size_t i = 0; i < r.linie; ++i) hoechste = std::max(hoechste, lebende[i].oben);
    const Achsen l = achsenZeichnen(p, f.mitte, letzte, hoechste, drei ? 3 : 5, !drei);
    bandZeichnen(p, l, e, lebende, r, LEBEND_LINIE, LEBEND_BAND);
    if (drei)
        laufendZeichnen(p, achsenZeichnen(p, f.unten, letzte, 100, 4, true), schar,
                        QPen(LAUFEND_LINIE, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    f.beschriften(p);

    titelZeichnen(p, f.oben,
                  schar.laeufe() == 1
                      ? QStringLiteral("Kulturen und Individuen in einem Lauf")
                      : QStringLiteral("Kulturen und Individuen in %1 Läufen").arg(schar.laeufe()));
    legendeZeichnen(p, f.oben.right() + 24, f.oben.top() + 10, KULTUR_LINIE, KULTUR_BAND);
    legendeZeichnen(p, f.mitte.right() + 24, f.mitte.top() + 10, LEBEND_LINIE, LEBEND_BAND);
    if (drei) {
        const int x = f.unten.right() + 24, y = f.unten.top() + 10;
        p.setPen(QPen(LAUFEND_LINIE, 2.0));
        p.drawLine(QPointF(x, y + 7), QPointF(x + 28, y + 7));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 38, y + 12), QStringLiteral("Läufe, deren"));
        p.drawText(QPointF(x + 38, y + 27), QStringLiteral("Bedingung noch"));
        p.drawText(QPointF(x + 38, y + 42), QStringLiteral("nicht erfüllt ist"));
    }
    p.end();
    return alsPng(bild);
}

namespace {

// A point's colour: eight that stand apart on white and through a band;
// the points after the eighth take them again with a dashed line.
constexpr QRgb PUNKTFARBE[] = {0x1f4e9a, 0xd2691e, 0x2e8b57, 0xb22222,
                               0x7b3fa0, 0x8b5a2b, 0xc71585, 0x4d4d4d};
constexpr std::size_t PUNKTFARBEN = std::size(PUNKTFARBE);

QColor punktFarbe(std::size_t punkt) {
    return QColor(PUNKTFARBE[punkt % PUNKTFARBEN]);
}
QColor punktBand(std::size_t punkt) {
    QColor c = punktFarbe(punkt);
    c.setAlpha(48);
    return c;
}
QPen punktStift(std::size_t punkt) {
    return medianStift(punktFarbe(punkt),
                       punkt / PUNKTFARBEN % 2 == 0 ? Qt::SolidLine : Qt::DashLine);
}

// A panel of the sweep's chart: every point's band first, then every
// median over them, so that no band hides a line.
void punkteZeichnen(QPainter& p, const Achsen& a, const std::vector<Schar>& scharen,
                    const std::vector<std::vector<Schar::Band>>& baender,
                    const std::vector<Reichweite>& r) {
    const Einteilung& e = scharen.front().einteilung();
    for (std::size_t i = 0; i < scharen.size(); ++i)
        flaecheZeichnen(p, a, e, baender[i], r[i], punktBand(i));
    for (std::size_t i = 0; i < scharen.size(); ++i)
        medianZeichnen(p, a, e, baender[i], r[i], punktStift(i));
}

} // namespace

aufruf::Ergebnis<std::string> sweepDiagrammZeichnen(const std::vector<Schar>& scharen,
                                                    const std::vector<std::string>& namen) {
    if (scharen.empty() || namen.size() != scharen.size())
        return aufruf::Fehler{aufruf::FEHLSCHLAG, "cannot draw the chart"};
    anwendungSicherstellen();
    QImage bild;
    QPainter p;
    beginnen(p, bild);

    const Schar& erste = scharen.front();
    const Felder f(erste.mitBedingung());
    const bool drei = f.drei;
    const auto letzte = static_cast<double>(erste.einteilung().letzte());

    std::vector<Reichweite> r;
    std::vector<std::vector<Schar::Band>> kulturen, lebende;
    double hoechste = 1;
    for (const Schar& s : scharen) {
        r.push_back(reichweite(s));
        kulturen.push_back(baender(s, &Schar::kulturen));
        lebende.push_back(baender(s, &Schar::lebende));
        for (std::size_t i = 0; i < r.back().linie; ++i)
            hoechste = std::max(hoechste, lebende.back()[i].oben);
    }
    punkteZeichnen(p, achsenZeichnen(p, f.oben, letzte, KULTUREN, drei ? 3 : KULTUREN, false),
                   scharen, kulturen, r);
    punkteZeichnen(p, achsenZeichnen(p, f.mitte, letzte, hoechste, drei ? 3 : 5, !drei), scharen,
                   lebende, r);
    if (drei) {
        const Achsen u = achsenZeichnen(p, f.unten, letzte, 100, 4, true);
        for (std::size_t i = 0; i < scharen.size(); ++i)
            laufendZeichnen(p, u, scharen[i], punktStift(i));
    }
    f.beschriften(p);

    const std::uint64_t je = erste.laeufe();
    titelZeichnen(p, f.oben,
                  je == 1 ? QStringLiteral("Kulturen und Individuen an %1 Punkten, je ein Lauf")
                                .arg(scharen.size())
                          : QStringLiteral("Kulturen und Individuen an %1 Punkten, je %2 Läufe")
                                .arg(scharen.size())
                                .arg(je));

    // The legend: each point by its values, a line each where they fit,
    // then what a band and a line are. Where the lines of every point do
    // not fit beside the panels, each point gets one line, cut short.
    const int x = f.oben.right() + 16, breite = bild.width() - x - 4 - 30;
    const QFontMetrics masse = p.fontMetrics();
    std::vector<QStringList> zeilen;
    int alle = 0;
    for (const std::string& name : namen) {
        QStringList z;
        for (const QString& wort : QString::fromStdString(name).split(QLatin1Char(' '))) {
            if (!z.isEmpty() &&
                masse.horizontalAdvance(z.back() + QLatin1Char(' ') + wort) <= breite)
                z.back() += QLatin1Char(' ') + wort;
            else
                z.push_back(wort);
        }
        alle += static_cast<int>(z.size());
        zeilen.push_back(std::move(z));
    }
    constexpr int ZEILE = 15, ABSTAND = 5;
    const int platz = f.mitte.bottom() - f.oben.top() - 60;
    const int n = static_cast<int>(scharen.size());
    const bool mehrzeilig = alle * ZEILE + n * ABSTAND <= platz;
    const int eine = std::min(ZEILE + ABSTAND, platz / n);
    int y = f.oben.top();
    for (std::size_t i = 0; i < scharen.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(punktBand(i));
        p.drawRect(QRect(x, y + 2, 24, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(punktStift(i));
        p.drawLine(QPointF(x, y + 7), QPointF(x + 24, y + 7));
        p.setPen(Qt::black);
        if (!mehrzeilig) {
            p.drawText(QPointF(x + 30, y + 12),
                       masse.elidedText(zeilen[i].join(QLatin1Char(' ')), Qt::ElideRight, breite));
            y += eine;
            continue;
        }
        for (const QString& zeile : zeilen[i]) {
            p.drawText(QPointF(x + 30, y + 12), masse.elidedText(zeile, Qt::ElideRight, breite));
            y += ZEILE;
        }
        y += ABSTAND;
    }
    y += 12;
    p.drawText(QPointF(x, y + 12), QStringLiteral("Band: 10. bis 90."));
    p.drawText(QPointF(x, y + 27), QStringLiteral("Perzentil, Linie:"));
    p.drawText(QPointF(x, y + 42), QStringLiteral("Median"));
    if (drei) {
        p.drawText(QPointF(x, f.unten.top() + 22), QStringLiteral("Läufe, deren"));
        p.drawText(QPointF(x, f.unten.top() + 37), QStringLiteral("Bedingung noch"));
        p.drawText(QPointF(x, f.unten.top() + 52), QStringLiteral("nicht erfüllt ist"));
    }
    p.end();
    return alsPng(bild);
}

} // namespace sim

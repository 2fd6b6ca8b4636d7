#include "diagramm.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simulation.h"

namespace {

// The culture colours of the window's legend.
constexpr QRgb KULTURFARBE[10] = {0xFFFFFFFF, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080,
                                  0xFF800080, 0xFF008080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

// Text needs a font database, which needs an application; a run without
// a display uses the offscreen platform.
void anwendungSicherstellen() {
    if (QCoreApplication::instance() != nullptr) return;
    // Qt's note about a missing runtime directory says nothing about the chart.
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
        if (art == QtDebugMsg || art == QtInfoMsg ||
            text.startsWith(QLatin1String("QStandardPaths:")))
            return;
        std::fprintf(stderr, "dazodizi-sim: %s\n", qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dazodizi-sim";
    static char* argv[] = {name, nullptr};
    static QGuiApplication anwendung(argc, argv);
}

// A step of 1, 2 or 5 times a power of ten that gives about `ziel` ticks.
double schritt(double spanne, int ziel) {
    const double roh = spanne / ziel;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * zehner >= roh) return f * zehner;
    return 10.0 * zehner;
}

QString zahlText(double wert) {
    return QString::number(static_cast<qlonglong>(std::llround(wert)));
}

} // namespace

std::string diagrammZeichnen(const Verlauf& verlauf) {
    anwendungSicherstellen();
    QImage bild(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QFont schrift = p.font();
    schrift.setPixelSize(13);
    p.setFont(schrift);

    const auto punkte = verlauf.punkte();
    double hoechste = 1;
    for (const auto& punkt : punkte)
        for (int k = 1; k <= 9; ++k) hoechste = std::max(hoechste, punkt.kultur[k]);
    const double letzte = std::max<double>(1.0, static_cast<double>(verlauf.letzte()));
    const double yStufe = schritt(hoechste, 6);
    const double yOben = std::ceil(hoechste / yStufe) * yStufe;
    const double xStufe = schritt(letzte, 8);

    // A tinted plot area, so that yellow and lime lines stand out.
    const QRect flaeche(80, 50, 740, 480);
    p.fillRect(flaeche, QColor(0xE8, 0xE8, 0xE8));
    const auto xBei = [&](double g) { return flaeche.left() + g / letzte * flaeche.width(); };
    const auto yBei = [&](double n) { return flaeche.bottom() - n / yOben * flaeche.height(); };

    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
    const QFontMetrics fm(schrift);
    for (double n = 0; n <= yOben + 0.5; n += yStufe) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1));
        p.drawLine(QPointF(flaeche.left(), yBei(n)), QPointF(flaeche.right(), yBei(n)));
        p.setPen(Qt::black);
        const QString t = zahlText(n);
        p.drawText(
            QPointF(flaeche.left() - 8 - fm.horizontalAdvance(t), yBei(n) + fm.ascent() / 2.0 - 1),
            t);
    }
    for (double g = 0; g <= letzte + 0.5; g += xStufe) {
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1));
        p.drawLine(QPointF(xBei(g), flaeche.top()), QPointF(xBei(g), flaeche.bottom()));
        p.setPen(Qt::black);
        const QString t = zahlText(g);
        p.drawText(
            QPointF(xBei(g) - fm.horizontalAdvance(t) / 2.0, flaeche.bottom() + 8 + fm.ascent()),
            t);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flaeche);

    for (int k = 1; k <= 9; ++k) {
        QPainterPath linie;
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            const QPointF q(xBei(punkte[i].generation), yBei(punkte[i].kultur[k]));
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

    p.setPen(Qt::black);
    QFont titel = schrift;
    titel.setPixelSize(16);
    titel.setBold(true);
    p.setFont(titel);
    p.drawText(QRect(flaeche.left(), 10, flaeche.width(), 30), Qt::AlignCenter,
               QStringLiteral("Individuen je Kultur"));
    p.setFont(schrift);
    p.drawText(QRect(flaeche.left(), flaeche.bottom() + 30, flaeche.width(), 24), Qt::AlignCenter,
               QStringLiteral("Generation"));
    p.save();
    p.translate(22, flaeche.center().y());
    p.rotate(-90);
    p.drawText(QRect(-150, -12, 300, 24), Qt::AlignCenter, QStringLiteral("Individuen"));
    p.restore();

    // The legend, right of the plot.
    const int lx = flaeche.right() + 24;
    for (int k = 1; k <= 9; ++k) {
        const int y = flaeche.top() + 10 + (k - 1) * 26;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(QColor(KULTURFARBE[k]));
        p.drawRect(QRect(lx, y, 28, 14));
        p.setPen(Qt::black);
        p.drawText(QPointF(lx + 38, y + 12), QStringLiteral("Kultur %1").arg(k));
    }
    p.end();

    QByteArray bytes;
    QBuffer puffer(&bytes);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG")) return {};
    return bytes.toStdString();
}

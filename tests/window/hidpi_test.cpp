// The window on a scaled screen (run with QT_SCALE_FACTOR set): every cell
// of a grid has the same size in pixels and every grid line the same width,
// and no text is cut off.
#include <QBackingStore>
#include <QTest>

#include "umain/umain.h"

using namespace dezezorizari;

namespace {

// Lengths of the runs of equal pixels along a line of the image.
std::vector<std::pair<QRgb, int>> laeufe(const QImage& bild, QPoint von, QPoint schritt,
                                         int anzahl) {
    std::vector<std::pair<QRgb, int>> ergebnis;
    for (int i = 0; i < anzahl; ++i, von += schritt) {
        const QRgb p = bild.pixel(von) | 0xFF000000u;
        if (ergebnis.empty() || ergebnis.back().first != p)
            ergebnis.emplace_back(p, 1);
        else
            ++ergebnis.back().second;
    }
    return ergebnis;
}

} // namespace

class HidpiTest : public QObject {
    Q_OBJECT

private slots:
    void cellsAndLinesAreEven() {
        TfrmMain frm;
        frm.tmrAnimation->setEnabled(false);
        // A checkerboard of adult males and females: neighbouring cells differ.
        for (int x = 1; x <= SPALTEN; ++x)
            for (int y = 1; y <= ZEILEN; ++y)
                A(x, y) = DAROZA{2, 1, static_cast<std::uint8_t>(1 + (x + y) % 2), 1, 1};
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.Spielfeld->repaintCells();
        const qreal dpr = frm.devicePixelRatioF();
        QCOMPARE(dpr, qgetenv("QT_SCALE_FACTOR").toDouble());
        auto* bild = dynamic_cast<QImage*>(frm.backingStore()->paintDevice());
        QVERIFY(bild != nullptr);

        const int zelle = static_cast<int>(10 * dpr), linie = std::max(1, static_cast<int>(dpr));
        const int rand = qRound(2 * dpr);
        // Along the middle of the first row of cells, and down the middle of the first column.
        const QPoint mitte(rand + zelle / 2, rand + zelle / 2);
        for (const auto& [richtung, zellen] :
             {std::pair{QPoint(1, 0), SPALTEN}, std::pair{QPoint(0, 1), ZEILEN}}) {
            const QPoint start(richtung.x() ? rand : mitte.x(), richtung.y() ? rand : mitte.y());
            const auto r = laeufe(*bild, start, richtung, zellen * zelle);
            QCOMPARE(r.size(), static_cast<std::size_t>(2 * zellen));
            for (std::size_t i = 0; i < r.size(); ++i) {
                const bool istLinie = i % 2 == 1;
                QCOMPARE(r[i].second, istLinie ? linie : zelle - linie);
                QCOMPARE(r[i].first == 0xFFC0C0C0u, istLinie);
            }
        }
        // No text is cut off, at the font size the scaled screen uses.
        for (auto* t : frm.findChildren<StaticText*>()) {
            const QRect noetig = QFontMetrics(t->textFont()).boundingRect(t->text());
            QVERIFY2(noetig.width() <= t->textRoom(), qPrintable(t->text()));
        }
    }
};

QTEST_MAIN(HidpiTest)
#include "hidpi_test.moc"

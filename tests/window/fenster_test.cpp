// The main window: its layout, what its grids show, and what its buttons,
// keys and timer do to the world.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "bilder/farben.h"
#include "tests/window/bildschirm.h"
#include "tests/window/takte.h"
#include "tests/window/welten.h"
#include "umain/umain.h"

using namespace dezezorizari;

// Registered so that DAROZA can be a QTest data column in cellColours_data.
Q_DECLARE_METATYPE(DAROZA)

namespace {

// Opaque ARGB values, since farbe forces the alpha byte to 0xFF on every pixel read.
constexpr QRgb clWhite = 0xFFFFFFFF, clMaroon = 0xFF800000, clGreen = 0xFF008000,
               clOlive = 0xFF808000, clNavy = 0xFF000080, clPurple = 0xFF800080,
               clTeal = 0xFF008080, clRed = 0xFFFF0000, clLime = 0xFF00FF00, clYellow = 0xFFFFFF00,
               clFuchsia = 0xFFFF00FF, clSilver = 0xFFC0C0C0;
// A window background that is not white, so that clWindow and clWhite differ.
constexpr QRgb FENSTER = 0xFFF0E8D0;
// A highlight colour no rule ever paints, so any pixel of it must come from the selection brush.
constexpr QRgb AUSWAHL = 0xFF123456;

// The screen pixel inside grid cell (c, r), and on its grid lines.
QRgb zellFarbe(const QImage& b, int c, int r) {
    // Cells sit on a 10-pixel pitch behind a 2-pixel border, and 4 pixels in is the middle of a
    // cell's 9-pixel interior: cell (3, 2) is read at pixel (36, 26).
    return farbe(b, 2 + 10 * c + 4, 2 + 10 * r + 4);
}

// Status 1 is young and status 2 adult; a status 1 or 2 cell whose sex is anything but 1 gets the
// male colour here. Every other status is white.
QRgb spielfeldFarbe(const DAROZA& d) {
    if (d.STATUS == 1) return d.GESCHLECHT == 1 ? clLime : clFuchsia;
    if (d.STATUS == 2) return d.GESCHLECHT == 1 ? clGreen : clRed;
    return clWhite;
}

// Indexed by culture 0 to 9; zeigt indexes it without a bounds check, so the worlds passed there
// must hold cultures of 9 or less.
constexpr QRgb KULTURFARBEN[10] = {clWhite,  clMaroon, clGreen, clOlive, clNavy,
                                   clPurple, clTeal,   clRed,   clLime,  clYellow};

// Both grids on screen show the world w, cell for cell.
void zeigt(TfrmMain& frm, const RAUM& w) {
    // Each grid is cut from one capture of the window, so both show the same moment.
    const QImage oben = bildschirm(*frm.Spielfeld), unten = bildschirm(*frm.Kulturmonitor);
    // World coordinates start at 1, screen cells at 0.
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 24; ++y) {
            QCOMPARE(zellFarbe(oben, x - 1, y - 1), spielfeldFarbe(w(x, y)));
            QCOMPARE(zellFarbe(unten, x - 1, y - 1), KULTURFARBEN[w(x, y).KULTUR]);
        }
    }
}

} // namespace

class FensterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;

    TfrmMain& frm() { return *fenster; }

private slots:
    // Runs before every test: a fresh window, the timer stopped, and a palette on both grids that
    // makes the background and the highlight recognisable.
    void init() {
        fenster = std::make_unique<TfrmMain>();
        frm().tmrAnimation->setEnabled(false); // the tests tick by hand
        QPalette p = frm().palette();
        // Base is what a cell shows when no brush is chosen for it, so FENSTER marks any value
        // without a colour.
        p.setColor(QPalette::Base, QColor(FENSTER));
        p.setColor(QPalette::Highlight, QColor(AUSWAHL));
        frm().Spielfeld->setPalette(p);
        frm().Kulturmonitor->setPalette(p);
        frm().show();
        frm().activateWindow();
        // Key clicks go to the focused widget, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }
    // Destroys the window after every test, so the next one starts from a freshly built window.
    void cleanup() { fenster.reset(); }

    // One row per widget, tagged by its object name, with its parent, geometry, caption and fill.
    void controls_data() {
        QTest::addColumn<QString>("eltern");
        QTest::addColumn<QRect>("lage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("fuellung");
        // An invalid colour stands for "no fill".
        const QColor keine;
        struct Zeile {
            const char* name;
            const char* eltern;
            QRect lage;
            const char* text;
            QRgb fuellung;
        };
        const Zeile zeilen[] = {
            {"pnlBottom", "TfrmMain", {0, 510, 1059, 45}, nullptr, 0},
            {"btnNext", "pnlBottom", {8, 6, 89, 33}, "&Nächster Zeittakt", 0},
            {"btnStart", "pnlBottom", {110, 6, 89, 33}, "&Start", 0},
            {"btnStopp", "pnlBottom", {206, 5, 89, 33}, "Sto&pp", 0},
            {"btnZufall", "pnlBottom", {304, 6, 89, 33}, "&Zufall", 0},
            {"Spielfeld", "TfrmMain", {0, 0, 808, 248}, nullptr, 0},
            {"Kulturmonitor", "TfrmMain", {0, 256, 808, 248}, nullptr, 0},
            {"Shape1", "TfrmMain", {884, 8, 65, 65}, nullptr, clLime},
            {"Shape2", "TfrmMain", {816, 77, 65, 65}, nullptr, clRed},
            {"Shape3", "TfrmMain", {884, 77, 65, 65}, nullptr, clFuchsia},
            {"Shape4", "TfrmMain", {816, 8, 65, 65}, nullptr, clGreen},
            {"StaticText1", "TfrmMain", {958, 36, 65, 17}, "weiblich", 0},
            {"StaticText2", "TfrmMain", {958, 88, 65, 17}, "männlich", 0},
            {"StaticText3", "TfrmMain", {816, 144, 137, 17}, "Silberrücken", 0},
            {"StaticText4", "TfrmMain", {888, 144, 65, 17}, "Jungtier", 0},
            {"StaticText5", "TfrmMain", {818, 269, 176, 17}, "Kulturmonitor / Revareziziveziza", 0},
            {"Shape6", "TfrmMain", {818, 296, 15, 13}, nullptr, clWhite},
            {"Shape7", "TfrmMain", {818, 312, 15, 13}, nullptr, clMaroon},
            {"Shape8", "TfrmMain", {818, 328, 15, 13}, nullptr, clGreen},
            {"Shape9", "TfrmMain", {818, 344, 15, 13}, nullptr, clOlive},
            {"Shape10", "TfrmMain", {818, 360, 15, 13}, nullptr, clNavy},
            {"Shape11", "TfrmMain", {818, 376, 15, 13}, nullptr, clPurple},
            {"Shape12", "TfrmMain", {818, 392, 15, 13}, nullptr, clTeal},
            {"Shape13", "TfrmMain", {818, 408, 15, 13}, nullptr, clRed},
            {"Shape14", "TfrmMain", {818, 424, 15, 13}, nullptr, clLime},
            {"StaticText6", "TfrmMain", {840, 296, 86, 17}, "0 leeres Feld", 0},
            {"Shape5", "TfrmMain", {816, 176, 65, 65}, nullptr, clWhite},
            {"StaticText7", "TfrmMain", {884, 192, 134, 17}, "leeres Feld / kein Daroza", 0},
            {"StaticText8", "TfrmMain", {840, 312, 86, 17}, "Kultur 1", 0},
            {"StaticText9", "TfrmMain", {840, 328, 86, 17}, "Kultur 2", 0},
            {"StaticText10", "TfrmMain", {840, 344, 86, 17}, "Kultur 3", 0},
            {"StaticText11", "TfrmMain", {840, 360, 86, 17}, "Kultur 4", 0},
            {"StaticText12", "TfrmMain", {840, 376, 86, 17}, "Kultur 5", 0},
            {"StaticText13", "TfrmMain", {840, 392, 86, 17}, "Kultur 6", 0},
            {"StaticText14", "TfrmMain", {840, 408, 86, 17}, "Kultur 7", 0},
            {"StaticText15", "TfrmMain", {840, 424, 86, 17}, "Kultur 8", 0},
            {"Shape15", "TfrmMain", {818, 440, 15, 13}, nullptr, clYellow},
            {"StaticText16", "TfrmMain", {840, 440, 86, 17}, "Kultur 9", 0},
        };
        // The data tag is the object name, which controls() uses to find the widget.
        for (const Zeile& z : zeilen)
            QTest::newRow(z.name) << z.eltern << z.lage
                                  << (z.text ? QString::fromUtf8(z.text) : QString())
                                  << (z.fuellung ? QColor(z.fuellung) : keine);
    }

    void controls() {
        QFETCH(QString, eltern);
        QFETCH(QRect, lage);
        QFETCH(QString, text);
        QFETCH(QColor, fuellung);
        // findChild searches recursively, so the buttons inside pnlBottom are found as well.
        auto* w = frm().findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(w != nullptr);
        QCOMPARE(w->parentWidget()->objectName(), eltern);
        QCOMPARE(w->geometry(), lage);
        QVERIFY(w->isVisible());
        // Captions are checked only on buttons and static texts and fills only on shapes; other
        // widgets get the parent, geometry and visibility checks alone.
        if (auto* knopf = qobject_cast<Button*>(w)) QCOMPARE(knopf->text(), text);
        if (auto* t = qobject_cast<StaticText*>(w)) {
            QCOMPARE(t->text(), text);
            // Texts and shapes take no focus, so Tab never stops on them.
            QCOMPARE(t->focusPolicy(), Qt::NoFocus);
        }
        if (auto* form = qobject_cast<Shape*>(w)) {
            QCOMPARE(form->brushColor(), fuellung);
            QCOMPARE(form->focusPolicy(), Qt::NoFocus);
        }
    }

    void frame() {
        QCOMPARE(frm().windowTitle(), QStringLiteral("Dazodizi"));
        // A minimum and maximum equal to the size keep the window from being resized.
        QCOMPARE(frm().size(), QSize(1059, 555));
        QCOMPARE(frm().minimumSize(), QSize(1059, 555));
        QCOMPARE(frm().maximumSize(), QSize(1059, 555));
        QCOMPARE(frm().pos(), QPoint(398, 164));
        const Qt::WindowFlags f = frm().windowFlags();
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(f & Qt::WindowSystemMenuHint);
        QVERIFY(!frm().inherits("QDialog"));
        // Escape must not close the window, as it would a dialog.
        QTest::keyClick(&frm(), Qt::Key_Escape);
        QVERIFY(frm().isVisible());
        for (QWidget* w :
             {static_cast<QWidget*>(frm().Spielfeld), static_cast<QWidget*>(frm().Kulturmonitor)})
            QCOMPARE(w->findChildren<QWidget*>().size(), 0); // no scroll bars or other parts
    }

    // Starting from btnNext, six Tabs must visit the buttons, then both grids, and come back to
    // btnNext.
    void tabOrder() {
        frm().btnNext->setFocus();
        const QStringList kreis{"btnStart",  "btnStopp",      "btnZufall",
                                "Spielfeld", "Kulturmonitor", "btnNext"};
        for (const QString& name : kreis) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // A static text must fit the width it reserves for text and the widget's height.
    void everyTextFits() {
        for (auto* t : frm().findChildren<StaticText*>()) {
            const QRect noetig = QFontMetrics(t->textFont()).boundingRect(t->text());
            QVERIFY2(noetig.width() <= t->textRoom() && noetig.height() <= t->height(),
                     qPrintable(t->text()));
        }
        for (auto* k : frm().findChildren<Button*>()) {
            // The box is 4 pixels smaller than the 89 x 33 buttons. With TextShowMnemonic the
            // ampersand of the access key takes no room, and with word wrap a long caption may
            // take two lines.
            const QRect noetig =
                QFontMetrics(k->textFont())
                    .boundingRect(QRect(0, 0, 85, 29), Qt::TextWordWrap | Qt::TextShowMnemonic,
                                  k->text());
            QVERIFY2(noetig.width() <= 85 && noetig.height() <= 29, qPrintable(k->text()));
        }
        // StaticText3 (816 to 953) and StaticText4 (888 to 953) overlap, so the first one's text
        // must end within the 72 pixels before the second begins.
        QVERIFY(frm().StaticText3->textRoom() <= frm().StaticText4->x() - frm().StaticText3->x());
    }

    // The fourth DAROZA field is the culture, the first the status and the third the sex, as the
    // rows below show.
    void cellColours_data() {
        QTest::addColumn<DAROZA>("zelle");
        QTest::addColumn<QRgb>("spielfeld");
        QTest::addColumn<QRgb>("kultur");
        QTest::addColumn<QString>("legende"); // the shape whose colour must match, if any
        QTest::newRow("empty") << DAROZA{0, 0, 0, 0, 0} << clWhite << clWhite << "Shape5";
        QTest::newRow("young male") << DAROZA{1, 0, 2, 1, 4} << clFuchsia << clMaroon << "Shape3";
        QTest::newRow("young female") << DAROZA{1, 0, 1, 2, 4} << clLime << clGreen << "Shape1";
        QTest::newRow("adult male") << DAROZA{2, 3, 2, 3, 4} << clRed << clOlive << "Shape2";
        QTest::newRow("adult female") << DAROZA{2, 3, 1, 4, 4} << clGreen << clNavy << "Shape4";
        // A young cell with sex 0 gets no brush, so the background shows through.
        QTest::newRow("young of no sex") << DAROZA{1, 0, 0, 5, 4} << FENSTER << clPurple << "";
        QTest::newRow("adult of sex 3") << DAROZA{2, 0, 3, 6, 4} << FENSTER << clTeal << "";
        // Only status 1 and 2 colour the playing field; status 3 is white.
        QTest::newRow("status 3") << DAROZA{3, 0, 1, 7, 4} << clWhite << clRed << "";
        QTest::newRow("culture 8") << DAROZA{2, 9, 2, 8, 9} << clRed << clLime << "Shape14";
        QTest::newRow("culture 9") << DAROZA{2, 9, 2, 9, 9} << clRed << clYellow << "Shape15";
        // Culture 10 has no colour in the monitor, so the background shows.
        QTest::newRow("culture 10") << DAROZA{2, 9, 2, 10, 9} << clRed << FENSTER << "";
        // An empty cell still shows its culture in the monitor: white on the field, maroon below.
        QTest::newRow("empty holding a culture")
            << DAROZA{0, 200, 0, 1, 0} << clWhite << clMaroon << "Shape7";
    }

    void cellColours() {
        QFETCH(DAROZA, zelle);
        QFETCH(QRgb, spielfeld);
        QFETCH(QRgb, kultur);
        QFETCH(QString, legende);
        // Every other cell stays empty and white, so a colour spilling into a neighbour would
        // show.
        A = {};
        for (int x = 1; x <= 80; x += 7)
            for (int y = 1; y <= 24; y += 5) A(x, y) = zelle;
        // Repaints at once from A, with no tick in between.
        frm().Spielfeld->repaintCells();
        frm().Kulturmonitor->repaintCells();
        const QImage oben = bildschirm(*frm().Spielfeld), unten = bildschirm(*frm().Kulturmonitor);
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 24; ++y) {
                // Set cells are columns 1, 8, ..., 78 and rows 1, 6, 11, 16, 21, the same
                // positions the loop above fills.
                const bool gesetzt = (x - 1) % 7 == 0 && (y - 1) % 5 == 0;
                QCOMPARE(zellFarbe(oben, x - 1, y - 1), gesetzt ? spielfeld : clWhite);
                QCOMPARE(zellFarbe(unten, x - 1, y - 1), gesetzt ? kultur : clWhite);
            }
        }
        if (legende.isEmpty()) return;
        // Shape1 to Shape5 explain the playing field, Shape6 to Shape15 the cultures.
        const QColor form = frm().findChild<Shape*>(legende)->brushColor();
        // mid(5) drops "Shape": "Shape14" gives 14, a culture legend, so its colour must be the
        // monitor's.
        QCOMPARE(form.rgb(), legende.mid(5).toInt() <= 5 ? spielfeld : kultur);
    }

    // Every stage with every sex: the stage decides first, so anything but
    // young or adult is white whatever its sex field holds.
    void playingFieldByStageAndSex_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("geschlecht");
        QTest::addColumn<QRgb>("spielfeld");
        // Values 0 to 3 and 255 cover both real sexes and stages, the values beside them and the
        // top of the byte.
        for (const int st : {0, 1, 2, 3, 255}) {
            for (const int g : {0, 1, 2, 3, 255}) {
                QRgb erwartet = clWhite;
                // A young or adult cell of any sex but 1 or 2 gets no brush and shows the
                // background.
                if (st == 1) erwartet = g == 2 ? clFuchsia : g == 1 ? clLime : FENSTER;
                if (st == 2) erwartet = g == 2 ? clRed : g == 1 ? clGreen : FENSTER;
                QTest::addRow("status %d sex %d", st, g) << st << g << erwartet;
            }
        }
    }

    void playingFieldByStageAndSex() {
        QFETCH(int, status);
        QFETCH(int, geschlecht);
        QFETCH(QRgb, spielfeld);
        A = {};
        // World cell (10, 5) is screen cell (9, 4); its right neighbour must stay white.
        A(10, 5) = DAROZA{static_cast<std::uint8_t>(status), 4,
                          static_cast<std::uint8_t>(geschlecht), 3, 4};
        frm().Spielfeld->repaintCells();
        const QImage bild = bildschirm(*frm().Spielfeld);
        QCOMPARE(zellFarbe(bild, 9, 4), spielfeld);
        QCOMPARE(zellFarbe(bild, 10, 4), clWhite);
    }

    // The rule over every value a field can hold: each of the 65,536 pairs
    // of stage and sex in the playing field, each culture in the monitor,
    // and beside them age and power taking every value, which never change
    // a colour. A world holds 1,920 of the pairs at a time.
    void everyFieldValueHasTheColourOfTheRule_data() {
        QTest::addColumn<int>("erstes");
        // Rows start at 0 and step by one world's cell count, so together they cover every value
        // of the low 16 bits.
        for (int n = 0; n < 256 * 256; n += ZELLEN) QTest::addRow("pairs from %d", n) << n;
    }

    void everyFieldValueHasTheColourOfTheRule() {
        QFETCH(int, erstes);
        const auto zelle = [erstes](int x, int y) {
            // n counts the cells in row order from erstes. Its low byte is the status and its next
            // byte the sex, so n = 300 gives status 44 and sex 1. The other fields multiply n by
            // odd numbers, so they run through every byte value too.
            const auto n = static_cast<unsigned>(erstes + (y - 1) * SPALTEN + (x - 1));
            return DAROZA{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n * 13 + 5),
                          static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n * 7),
                          static_cast<std::uint8_t>(n * 31 + 11)};
        };
        for (int x = 1; x <= SPALTEN; ++x)
            for (int y = 1; y <= ZEILEN; ++y) A(x, y) = zelle(x, y);
        frm().Spielfeld->repaintCells();
        frm().Kulturmonitor->repaintCells();
        const QImage oben = bildschirm(*frm().Spielfeld), unten = bildschirm(*frm().Kulturmonitor);
        for (int x = 1; x <= SPALTEN; ++x)
            for (int y = 1; y <= ZEILEN; ++y) {
                const DAROZA d = zelle(x, y);
                QRgb spielfeld = clWhite;
                if (d.STATUS == 1)
                    spielfeld = d.GESCHLECHT == 2   ? clFuchsia
                                : d.GESCHLECHT == 1 ? clLime
                                                    : FENSTER;
                if (d.STATUS == 2)
                    spielfeld = d.GESCHLECHT == 2 ? clRed : d.GESCHLECHT == 1 ? clGreen : FENSTER;
                QCOMPARE(zellFarbe(oben, x - 1, y - 1), spielfeld);
                QCOMPARE(zellFarbe(unten, x - 1, y - 1),
                         d.KULTUR <= 9 ? KULTURFARBEN[d.KULTUR] : FENSTER);
            }
    }

    // The digit the sweep writes into a culture monitor cell never shows, on
    // no pixel of any cell, not in a selected range nor in the current cell.
    void noCultureDigitEverShows() {
        // A seeded population and one sweep, so every monitor cell holds a digit before the pixels
        // are read.
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(6));
        frm().btnZufallClick();
        frm().Auswerten(); // every cell holds a text now
        DrawGrid& monitor = *frm().Kulturmonitor;
        // Drags from cell (2, 2) to cell (40, 20), which selects a range of cells and moves the
        // current cell.
        QTest::mousePress(&monitor, Qt::LeftButton, {}, QPoint(25, 25));
        QTest::mouseMove(&monitor, QPoint(405, 205));
        QTest::mouseRelease(&monitor, Qt::LeftButton, {}, QPoint(405, 205));
        monitor.setFocus();
        QCoreApplication::processEvents();
        QVERIFY(monitor.selection().width() > 1);
        const QImage bild = bildschirm(monitor);
        const QPoint aktuell = monitor.currentCell();
        for (int c = 0; c < 80; ++c) {
            for (int r = 0; r < 24; ++r) {
                const QRgb soll = KULTURFARBEN[A(c + 1, r + 1).KULTUR];
                // Every pixel of the 9 x 9 interior, not just the centre, since a drawn digit
                // could sit anywhere.
                for (int y = 0; y < 9; ++y) {
                    for (int x = 0; x < 9; ++x) {
                        const bool rahmen =
                            QPoint(c, r) == aktuell && (x == 0 || y == 0 || x == 8 || y == 8);
                        const QRgb ist = farbe(bild, 2 + 10 * c + x, 2 + 10 * r + y);
                        // Only on the outer ring of the current cell may red stand in for the
                        // culture colour.
                        if (rahmen && ist == clRed) continue; // the dotted focus frame
                        QVERIFY2(ist == soll, qPrintable(QStringLiteral("cell %1, %2 pixel %3, %4")
                                                             .arg(c)
                                                             .arg(r)
                                                             .arg(x)
                                                             .arg(y)));
                    }
                }
            }
        }
    }

    // A culture the rules never make keeps the brush the grid prepared: the
    // highlight in a selected range, but not in the current cell.
    void cultureOutOfRangeShowsTheSelection() {
        // Culture 10 gets no brush from the painter, so each cell keeps the grid's own brush.
        A = {};
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 24; ++y) A(x, y) = DAROZA{2, 1, 1, 10, 1};
        DrawGrid& monitor = *frm().Kulturmonitor;
        // Pixel (25, 25) is cell (2, 2) and (105, 65) is cell (10, 6), which gives the range
        // checked below.
        QTest::mousePress(&monitor, Qt::LeftButton, {}, QPoint(25, 25));
        QTest::mouseMove(&monitor, QPoint(105, 65));
        QTest::mouseRelease(&monitor, Qt::LeftButton, {}, QPoint(105, 65));
        monitor.repaintCells();
        const QRect auswahl = monitor.selection();
        const QPoint aktuell = monitor.currentCell();
        QCOMPARE(auswahl, QRect(QPoint(2, 2), QPoint(10, 6)));
        QVERIFY(auswahl.contains(aktuell));
        const QImage bild = bildschirm(monitor);
        for (int c = 0; c < 80; ++c)
            for (int r = 0; r < 24; ++r) {
                const QPoint z(c, r);
                // Selected cells other than the current one show the highlight; the current cell
                // and every cell outside the range show Base.
                QCOMPARE(zellFarbe(bild, c, r),
                         auswahl.contains(z) && z != aktuell ? AUSWAHL : FENSTER);
            }
    }

    // The bottom panel's raised bevel is one pixel: light above, dark below,
    // and the panel's own colour right inside.
    void bottomPanelHasAOnePixelBevel() {
        // The panel is 1059 x 45: row 0 and column 0 are the light edge, row 44 and column 1058
        // the dark edge, and the pixels one step inside are the panel colour.
        const QImage bild = bildschirm(*frm().pnlBottom);
        const QPalette& p = frm().pnlBottom->palette();
        // An opaque alpha is added, to compare with what farbe returns.
        const QRgb flaeche = p.color(QPalette::Window).rgb() | 0xFF000000u;
        QCOMPARE(farbe(bild, 600, 0), p.color(QPalette::Light).rgb() | 0xFF000000u);
        QCOMPARE(farbe(bild, 0, 20), p.color(QPalette::Light).rgb() | 0xFF000000u);
        QCOMPARE(farbe(bild, 600, 44), p.color(QPalette::Dark).rgb() | 0xFF000000u);
        QCOMPARE(farbe(bild, 1058, 20), p.color(QPalette::Dark).rgb() | 0xFF000000u);
        for (const QPoint innen :
             {QPoint(600, 1), QPoint(1, 20), QPoint(600, 43), QPoint(1057, 20)})
            QCOMPARE(farbe(bild, innen.x(), innen.y()), flaeche);
    }

    void cultureLegendMatchesPainting() {
        A = {};
        // Cultures 0 to 9 go into world cells (1, 1) to (10, 1), and so into screen cells 0 to 9
        // of row 0, matching Shape6 to Shape15.
        for (int k = 0; k <= 9; ++k) A(k + 1, 1) = DAROZA{2, 1, 1, static_cast<std::uint8_t>(k), 1};
        frm().Kulturmonitor->repaintCells();
        const QImage bild = bildschirm(*frm().Kulturmonitor);
        for (int k = 0; k <= 9; ++k)
            QCOMPARE(
                frm().findChild<Shape*>(QStringLiteral("Shape%1").arg(6 + k))->brushColor().rgb(),
                zellFarbe(bild, k, 0));
    }

    // The legend's shapes, stored in the layout, are the colours every view
    // takes from the one palette.
    void theLegendsAreThePalettes_data() {
        QTest::addColumn<std::uint32_t>("rgb");
        // The stage and sex constants start at 1 and the palette rows at 0, hence the minus one.
        QTest::newRow("Shape1") << farben::SPIELFELD[JUNGTIER - 1][WEIBLICH - 1];
        QTest::newRow("Shape2") << farben::SPIELFELD[ERWACHSEN - 1][MAENNLICH - 1];
        QTest::newRow("Shape3") << farben::SPIELFELD[JUNGTIER - 1][MAENNLICH - 1];
        QTest::newRow("Shape4") << farben::SPIELFELD[ERWACHSEN - 1][WEIBLICH - 1];
        QTest::newRow("Shape5") << farben::LEER;
        for (int k = 0; k <= 9; ++k)
            QTest::newRow(qPrintable(QStringLiteral("Shape%1").arg(6 + k))) << farben::KULTUR[k];
    }
    void theLegendsAreThePalettes() {
        QFETCH(std::uint32_t, rgb);
        const auto* form = frm().findChild<Shape*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(form != nullptr);
        // The palette holds RGB values without alpha, so an opaque alpha is added before
        // comparing.
        QCOMPARE(form->brushColor().rgb(), 0xFF000000U | rgb);
    }

    void gridLinesAndBorder() {
        A = {};
        // Opposite corners, to check the first cell, the last cell and the strips past them.
        A(1, 1) = DAROZA{2, 1, 2, 7, 1};
        A(80, 24) = DAROZA{2, 1, 2, 7, 1};
        frm().Spielfeld->repaintCells();
        const QImage bild = bildschirm(*frm().Spielfeld);
        // Cell (0, 0): red inside x 2..10, y 2..10; silver at x 11 and y 11.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(farbe(bild, 2 + i, 2), clRed);
            QCOMPARE(farbe(bild, 2 + i, 10), clRed);
            QCOMPARE(farbe(bild, 11, 2 + i), clSilver);
            QCOMPARE(farbe(bild, 2 + i, 11), clSilver);
        }
        QCOMPARE(farbe(bild, 11, 11), clSilver);
        QCOMPARE(zellFarbe(bild, 79, 23), clRed);
        // The last cell's interior is x 792 to 800 and y 232 to 240, so 801, 241 is the line at
        // its corner.
        QCOMPARE(farbe(bild, 801, 241), clSilver); // bottom right corner of the last cell
        // The strip right of column 79 and below row 23 shows the background.
        for (int y = 2; y < 246; ++y)
            for (int x = 802; x < 806; ++x) QCOMPARE(farbe(bild, x, y), FENSTER);
        for (int x = 2; x < 802; ++x)
            for (int y = 242; y < 246; ++y) QCOMPARE(farbe(bild, x, y), FENSTER);
        // The border is sunken: darker at the top and left than at the bottom and right.
        QVERIFY(qGray(farbe(bild, 0, 100)) < qGray(farbe(bild, 807, 100)));
        QVERIFY(qGray(farbe(bild, 400, 1)) < qGray(farbe(bild, 400, 246)));
        QVERIFY(farbe(bild, 1, 100) != FENSTER && farbe(bild, 400, 0) != FENSTER);
    }

    void tickShowsTheNewGenerationAndItsTexts() {
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(11));
        // naechste with seed 11 gives the generation the window computes from its own source
        // seeded 11.
        A = zufallsWelt(5);
        const RAUM erwartet = naechste(A, 11);
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        QCOMPARE(A, erwartet);
        QCOMPARE(B, erwartet);
        QCOMPARE(X, XA);
        QCOMPARE(Y, YA);
        zeigt(frm(), erwartet); // the newest generation, at once
        // The monitor also holds each cell's culture as text, written by the same tick.
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 24; ++y)
                QCOMPARE(frm().Kulturmonitor->cell(x - 1, y - 1),
                         QString::number(erwartet(x, y).KULTUR));
        // The screen after the tick is the same picture a fresh paint gives.
        const QImage vorher = bildschirm(frm());
        frm().update();
        frm().Spielfeld->update();
        frm().Kulturmonitor->update();
        QCoreApplication::processEvents();
        QCOMPARE(bildschirm(frm()), vorher);
        // A fresh rendering of the field must match what the window system shows.
        QCOMPARE(frm().Spielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 bildschirm(*frm().Spielfeld));
    }

    // The sweep writes a culture text only where the culture changed: a text
    // put there by hand survives a tick that leaves the culture as it was.
    void aTickWritesOnlyTheCultureTextsThatChange() {
        A = {};
        // Sweeping an empty world writes "0" into every monitor cell.
        frm().Auswerten();
        QCOMPARE(frm().Kulturmonitor->cell(5, 5), QStringLiteral("0"));
        // Overwritten by hand; a sweep that leaves this cell's culture at 0 must not touch it.
        frm().Kulturmonitor->setCell(5, 5, QStringLiteral("x"));
        A(20, 10) = DAROZA{2, 1, 1, 4, 1}; // alone, she dies: her cell stays at culture 0
        frm().Auswerten();
        QCOMPARE(frm().Kulturmonitor->cell(5, 5), QStringLiteral("x"));
        // Screen cell (19, 9) is world cell (20, 10).
        QCOMPARE(frm().Kulturmonitor->cell(19, 9), QStringLiteral("0"));
        // A female and a male of culture 4 side by side; after the sweep the cell's text becomes
        // "4".
        A(20, 10) = DAROZA{2, 1, 1, 4, 1};
        A(21, 10) = DAROZA{2, 1, 2, 4, 1};
        frm().Auswerten();
        QCOMPARE(frm().Kulturmonitor->cell(19, 9), QStringLiteral("4"));
    }

    // At start B is empty, every age is 0, and the timer runs before any
    // button is pressed: the world changes by itself.
    void theStartState() {
        // The window from init is destroyed first, since every window works on the same global A
        // and B.
        fenster.reset();
        fenster = std::make_unique<TfrmMain>(nullptr, Anfang{17, std::nullopt});
        QCOMPARE(B, RAUM{});
        for (const auto& spalte : A.Z)
            for (const DAROZA& d : spalte) QCOMPARE(d.ALTER, std::uint8_t{0});
        QCOMPARE(A, zufallsWelt(17));
        QVERIFY(frm().tmrAnimation->enabled());
        QCOMPARE(frm().tmrAnimation->interval(), 40);
        frm().show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm()));
        const RAUM start = zufallsWelt(17);
        // Waits up to five seconds for the running timer to have made two generations.
        QTRY_VERIFY_WITH_TIMEOUT(frm().generation() >= 2, 5000);
        QVERIFY(!(A == start));
    }

    // Before the first sweep the culture monitor holds no text at all.
    void theCultureMonitorHasNoTextBeforeTheFirstSweep() {
        fenster.reset();
        // Built the same way but with the timer stopped at once, so no sweep can write texts
        // before the check.
        fenster = std::make_unique<TfrmMain>(nullptr, Anfang{17, std::nullopt});
        frm().tmrAnimation->setEnabled(false);
        frm().show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm()));
        for (int c = 0; c < 80; ++c)
            for (int r = 0; r < 24; ++r) QVERIFY(frm().Kulturmonitor->cell(c, r).isEmpty());
        frm().Auswerten();
        QCOMPARE(frm().Kulturmonitor->cell(0, 0), QString::number(A(1, 1).KULTUR));
    }

    // No button is a default or a cancel button: Return and Escape in the
    // window press none of them.
    void noButtonIsADefaultOrCancelButton() {
        // Neither a default button nor an auto-default one, so Return cannot reach any of them.
        for (const Button* knopf :
             {frm().btnNext, frm().btnStart, frm().btnStopp, frm().btnZufall}) {
            QVERIFY(!knopf->isDefault());
            QVERIFY(!knopf->autoDefault());
        }
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(2));
        const RAUM vorher = A;
        // Return, Enter and Escape are sent to each grid in turn with the focus there; afterwards
        // the world, the generation count and the timer must all be as before.
        for (QWidget* ziel :
             std::initializer_list<QWidget*>{frm().Spielfeld, frm().Kulturmonitor}) {
            ziel->setFocus();
            for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(ziel, taste);
        }
        QCOMPARE(A, vorher);
        QCOMPARE(frm().generation(), std::uint64_t{0});
        QVERIFY(!frm().tmrAnimation->enabled());
    }

    // Every shape of the legends has a one-pixel black outline round its
    // colour.
    void theLegendShapesHaveAOnePixelBlackOutline_data() {
        QTest::addColumn<QString>("name");
        // One row for every legend shape, Shape1 to Shape15.
        for (int k = 1; k <= 15; ++k)
            QTest::newRow(qPrintable(QStringLiteral("Shape%1").arg(k)))
                << QStringLiteral("Shape%1").arg(k);
    }
    void theLegendShapesHaveAOnePixelBlackOutline() {
        QFETCH(QString, name);
        const auto* form = frm().findChild<Shape*>(name);
        QVERIFY(form != nullptr);
        const QImage bild = bildschirm(*form);
        const QRgb schwarz = 0xFF000000u, fuellung = form->brushColor().rgb() | 0xFF000000u;
        const int w = bild.width(), h = bild.height();
        for (int x = 0; x < w; ++x) {
            QCOMPARE(farbe(bild, x, 0), schwarz);
            QCOMPARE(farbe(bild, x, h - 1), schwarz);
        }
        for (int y = 0; y < h; ++y) {
            QCOMPARE(farbe(bild, 0, y), schwarz);
            QCOMPARE(farbe(bild, w - 1, y), schwarz);
        }
        // Just inside each corner and at the centre, the shape's own fill.
        for (const QPoint innen : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2),
                                   QPoint(w - 2, h - 2), QPoint(w / 2, h / 2)})
            QCOMPARE(farbe(bild, innen.x(), innen.y()), fuellung);
    }

    // "Zufall" leaves the culture texts as the last sweep wrote them; the
    // next sweep writes the new population's.
    void cultureTextsStayAfterAReseedUntilTheNextSweep() {
        // A first sweep with seed 2 fills the monitor with texts before the reseed.
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(2));
        frm().Auswerten();
        const RAUM vorher = A;
        QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        QVERIFY(!(A == vorher));
        int anders = 0;
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 24; ++y) {
                QCOMPARE(frm().Kulturmonitor->cell(x - 1, y - 1),
                         QString::number(vorher(x, y).KULTUR));
                anders += vorher(x, y).KULTUR != A(x, y).KULTUR ? 1 : 0;
            }
        // More than 100 changed cultures make sure a text rewritten by the reseed would show up.
        QVERIFY(anders > 100);
        zeigt(frm(), A); // the colours are the new population's at once
        frm().Auswerten();
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 24; ++y)
                QCOMPARE(frm().Kulturmonitor->cell(x - 1, y - 1), QString::number(A(x, y).KULTUR));
    }

    // Sixty sweeps, with the screen compared after every twentieth, at i = 19, 39 and 59.
    void manyTicksKeepScreenAndWorldInStep() {
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(3));
        frm().btnZufallClick();
        for (int i = 0; i < 60; ++i) {
            frm().Auswerten();
            if (i % 20 == 19) {
                zeigt(frm(), A);
                // A failed QCOMPARE inside zeigt returns only from zeigt, so the test stops here
                // by hand.
                if (QTest::currentTestFailed()) return;
            }
        }
    }

    void stopKeepsTheWorld() {
        // Before the first tick B is empty: stopping must not empty the world.
        const RAUM start = A;
        QVERIFY(!(start == RAUM{}));
        // The timer runs, so the stop has something to end.
        frm().tmrAnimation->setEnabled(true);
        QTest::mouseClick(frm().btnStopp, Qt::LeftButton);
        QVERIFY(!frm().tmrAnimation->enabled());
        QCOMPARE(A, start);
        // A population thrown after the last tick survives a stop.
        frm().Auswerten();
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(8));
        QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        const RAUM geworfen = A;
        QTest::mouseClick(frm().btnStopp, Qt::LeftButton);
        QCOMPARE(A, geworfen);
        zeigt(frm(), geworfen);
    }

    void reseedThrowsAFreshPopulation() {
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(1));
        for (int i = 0; i < 30; ++i) frm().Auswerten();
        // B is changed by hand so that the check below shows a reseed leaves B alone.
        B(4, 4) = DAROZA{2, 7, 1, 3, 3};
        const RAUM bVorher = B;
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(21));
        QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        QCOMPARE(A, zufallsWelt(21)); // every age back at 0, as at start-up
        QCOMPARE(B, bVorher);
        // A reseed also leaves the timer off.
        QVERIFY(!frm().tmrAnimation->enabled());
        zeigt(frm(), A);
    }

    // A press of the step button while the timer runs is one generation more
    // than the timer's own.
    void nextWhileRunningAddsOneGeneration() {
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(17));
        A = zufallsWelt(2);
        const RAUM start = A;
        // Counts the timer's own ticks while it runs.
        QSignalSpy takte(frm().tmrAnimation, &Timer::timeout);
        frm().tmrAnimation->setEnabled(true);
        QVERIFY(takte.wait());
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        QVERIFY(takte.wait());
        frm().tmrAnimation->setEnabled(false);
        RAUM erwartet = start;
        Mt19937Quelle q(17);
        // The window's source and q both start from seed 17, and each timer tick and the click
        // make one generation, so the world must be start stepped count + 1 times.
        for (qsizetype g = 0; g < takte.count() + 1; ++g) {
            RAUM nach{};
            GENERATION(erwartet, nach, q);
            erwartet = nach;
        }
        QCOMPARE(A, erwartet);
    }

    void startDoesNotRestartTheTimer() {
        QSignalSpy takte(frm().tmrAnimation, &Timer::timeout);
        QTest::mouseClick(frm().btnStart, Qt::LeftButton);
        QVERIFY(frm().tmrAnimation->enabled());
        QCOMPARE(frm().tmrAnimation->interval(), 40);
        // Presses at half its interval, by a timer on the same clock: a
        // restart on every press would let no tick through, while the timer
        // as it runs ticks before the second press, due after it.
        QTimer druecker;
        druecker.setTimerType(Qt::PreciseTimer);
        // Half of the 40 ms interval, that is 20 ms.
        druecker.setInterval(frm().tmrAnimation->interval() / 2);
        int gedrueckt = 0;
        connect(&druecker, &QTimer::timeout, this, [&] {
            ++gedrueckt;
            QTest::mouseClick(frm().btnStart, Qt::LeftButton);
        });
        druecker.start();
        // Ends at the first tick or at the tenth press, whichever comes first.
        QVERIFY(QTest::qWaitFor([&] { return !takte.isEmpty() || gedrueckt == 10; }));
        druecker.stop();
        QVERIFY2(!takte.isEmpty(), "no tick in ten presses at half the interval");
        QVERIFY(frm().tmrAnimation->enabled());
    }

    void accessKeys_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("knopf");
        QTest::newRow("N ticks") << int(Qt::Key_N) << "btnNext";
        QTest::newRow("S starts") << int(Qt::Key_S) << "btnStart";
        QTest::newRow("p stops") << int(Qt::Key_P) << "btnStopp";
        QTest::newRow("Z reseeds") << int(Qt::Key_Z) << "btnZufall";
    }

    void accessKeys() {
        QFETCH(int, taste);
        QFETCH(QString, knopf);
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(4));
        // Only the stop case starts with the timer running.
        const bool lief = taste == Qt::Key_P;
        frm().tmrAnimation->setEnabled(lief);
        A = zufallsWelt(9);
        const RAUM vorher = A;
        // A button's access key clicks it the way the platform animates a click.
        QSignalSpy geklickt(frm().findChild<Button*>(knopf), &QAbstractButton::clicked);
        // Alt plus the underlined letter is the access key.
        QTest::keyClick(&frm(), static_cast<Qt::Key>(taste), Qt::AltModifier);
        // The animated click emits clicked later, so the test waits for it.
        QVERIFY(geklickt.wait());
        QCOMPARE(geklickt.count(), 1);
        switch (taste) {
        case Qt::Key_N:
            QCOMPARE(A, naechste(vorher, 4));
            break;
        case Qt::Key_S:
            QVERIFY(frm().tmrAnimation->enabled());
            break;
        case Qt::Key_P: {
            QVERIFY(!frm().tmrAnimation->enabled());
            const RAUM gestoppt = A;
            // Waits two timer intervals; a tick in that time would change A.
            QVERIFY(zweiTakteLang(*frm().tmrAnimation)); // a stopped timer ticks no more
            QCOMPARE(A, gestoppt);
            break;
        }
        case Qt::Key_Z:
            // The reseed draws from the source seeded 4.
            QCOMPARE(A, zufallsWelt(4));
            break;
        }
    }

    // Clicks cell (5, 5), drags from cell (1, 1) to cell (29, 19), then Shift+Right, in both
    // grids.
    void noSelectionColourEverShows() {
        DrawGrid* gitter[] = {frm().Spielfeld, frm().Kulturmonitor};
        for (DrawGrid* g : gitter) {
            QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(55, 55));
            QTest::mousePress(g, Qt::LeftButton, {}, QPoint(15, 15));
            QTest::mouseMove(g, QPoint(300, 200));
            QTest::mouseRelease(g, Qt::LeftButton, {}, QPoint(300, 200));
            QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
            QCoreApplication::processEvents();
            frm().Auswerten();
            QCoreApplication::processEvents();
            const QImage bild = bildschirm(*g);
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x) QVERIFY(farbe(bild, x, y) != AUSWAHL);
        }
        // In the monitor the drag selects a range that Shift+Right widens to column 30. The
        // playing field keeps only its current cell, which the drag and the arrow key moved to
        // (30, 19).
        QCOMPARE(frm().Kulturmonitor->selection(), QRect(QPoint(1, 1), QPoint(30, 19)));
        QCOMPARE(frm().Spielfeld->selection(), QRect(30, 19, 1, 1)); // no range select there
    }

    void focusFrameFollowsTheCurrentCellOfTheCultureMonitor() {
        A = {};
        frm().Kulturmonitor->setFocus();
        // Cell (3, 2) has its interior at x 32 to 40 and y 22 to 30.
        frm().Kulturmonitor->setCurrentCell(QPoint(3, 2));
        QCoreApplication::processEvents();
        QImage bild = bildschirm(*frm().Kulturmonitor);
        // Every second pixel of the ring inside the cell's grid lines is red.
        const int x0 = 2 + 30, y0 = 2 + 20;
        QCOMPARE(farbe(bild, x0, y0), clRed);
        QCOMPARE(farbe(bild, x0 + 1, y0), clWhite);
        QCOMPARE(farbe(bild, x0 + 8, y0 + 8), clRed);
        QCOMPARE(farbe(bild, x0 + 4, y0 + 4), clWhite);
        // x0 + 9 is the silver grid line right of the cell, outside the frame.
        QCOMPARE(farbe(bild, x0 + 9, y0), clSilver);
        frm().Auswerten(); // a tick keeps the frame
        QCOMPARE(farbe(bildschirm(*frm().Kulturmonitor), x0, y0), clRed);
        // The playing field draws no frame, and it goes with the focus.
        frm().Spielfeld->setFocus();
        frm().Spielfeld->setCurrentCell(QPoint(3, 2));
        QCoreApplication::processEvents();
        // With the focus on the field, the monitor no longer draws its frame.
        QCOMPARE(farbe(bildschirm(*frm().Kulturmonitor), x0, y0), clWhite);
        QVERIFY(farbe(bildschirm(*frm().Spielfeld), x0, y0) != clRed);
    }

    // Every legend text and shape, at its centre and where two overlap.
    void clickingTheLegendDoesNothing() {
        const RAUM vorher = A;
        const QImage bild = bildschirm(frm());
        QList<QPoint> stellen;
        // The centres of all 16 static texts and 15 shapes.
        for (const QWidget* w : frm().findChildren<QWidget*>())
            if (qobject_cast<const StaticText*>(w) || qobject_cast<const Shape*>(w))
                stellen << w->geometry().center();
        const QRect silberruecken = frm().StaticText3->geometry(),
                    jungtier = frm().StaticText4->geometry();
        QVERIFY(silberruecken.intersects(jungtier));
        // Plus the middle of the part where StaticText3 and StaticText4 overlap, making 32 points.
        stellen << silberruecken.intersected(jungtier).center();
        QCOMPARE(stellen.size(), 32);
        for (const QPoint p : stellen) {
            // childAt gives the widget on top at that point, which is the one a real click would
            // reach.
            QWidget* ziel = frm().childAt(p);
            QVERIFY(ziel != nullptr);
            // A single and a double click at each point, in the target widget's own coordinates.
            QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(&frm(), p));
            QTest::mouseDClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(&frm(), p));
        }
        QCoreApplication::processEvents();
        QCOMPARE(A, vorher);
        QVERIFY(!frm().tmrAnimation->enabled());
        // The whole window must look exactly as before the clicks.
        QCOMPARE(bildschirm(frm()), bild);
    }

    void closingStopsTheTimerAndFreesTheRings() {
        frm().tmrAnimation->setEnabled(true);
        QVERIFY(frm().close());
        QVERIFY(!frm().tmrAnimation->enabled());
        // Closing clears XA, YA, X and Y.
        QVERIFY(XA == nullptr && YA == nullptr && X == nullptr && Y == nullptr);
        const RAUM vorher = A;
        frm().Auswerten(); // nothing runs on freed rings
        QCOMPARE(A, vorher);
    }
};

QTEST_MAIN(FensterTest)
#include "fenster_test.moc"

// The grid widgets on their own: which cells the handler is asked about and
// in what order, the grid's default drawing around it, selection and keys.
#include <QBackingStore>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/window/bildschirm.h"
#include "widgets/gitter.h"

// Counts the allocations of the whole process while asked to.
namespace {
std::atomic<bool> zaehlen{false};
std::atomic<long> anforderungen{0};
} // namespace

void* operator new(std::size_t n) {
    if (zaehlen) ++anforderungen;
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
// Qt's JSON reader (a configured offscreen platform) asks without throwing;
// that form must pair with the free below too.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (zaehlen) ++anforderungen;
    return std::malloc(n != 0 ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr QRgb FENSTER = 0xFFF0E8D0, AUSWAHL = 0xFF123456, SILBER = 0xFFC0C0C0, BLAU = 0xFF0000FF;

struct Aufruf {
    int spalte, zeile;
    QRect rechteck;
    int zustand;
};

} // namespace

// A form with grids and handlers that do what each test asks of them.
class Form : public QWidget {
    Q_OBJECT

public:
    enum class Art { Fuellen, Nichts, Vorbereitet, LinkeHaelfte, HaelfteDannGanz };
    Art art = Art::Fuellen;
    std::vector<Aufruf> aufrufe;
    DrawGrid* gitter;
    StringGrid* texte;

    Form() {
        QPalette p = palette();
        p.setColor(QPalette::Base, QColor(FENSTER));
        p.setColor(QPalette::Highlight, QColor(AUSWAHL));
        setPalette(p);
        gitter = new DrawGrid(this);
        gitter->setObjectName("gitter");
        texte = new StringGrid(this);
        texte->setObjectName("texte");
        for (DrawGrid* g : {gitter, static_cast<DrawGrid*>(texte)}) {
            g->setColCount(6);
            g->setRowCount(3);
            g->setCellSize(10);
            g->setOnDrawCell("zeichne");
            g->resize(6 * 10 + 4, 3 * 10 + 4);
        }
        gitter->setDefaultDrawing(false);
        texte->setRangeSelect(true);
        zellHandlerAnbieten<Form, &Form::zeichne>(this, "zeichne");
        texte->move(0, 50);
        resize(100, 100);
    }

public slots:
    void zeichne(QObject* Sender, int aCol, int aRow, const QRect& aRect, int aState) {
        auto* g = static_cast<DrawGrid*>(Sender);
        aufrufe.push_back({aCol, aRow, aRect, aState});
        Canvas& c = g->canvas();
        switch (art) {
        case Art::Fuellen:
            c.setBrushColor(BLAU);
            c.fillRect(aRect);
            break;
        case Art::Nichts:
            break;
        case Art::Vorbereitet:
            c.fillRect(aRect);
            break;
        case Art::LinkeHaelfte:
            c.setBrushColor(BLAU);
            c.fillRect(QRect(aRect.left(), aRect.top(), 4, aRect.height()));
            break;
        case Art::HaelfteDannGanz:
            c.setBrushColor(AUSWAHL);
            c.fillRect(QRect(aRect.left(), aRect.top(), 4, aRect.height()));
            c.setBrushColor(BLAU);
            c.fillRect(aRect);
            break;
        }
    }
};

class GitterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form> form;

    QRgb pixel(DrawGrid* g, int c, int r, int dx = 4, int dy = 4) {
        return farbe(bildschirm(*g), 2 + 10 * c + dx, 2 + 10 * r + dy);
    }

private slots:
    void init() {
        form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void repaintAsksAboutEveryCellRowByRow() {
        form->texte->setFocus();
        form->aufrufe.clear();
        form->gitter->repaintCells();
        QCOMPARE(form->aufrufe.size(), 18u);
        for (int i = 0; i < 18; ++i) {
            // cppcheck-suppress containerOutOfBounds ; the repaint filled it
            const Aufruf& a = form->aufrufe[static_cast<std::size_t>(i)];
            QCOMPARE(a.spalte, i % 6);
            QCOMPARE(a.zeile, i / 6);
            QCOMPARE(a.rechteck, QRect(10 * (i % 6), 10 * (i / 6), 10, 10));
            // The current cell (0, 0) is the selection; the grid has no focus.
            QCOMPARE(a.zustand, i == 0 ? int(DrawGrid::Ausgewaehlt) : 0);
        }
        QCOMPARE(pixel(form->gitter, 5, 2), BLAU);
        QCOMPARE(pixel(form->gitter, 5, 2, 9, 4), SILBER);
        QCOMPARE(pixel(form->gitter, 5, 2, 4, 9), SILBER);
    }

    void aRepaintWithNothingChangedAllocatesNothing() {
        form->texte->setCell(1, 1, "3");
        form->gitter->repaintCells();
        form->texte->repaintCells();
        QCoreApplication::processEvents();
        form->aufrufe.reserve(100);
        form->aufrufe.clear();
        anforderungen = 0;
        zaehlen = true;
        form->gitter->repaintCells();
        form->texte->repaintCells();
        zaehlen = false;
        QCOMPARE(form->aufrufe.size(), 36u); // every cell asked
        QCOMPARE(anforderungen.load(), 0L);
    }

    void repaintOfAHiddenGridDoesNothing() {
        form->hide();
        form->aufrufe.clear();
        form->gitter->repaintCells();
        QVERIFY(form->aufrufe.empty());
    }

    void focusedCurrentCellIsFlagged() {
        form->texte->setFocus();
        form->texte->setCurrentCell(QPoint(2, 1));
        form->aufrufe.clear();
        form->texte->repaintCells();
        // cppcheck-suppress containerOutOfBounds ; the repaint filled it
        const Aufruf& a = form->aufrufe[1 * 6 + 2];
        QCOMPARE(a.zustand, DrawGrid::Ausgewaehlt | DrawGrid::Fokussiert);
    }

    void defaultDrawingShowsTextAndSelectionUnderTheHandler_data() {
        QTest::addColumn<int>("art");
        QTest::newRow("handler paints nothing") << int(Form::Art::Nichts);
        QTest::newRow("handler fills with the prepared brush") << int(Form::Art::Vorbereitet);
    }

    void defaultDrawingShowsTextAndSelectionUnderTheHandler() {
        QFETCH(int, art);
        form->art = static_cast<Form::Art>(art);
        form->texte->setCurrentCell(QPoint(0, 0));
        QTest::keyClick(form->texte, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(form->texte, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(form->texte->selection(), QRect(0, 0, 2, 2));
        QCOMPARE(form->texte->currentCell(), QPoint(1, 1));
        form->texte->setCell(4, 2, "8");
        form->texte->repaintCells();
        // In the range, the cells but the current one are highlighted.
        QCOMPARE(pixel(form->texte, 0, 0), AUSWAHL);
        QCOMPARE(pixel(form->texte, 1, 0), AUSWAHL);
        QVERIFY(pixel(form->texte, 1, 1) != AUSWAHL);
        QCOMPARE(pixel(form->texte, 3, 2), FENSTER);
        if (form->art == Form::Art::Nichts) {
            // The text is written into its cell: some pixel there is dark.
            const QImage bild = bildschirm(*form->texte);
            bool dunkel = false;
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    dunkel |= qGray(farbe(bild, 2 + 40 + x, 2 + 20 + y)) < 128;
            QVERIFY(dunkel);
        }
        // A draw grid without default drawing prepares the window colour only.
        form->gitter->setCurrentCell(QPoint(2, 2));
        form->gitter->repaintCells();
        QCOMPARE(pixel(form->gitter, 0, 0), FENSTER);
    }

    void linesGoOverAPartialFill() {
        form->art = Form::Art::LinkeHaelfte;
        form->texte->setCell(1, 1, "5");
        form->texte->repaintCells();
        QCOMPARE(pixel(form->texte, 3, 1, 1, 4), BLAU);
        QCOMPARE(pixel(form->texte, 3, 1, 6, 1), FENSTER);
        QCOMPARE(pixel(form->texte, 3, 1, 9, 4), SILBER);
        QCOMPARE(pixel(form->texte, 3, 1, 2, 9), SILBER);
    }

    // The fill of the whole cell comes last and covers the partial one.
    void aWholeFillAfterAPartialOneCoversIt() {
        form->art = Form::Art::HaelfteDannGanz;
        for (DrawGrid* g : {form->gitter, static_cast<DrawGrid*>(form->texte)}) {
            g->repaintCells();
            for (int dx : {1, 6}) QCOMPARE(pixel(g, 3, 1, dx, 4), BLAU);
            QCOMPARE(pixel(g, 3, 1, 9, 4), SILBER);
        }
    }

    // After the first paint the grid gets another size, or its cells do:
    // it then shows exactly what a grid made at that geometry shows.
    void aNewGeometryPaintsEveryCellAnew_data() {
        QTest::addColumn<int>("zelle");
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("a larger grid") << 10 << QSize(6 * 10 + 24, 3 * 10 + 14);
        QTest::newRow("a smaller grid") << 10 << QSize(5 * 10, 2 * 10 + 7);
        QTest::newRow("larger cells") << 12 << QSize(6 * 12 + 4, 3 * 12 + 4);
        QTest::newRow("larger cells in the same grid") << 12 << QSize(6 * 10 + 4, 3 * 10 + 4);
    }

    void aNewGeometryPaintsEveryCellAnew() {
        QFETCH(int, zelle);
        QFETCH(QSize, groesse);
        form->texte->hide(); // room for the fresh grid
        DrawGrid* g = form->gitter;
        g->repaintCells();
        QCOMPARE(pixel(g, 5, 2), BLAU);
        g->setCellSize(zelle);
        g->resize(groesse);
        g->repaintCells();
        DrawGrid frisch(form.get());
        frisch.setObjectName("frisch");
        frisch.setColCount(6);
        frisch.setRowCount(3);
        frisch.setCellSize(zelle);
        frisch.setDefaultDrawing(false);
        frisch.setOnDrawCell("zeichne");
        frisch.resize(groesse);
        frisch.move(0, 50);
        frisch.show();
        frisch.repaintCells();
        // The fresh grid's first paint by the window system comes in its time.
        QTRY_COMPARE(bildschirm(*g), bildschirm(frisch));
    }

    // The window moves to a screen of another scale after the first paint:
    // every cell is painted anew at the new scale, whole pixels each. Runs
    // where the offscreen platform is given a second screen of scale 1.5.
    void aNewScreenScalePaintsEveryCellAnew() {
        const QList<QScreen*> schirme = QGuiApplication::screens();
        if (schirme.size() < 2) QSKIP("needs a second screen");
        DrawGrid* g = form->gitter;
        g->repaintCells();
        QCOMPARE(g->devicePixelRatioF(), 1.0);
        form->windowHandle()->setScreen(schirme[1]);
        QCOMPARE(g->devicePixelRatioF(), 1.5);
        form->aufrufe.clear();
        g->repaintCells();
        QCOMPARE(form->aufrufe.size(), 18u);
        // The offscreen platform keeps its backing store at the old scale, so
        // the grid is shown on a picture of the new one.
        QImage bild(g->size() * 3 / 2, QImage::Format_RGB32);
        bild.setDevicePixelRatio(1.5);
        g->render(&bild);
        // Cells of 15 device pixels with lines of 1, inside a border of 3.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 3; ++r) {
                const int x = 3 + 15 * c, y = 3 + 15 * r;
                for (int d = 0; d < 14; ++d) {
                    QCOMPARE(bild.pixel(x + d, y + 7) | 0xFF000000u, BLAU);
                    QCOMPARE(bild.pixel(x + 7, y + d) | 0xFF000000u, BLAU);
                }
                QCOMPARE(bild.pixel(x + 14, y + 7) | 0xFF000000u, SILBER);
                QCOMPARE(bild.pixel(x + 7, y + 14) | 0xFF000000u, SILBER);
            }
    }

    // A new scale at which the grid's picture keeps its size in device
    // pixels (66 by 36 at scale 1, 44 by 24 at scale 1.5) is a new raster all
    // the same: every cell is painted anew, 15 device pixels wide. Runs where
    // the offscreen platform is given a second screen of scale 1.5.
    void aNewScaleAtTheSameDeviceSizePaintsEveryCellAnew() {
        const QList<QScreen*> schirme = QGuiApplication::screens();
        if (schirme.size() < 2) QSKIP("needs a second screen");
        form->texte->hide();
        DrawGrid* g = form->gitter;
        g->resize(66, 36);
        g->repaintCells();
        QCOMPARE(pixel(g, 5, 2), BLAU);
        // Scale and size change together: no paint comes between them.
        g->hide();
        form->windowHandle()->setScreen(schirme[1]);
        g->resize(44, 24);
        g->show();
        QCOMPARE(QSizeF(g->size()) * g->devicePixelRatioF(), QSizeF(66, 36));
        g->repaintCells();
        QImage bild(QSize(66, 36), QImage::Format_RGB32);
        bild.setDevicePixelRatio(1.5);
        g->render(&bild);
        // Cells of 15 device pixels inside a border of 3; what fits of the
        // picture's 66 by 36.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 2; ++r) {
                const int x = 3 + 15 * c, y = 3 + 15 * r;
                QCOMPARE(bild.pixel(x + 7, y + 7) | 0xFF000000u, BLAU);
                QCOMPARE(bild.pixel(x + 14, y + 7) | 0xFF000000u, SILBER);
                QCOMPARE(bild.pixel(x + 7, y + 14) | 0xFF000000u, SILBER);
            }
    }

    void changedTextIsPaintedSoon() {
        form->art = Form::Art::Nichts;
        form->texte->repaintCells();
        const QImage vorher = bildschirm(*form->texte);
        form->texte->setCell(5, 0, "7");
        QTRY_VERIFY(bildschirm(*form->texte) != vorher);
    }

    void keysMoveTheCurrentCell_data() {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("modifikatoren");
        QTest::addColumn<QPoint>("ziel");
        QTest::newRow("left at the edge") << int(Qt::Key_Left) << 0 << QPoint(0, 1);
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPoint(1, 1);
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << QPoint(0, 0);
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << QPoint(0, 2);
        QTest::newRow("end") << int(Qt::Key_End) << 0 << QPoint(5, 1);
        QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << QPoint(5, 2);
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << QPoint(0, 1);
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << QPoint(0, 2);
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << QPoint(0, 0);
    }

    void keysMoveTheCurrentCell() {
        QFETCH(int, taste);
        QFETCH(int, modifikatoren);
        QFETCH(QPoint, ziel);
        for (DrawGrid* g : {form->gitter, static_cast<DrawGrid*>(form->texte)}) {
            g->setCurrentCell(QPoint(0, 1));
            QTest::keyClick(g, static_cast<Qt::Key>(taste),
                            static_cast<Qt::KeyboardModifiers>(modifikatoren));
            QCOMPARE(g->currentCell(), ziel);
            QCOMPARE(g->selection(), QRect(ziel, QSize(1, 1)));
        }
    }

    void clickOutsideTheCellsSelectsNothing() {
        form->texte->setCurrentCell(QPoint(3, 2));
        QTest::mouseClick(form->texte, Qt::LeftButton, {},
                          QPoint(63, 33)); // the strip past the cells
        QCOMPARE(form->texte->currentCell(), QPoint(3, 2));
        QTest::mouseClick(form->texte, Qt::LeftButton, {}, QPoint(13, 23));
        QCOMPARE(form->texte->currentCell(), QPoint(1, 2));
    }

    void aMissingHandlerLeavesBlankCells() {
        QTest::ignoreMessage(QtWarningMsg,
                             "DrawGrid gitter: no handler fehlt(QObject*,int,int,QRect,int)");
        form->gitter->setOnDrawCell("fehlt");
        form->gitter->repaintCells();
        QCOMPARE(pixel(form->gitter, 2, 2), FENSTER);
        QCOMPARE(pixel(form->gitter, 2, 2, 9, 9), SILBER);
    }
};

QTEST_MAIN(GitterTest)
#include "gitter_test.moc"

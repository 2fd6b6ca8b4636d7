// The pen and the history: strokes put exactly the pen's choice on the cells
// they pass, and nothing changes with the pen off; steps back are the
// runner's earlier generations, and forward again the same ones, draw for
// draw; the history keeps its bound.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "dateien/weltdatei.h"
#include "sim/simulation.h"
#include "tests/gemeinsam/weltdateien.h"
#include "tests/window/bildschirm.h"
#include "tests/window/runnerlauf.h"
#include "tests/window/takte.h"
#include "umain/umain.h"

using namespace dezezorizari;
using Art = Stift::Art;

namespace {

constexpr QRgb SPIELFELD_FARBE[3][3] = {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                                        {0xFFFFFFFF, 0xFF00FF00, 0xFFFF00FF},
                                        {0xFFFFFFFF, 0xFF008000, 0xFFFF0000}};
constexpr QRgb KULTURFARBEN[10] = {0xFFFFFFFF, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080,
                                   0xFF800080, 0xFF008080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

// The cell [x, y] (from 1) as both grids show it on screen.
bool zeigt(TfrmMain& frm, int x, int y, const DAROZA& d) {
    const QImage oben = bildschirm(*frm.Spielfeld), unten = bildschirm(*frm.Kulturmonitor);
    const int px = 2 + 10 * (x - 1) + 4, py = 2 + 10 * (y - 1) + 4;
    return farbe(oben, px, py) == SPIELFELD_FARBE[d.STATUS][d.GESCHLECHT] &&
           farbe(unten, px, py) == KULTURFARBEN[d.KULTUR];
}

// A mouse event straight to a grid, as the grab sends it while a button is
// held, wherever the pointer is.
void maus(QWidget* w, QEvent::Type typ, QPoint pos, Qt::MouseButton knopf,
          Qt::KeyboardModifiers tasten = {}) {
    Qt::MouseButtons gedrueckt = typ == QEvent::MouseButtonRelease ? Qt::NoButton : knopf;
    if (typ == QEvent::MouseMove) knopf = Qt::NoButton;
    QMouseEvent e(typ, pos, w->mapToGlobal(pos), knopf, gedrueckt, tasten);
    QCoreApplication::sendEvent(w, &e);
}

// A stroke through the given points, pressed at the first, released at the last.
void strich(DrawGrid* gitter, const std::vector<QPoint>& punkte) {
    maus(gitter, QEvent::MouseButtonPress, punkte.front(), Qt::LeftButton);
    for (std::size_t i = 1; i < punkte.size(); ++i)
        maus(gitter, QEvent::MouseMove, punkte[i], Qt::LeftButton);
    maus(gitter, QEvent::MouseButtonRelease, punkte.back(), Qt::LeftButton);
}

QPoint mitte(DrawGrid* gitter, int spalte, int zeile) {
    return gitter->cellRect(spalte, zeile).center();
}

// Everything a step back must give again.
struct Stand {
    RAUM welt;
    Mt19937Quelle quelle;
    std::uint64_t generation;
    QByteArray csv;
    std::vector<QString> texte;
    std::vector<sim::Verlauf::Punkt> punkte;
};

bool gleich(const std::vector<sim::Verlauf::Punkt>& a, const std::vector<sim::Verlauf::Punkt>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].generation != b[i].generation || a[i].kultur != b[i].kultur) return false;
    return true;
}

} // namespace

class ZeichnenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;
    QTemporaryDir ordner;

    TfrmMain& frm() { return *fenster; }
    Mt19937Quelle& quelle() { return dynamic_cast<Mt19937Quelle&>(frm().zufallsquelle()); }
    DrawGrid* gitter(int i) {
        return i == 0 ? static_cast<DrawGrid*>(frm().Spielfeld) : frm().Kulturmonitor;
    }

    void starte(std::uint64_t saat) {
        fenster = std::make_unique<TfrmMain>(nullptr, Anfang{saat, std::nullopt});
        frm().tmrAnimation->setEnabled(false);
        frm().show();
        frm().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }
    Stand stand() {
        std::vector<QString> texte;
        for (int y = 0; y < ZEILEN; ++y)
            for (int x = 0; x < SPALTEN; ++x) texte.push_back(frm().Kulturmonitor->cell(x, y));
        return {A,
                quelle(),
                frm().generation(),
                frm().aufzeichnung().mitschrift.csv(),
                std::move(texte),
                frm().aufzeichnung().mitschrift.verlauf().punkte()};
    }
    // The window is back at `s`, and shows it.
    bool ist(const Stand& s) {
        const Stand jetzt = stand();
        return jetzt.welt == s.welt && jetzt.quelle == s.quelle &&
               jetzt.generation == s.generation && jetzt.csv == s.csv && jetzt.texte == s.texte &&
               gleich(jetzt.punkte, s.punkte) && zeigt(frm(), 1, 1, A(1, 1)) &&
               zeigt(frm(), 40, 12, A(40, 12)) && zeigt(frm(), 80, 24, A(80, 24));
    }

private slots:
    void cleanup() { fenster.reset(); }

    // Each kind of pen on each grid: a fast drag along a row, one down a
    // diagonal, and one that leaves the grid, put the pen's cell on exactly
    // the cells passed, in the model and on screen, in one step to undo;
    // the generation stays, the Verlauf counts follow.
    void aStrokePutsThePensCellOnTheCellsItPasses_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("kultur");
        QTest::addColumn<int>("macht");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("form"); // 0 a row, 1 a diagonal, 2 out of the grid
        const char* namen[] = {"empty", "young female", "young male", "adult female", "adult male"};
        for (int art = 0; art < 5; ++art)
            for (int g = 0; g < 2; ++g)
                for (int form = 0; form < 3; ++form)
                    QTest::addRow("%s, culture %d, %s, %s", namen[art], 1 + (art * 2 + form) % 9,
                                  g == 0 ? "field" : "monitor",
                                  form == 0   ? "row"
                                  : form == 1 ? "diagonal"
                                              : "leaves the grid")
                        << art << 1 + (art * 2 + form) % 9 << 9 - art - form << g << form;
    }
    void aStrokePutsThePensCellOnTheCellsItPasses() {
        QFETCH(int, art);
        QFETCH(int, kultur);
        QFETCH(int, macht);
        QFETCH(int, grid);
        QFETCH(int, form);
        starte(5);
        frm().verlaufsfenster(); // the palette sets the pen
        Verlaufsfenster& v = frm().verlaufsfenster();
        v.stiftArt->setCurrentIndex(art);
        v.stiftKultur->setValue(kultur);
        v.stiftMacht->setValue(macht);
        const DAROZA soll = frm().stift().wahl.zelle();
        QCOMPARE(soll.STATUS, art == 0 ? LEER : art <= 2 ? JUNGTIER : ERWACHSEN);
        if (art != 0) {
            QCOMPARE(soll.GESCHLECHT, art % 2 == 1 ? WEIBLICH : MAENNLICH);
            QCOMPARE(int{soll.KULTUR}, kultur);
            QCOMPARE(int{soll.MACHT}, macht);
            QCOMPARE(int{soll.ALTER}, 0);
        }
        frm().stift().actZeichnen->trigger();
        DrawGrid* g = gitter(grid);
        std::vector<QPoint> punkte, zellen; // zellen from 0
        if (form == 0) {
            punkte = {mitte(g, 3, 4), mitte(g, 30, 4)};
            for (int x = 3; x <= 30; ++x) zellen.emplace_back(x, 4);
        } else if (form == 1) {
            punkte = {mitte(g, 10, 2), mitte(g, 12, 4), mitte(g, 20, 12)};
            for (int i = 0; i <= 10; ++i) zellen.emplace_back(10 + i, 2 + i);
        } else {
            punkte = {mitte(g, 75, 20), mitte(g, 79, 20), QPoint(g->width() + 50, 200)};
            for (int x = 75; x <= 79; ++x) zellen.emplace_back(x, 20);
        }
        const RAUM vorher = A;
        const std::uint64_t generation = frm().generation();
        const int schritte = frm().geschichte().schritte().count();
        strich(g, punkte);
        RAUM erwartet = vorher;
        for (QPoint z : zellen) erwartet(z.x() + 1, z.y() + 1) = soll;
        if (form == 1) { // the diagonal between cell centres may touch a side neighbour
            for (int x = 1; x <= SPALTEN; ++x)
                for (int y = 1; y <= ZEILEN; ++y)
                    if (A(x, y) != erwartet(x, y)) {
                        QCOMPARE(A(x, y), soll);
                        QVERIFY2(std::abs((x - 11) - (y - 3)) <= 1, "off the diagonal");
                        erwartet(x, y) = soll;
                    }
        }
        QCOMPARE(A, erwartet);
        for (QPoint z : zellen) QVERIFY(zeigt(frm(), z.x() + 1, z.y() + 1, soll));
        QCOMPARE(frm().generation(), generation);
        QCOMPARE(frm().aufzeichnung().mitschrift.zaehlung().leer, sim::Zaehlung::von(A).leer);
        QCOMPARE(frm().aufzeichnung().mitschrift.zaehlung().kultur, sim::Zaehlung::von(A).kultur);
        QCOMPARE(frm().geschichte().schritte().count(), schritte + (A == vorher ? 0 : 1));
        frm().geschichte().actRueckgaengig->trigger();
        QCOMPARE(A, vorher);
        QCOMPARE(frm().aufzeichnung().mitschrift.zaehlung().kultur, sim::Zaehlung::von(A).kultur);
    }

    // With the pen off (never on, or on and off again), clicks, drags, right
    // and shifted clicks and keys in both grids select cells and change
    // nothing of the world; a pen's stroke while the timer runs is computed
    // from at the next tick.
    void withThePenOffTheMouseChangesNothing_data() {
        QTest::addColumn<bool>("anUndAus");
        QTest::newRow("never on") << false;
        QTest::newRow("on and off again") << true;
    }
    void withThePenOffTheMouseChangesNothing() {
        QFETCH(bool, anUndAus);
        starte(11);
        if (anUndAus) {
            frm().stift().actZeichnen->trigger();
            frm().stift().actZeichnen->trigger();
        }
        QVERIFY(!frm().stift().actZeichnen->isChecked());
        const RAUM vorher = A;
        for (int i = 0; i < 2; ++i) {
            DrawGrid* g = gitter(i);
            strich(g, {mitte(g, 1, 1), mitte(g, 40, 10), QPoint(-30, -30)});
            QCOMPARE(g->currentCell(), QPoint(40, 10));
            maus(g, QEvent::MouseButtonPress, mitte(g, 5, 5), Qt::RightButton);
            maus(g, QEvent::MouseButtonRelease, mitte(g, 5, 5), Qt::RightButton);
            QTest::mouseClick(g, Qt::LeftButton, {}, mitte(g, 7, 8));
            QCOMPARE(g->currentCell(), QPoint(7, 8));
            QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, mitte(g, 9, 9));
            QTest::keyClick(g, Qt::Key_Right);
            QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        }
        QCOMPARE(A, vorher);
        QCOMPARE(frm().generation(), 0u);
        QVERIFY(!frm().geschichte().actRueckgaengig->isEnabled());
    }

    // k steps back from generation G are the runner's generation G - k, with
    // the source's state, the culture texts and the course of then; k presses
    // of "Nächster Zeittakt" give generations G - k + 1 to G again, each with
    // the engine state it had (the same draws); undoing those and redoing them
    // gives the same states again without computing.
    void stepsBackAreTheRunnersEarlierGenerations_data() {
        QTest::addColumn<quint64>("saat");
        QTest::addColumn<int>("G");
        QTest::addColumn<int>("k");
        QTest::newRow("one back") << quint64{42} << 10 << 1;
        QTest::newRow("some back") << quint64{7} << 25 << 9;
        QTest::newRow("all the way back") << quint64{20261217} << 12 << 12;
    }
    void stepsBackAreTheRunnersEarlierGenerations() {
        QFETCH(quint64, saat);
        QFETCH(int, G);
        QFETCH(int, k);
        const std::vector<RAUM> lauf =
            laufDesRunners({"--seed", std::to_string(saat), "--generations", std::to_string(G),
                            "--stats", "/dev/null"},
                           ordner.filePath(QStringLiteral("lauf.dump")));
        QCOMPARE(lauf.size(), std::size_t(G + 1));
        starte(saat);
        std::vector<Stand> vorwaerts{stand()};
        for (int g = 1; g <= G; ++g) {
            QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            vorwaerts.push_back(stand());
        }
        const auto bei = [&](int g) { return vorwaerts[static_cast<std::size_t>(g)]; };
        for (int i = 1; i <= k; ++i) {
            QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(A, lauf[static_cast<std::size_t>(G - i)]);
            QVERIFY2(ist(bei(G - i)), qPrintable(QString::number(G - i)));
        }
        QCOMPARE(frm().geschichte().actRueckgaengig->isEnabled(), G > k);
        for (int i = 1; i <= k; ++i) {
            QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(ist(bei(G - k + i)), qPrintable(QString::number(G - k + i)));
        }
        QVERIFY(!frm().geschichte().actWiederholen->isEnabled());
        for (int i = 1; i <= k; ++i) frm().geschichte().actRueckgaengig->trigger();
        for (int i = 1; i <= k; ++i) {
            QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            QCOMPARE(A, lauf[static_cast<std::size_t>(G - k + i)]);
            QVERIFY2(ist(bei(G - k + i)), qPrintable(QString::number(G - k + i)));
        }
        QVERIFY(
            !frm().geschichte().actWiederholen->isEnabled()); // a new step drops what was undone
        for (int i = 1; i <= k; ++i) QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier);
        for (int i = 1; i <= k; ++i) QTest::keyClick(&frm(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(ist(bei(G)));
    }

    // "Zufall" and an opened file are steps: undone, the world, the
    // generation, the course and the culture texts are as before them, the
    // texts too where they were left by a throw and not yet swept; redone,
    // as after them.
    void zufallAndAnOpeningAreUndone_data() {
        QTest::addColumn<bool>("oeffnen");
        QTest::newRow("Zufall") << false;
        QTest::newRow("an opened file") << true;
    }
    void zufallAndAnOpeningAreUndone() {
        QFETCH(bool, oeffnen);
        starte(3);
        for (int i = 0; i < 4; ++i) frm().Auswerten();
        const Stand davor = stand();
        RAUM datei{};
        datei(5, 5) = DAROZA{ERWACHSEN, 3, MAENNLICH, 4, 9};
        if (oeffnen) {
            std::string text;
            weltdatei::kopfSchreiben({77, 300}, text);
            weltdatei::schreiben(datei, text);
            const QString pfad = ordner.filePath(QStringLiteral("welt.txt"));
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.data(), static_cast<qint64>(text.size()));
            f.close();
            QCOMPARE(frm().dateien().weltOeffnen(pfad), std::nullopt);
            QCOMPARE(A, datei);
        } else {
            QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        }
        const Stand danach = stand();
        frm().Auswerten(); // the sweep writes the texts the throw left
        const Stand gefegt = stand();
        frm().geschichte().actRueckgaengig->trigger();
        QVERIFY(ist(danach));
        frm().geschichte().actRueckgaengig->trigger();
        QVERIFY(ist(davor));
        frm().geschichte().actWiederholen->trigger();
        QVERIFY(ist(danach));
        frm().geschichte().actWiederholen->trigger();
        QVERIFY(ist(gefegt));
    }

    // After 5,000 steps the last 1,000 are kept, and the memory they take
    // stays within its figure; the oldest kept is the last one to undo.
    void theHistoryKeepsItsBound() {
        starte(1);
        for (int i = 0; i < 5000; ++i) frm().Auswerten();
        QCOMPARE(frm().geschichte().schritte().count(), Geschichte::SCHRITTE);
        const std::size_t bytes = frm().geschichte().bytes();
        qInfo("%zu bytes for %d steps, %zu a step", bytes, Geschichte::SCHRITTE,
              bytes / Geschichte::SCHRITTE);
        QVERIFY(bytes <= std::size_t{Geschichte::SCHRITTE} *
                             (sizeof(RAUM) + sizeof(Mt19937Quelle) + ZELLEN + 256));
        for (int i = 0; i < Geschichte::SCHRITTE; ++i)
            frm().geschichte().actRueckgaengig->trigger();
        QCOMPARE(frm().generation(), 4000u);
        QVERIFY(!frm().geschichte().actRueckgaengig->isEnabled());
        frm().geschichte().rueckgaengig(); // nothing to undo: nothing happens
        QCOMPARE(frm().generation(), 4000u);
    }

    // Undo while the timer runs stops it first, as "Stopp" does; with nothing
    // to undo or redo both actions are disabled and do nothing; the keys.
    void undoStopsTheTimer() {
        starte(9);
        QVERIFY(!frm().geschichte().actRueckgaengig->isEnabled());
        QVERIFY(!frm().geschichte().actWiederholen->isEnabled());
        QCOMPARE(frm().geschichte().actRueckgaengig->shortcuts().value(0),
                 QKeySequence(QKeySequence::Undo));
        QVERIFY(frm().geschichte().actWiederholen->shortcuts().contains(
            QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(frm().geschichte().actWiederholen->shortcuts().contains(
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        const RAUM anfang = A;
        QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(A, anfang);
        frm().tmrAnimation->setEnabled(true);
        QTRY_VERIFY(frm().generation() >= 3);
        QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!frm().tmrAnimation->enabled());
        const std::uint64_t g = frm().generation();
        QVERIFY(zweiTakteLang(*frm().tmrAnimation));
        QCOMPARE(frm().generation(), g);
        QTest::keyClick(&frm(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(frm().stift().actZeichnen->isChecked());
    }

    // A stroke while the timer runs: the next tick computes from the drawn
    // world, and the stroke and the tick are separate steps.
    void aStrokeWhileRunningIsComputedFrom() {
        starte(13);
        frm().stift().wahl = {Art::AltMaennlich, 9, 9};
        frm().stift().actZeichnen->trigger();
        DrawGrid* g = frm().Spielfeld;
        maus(g, QEvent::MouseButtonPress, mitte(g, 2, 2), Qt::LeftButton);
        const RAUM gezeichnet = A;
        frm().Auswerten(); // a tick in the middle of the stroke
        QCOMPARE(frm().generation(), 1u);
        maus(g, QEvent::MouseMove, mitte(g, 60, 2), Qt::LeftButton);
        maus(g, QEvent::MouseButtonRelease, mitte(g, 60, 2), Qt::LeftButton);
        QCOMPARE(A(61, 3), frm().stift().wahl.zelle());
        frm().geschichte().actRueckgaengig->trigger(); // the stroke's second part
        frm().geschichte().actRueckgaengig->trigger(); // the tick
        QCOMPARE(A, gezeichnet);
    }

    // A shaped world saved with Ctrl+S is what the grids show, at its
    // generation, said to be shaped by hand (no seed's run gives it), and the
    // runner starts from it.
    void aShapedWorldIsSavedAndRuns() {
        starte(21);
        for (int i = 0; i < 3; ++i) frm().Auswerten();
        frm().stift().wahl = {Art::JungWeiblich, 6, 2};
        frm().stift().actZeichnen->trigger();
        strich(frm().Kulturmonitor,
               {mitte(frm().Kulturmonitor, 0, 0), mitte(frm().Kulturmonitor, 79, 0)});
        const RAUM gezeigt = A;
        const QString pfad = ordner.filePath(QStringLiteral("geformt.txt"));
        QCOMPARE(frm().dateien().weltSpeichern(pfad), std::nullopt);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readLine().startsWith("# Dazodizi, generation 3, shaped by hand\n"));
        fenster.reset(); // the runner builds its rings on the same module worlds
        const std::vector<RAUM> lauf = laufDesRunners(
            {"--load", pfad.toStdString(), "--generations", "1", "--stats", "/dev/null"},
            ordner.filePath(QStringLiteral("geformt.dump")));
        QCOMPARE(lauf.size(), std::size_t{2});
        QCOMPARE(lauf[0], gezeigt);
    }
};

QTEST_MAIN(ZeichnenTest)
#include "zeichnen_test.moc"

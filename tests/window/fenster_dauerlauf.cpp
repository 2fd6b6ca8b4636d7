// The window under a long, random use: 5,000 ticks with the buttons, access
// keys, clicks, drags, arrow keys and focus changes interleaved in a seeded
// order. After every tick the world is one the rules can make of the one
// before; stopping never changes it; closing ends it all cleanly.
#include <QSignalSpy>
#include <QTest>

#include <random>

#include "tests/gemeinsam/zustaende.h"
#include "umain/umain.h"

using namespace dezezorizari;

// Each data row is a seed that drives both the window's random source and the test's own dice, so
// a failing run repeats exactly.
class FensterDauerlauf : public QObject {
    Q_OBJECT

private slots:
    void thousandsOfTicksInARandomOrder_data() {
        QTest::addColumn<unsigned>("saat");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
    }

    // The window throws its first population from the seeded source before it is shown, and the
    // test waits for activation so that access keys and arrow keys reach it.
    void thousandsOfTicksInARandomOrder() {
        QFETCH(unsigned, saat);
        TfrmMain frm;
        frm.setZufallsquelle(std::make_unique<Mt19937Quelle>(saat));
        frm.btnZufallClick();
        frm.show();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));

        // It starts as the population btnZufallClick just threw, since no generation has run yet.
        RAUM zuletzt = A; // the last generation computed, or the last population thrown
        int takte = 0;
        bool fehler = false;
        // Each tick checks every cell: its new state must be one a generation can produce, and it
        // must be an allowed successor of that cell's state in the last world. The loops stop at
        // the first bad cell and log only that one.
        const auto nachTakt = [&] {
            ++takte;
            for (int x = 1; x <= SPALTEN && !fehler; ++x) {
                for (int y = 1; y <= ZEILEN && !fehler; ++y) {
                    if (zustaende::nachEinerGeneration(A(x, y)) &&
                        zustaende::erlaubterNachfolger(zuletzt(x, y), A(x, y)))
                        continue;
                    fehler = true;
                    qWarning("tick %d, [%d, %d]: %s -> %s", takte, x, y,
                             zustaende::text(zuletzt(x, y)).c_str(),
                             zustaende::text(A(x, y)).c_str());
                }
            }
            // After a tick A and B must also hold the same world.
            fehler = fehler || !(A == B);
            zuletzt = A;
        };
        // Run after the window's own handlers, which were connected first.
        connect(frm.tmrAnimation, &Timer::timeout, this, nachTakt);
        connect(frm.btnNext, &QAbstractButton::clicked, this, nachTakt);
        // A fresh population is no successor of the last world, so it becomes the new baseline
        // unchecked.
        connect(frm.btnZufall, &QAbstractButton::clicked, this, [&] { zuletzt = A; });
        // Stopping must leave A exactly as the last tick or the last throw left it.
        connect(frm.btnStopp, &QAbstractButton::clicked, this,
                [&] { fehler = fehler || !(A == zuletzt); });

        // Separate from the window's source, so the order of actions does not depend on what the
        // window draws.
        std::mt19937 zufall(saat);
        const auto wuerfel = [&](int n) {
            // Returns a value in [0, n).
            return static_cast<int>(zufall() % static_cast<unsigned>(n));
        };
        const Qt::Key zugriff[] = {Qt::Key_N, Qt::Key_S, Qt::Key_P, Qt::Key_Z};
        DrawGrid* gitter[] = {frm.Spielfeld, frm.Kulturmonitor};
        // Only timer ticks and btnNext clicks count, so the loop ends after 5,000 of those or at
        // the first failure.
        while (takte < 5000 && !fehler) {
            DrawGrid* g = gitter[wuerfel(2)];
            // x runs 2..807 and y 2..247, across the whole grid including the background strip
            // past the last cell.
            const QPoint stelle(2 + wuerfel(806), 2 + wuerfel(246));
            // Twenty outcomes: cases 0 to 9 each have one chance in twenty, and the other ten all
            // click btnNext, so about half the rounds make a tick.
            switch (wuerfel(20)) {
            case 0:
                QTest::mouseClick(frm.btnStart, Qt::LeftButton);
                break;
            case 1:
                QTest::mouseClick(frm.btnStopp, Qt::LeftButton);
                break;
            case 2:
                // A reseed comes in about one round in 80, so most populations live through many
                // ticks.
                if (wuerfel(4) == 0) QTest::mouseClick(frm.btnZufall, Qt::LeftButton);
                break;
            case 3:
                // An access key comes in about one round in 160; it may start, stop, step or
                // reseed.
                if (wuerfel(8) == 0) QTest::keyClick(&frm, zugriff[wuerfel(4)], Qt::AltModifier);
                break;
            case 4:
                QTest::mouseClick(g, Qt::LeftButton, {}, stelle);
                break;
            case 5:
                QTest::mousePress(g, Qt::LeftButton, {}, stelle);
                // A drag from the first random point to a second one.
                QTest::mouseMove(g, QPoint(2 + wuerfel(806), 2 + wuerfel(246)));
                QTest::mouseRelease(g, Qt::LeftButton);
                break;
            case 6: {
                const Qt::Key pfeile[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                QTest::keyClick(g, pfeile[wuerfel(4)],
                                wuerfel(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
            case 7:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                break;
            case 8:
                g->setFocus();
                break;
            case 9:
                // Lets a running timer deliver its ticks.
                QCoreApplication::processEvents();
                break;
            default:
                QTest::mouseClick(frm.btnNext, Qt::LeftButton);
                break;
            }
        }
        QVERIFY2(!fehler, "an invariant failed; see the warning above");
        QVERIFY(takte >= 5000);

        // The timer runs before the close, so the check below shows that closing stops it.
        frm.tmrAnimation->setEnabled(true);
        QVERIFY(frm.close());
        QVERIFY(!frm.tmrAnimation->enabled());
        QVERIFY(XA == nullptr && YA == nullptr);
    }
};

QTEST_MAIN(FensterDauerlauf)
#include "fenster_dauerlauf.moc"

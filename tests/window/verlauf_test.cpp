// The Verlauf window beside the main window: the counts of the generation
// shown, the chart of the course, the saved data as the runner writes it, and
// the pace; and the main window unchanged by it.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "bilder/farben.h"
#include "bilder/verlaufsbild.h"
#include "dateien/weltdatei.h"
#include "sim/simulation.h"
#include "tests/window/bildschirm.h"
#include "tests/window/welten.h"
#include "umain/umain.h"

using namespace dezezorizari;

namespace {

// The counts of `w`, cell by cell, in the rows of the window's table below
// the generation and the seed.
QStringList zaehlungVon(const RAUM& w) {
    std::uint64_t leer = 0, stufe[3][3] = {}, kultur[KULTUREN + 1] = {};
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y) {
            const DAROZA& d = w(x, y);
            if (d.STATUS == JUNGTIER || d.STATUS == ERWACHSEN)
                ++stufe[d.STATUS][d.GESCHLECHT];
            else
                ++leer;
            if (d.KULTUR >= 1 && d.KULTUR <= KULTUREN) ++kultur[d.KULTUR];
        }
    QStringList z;
    for (std::uint64_t n : {leer, stufe[JUNGTIER][WEIBLICH], stufe[JUNGTIER][MAENNLICH],
                            stufe[ERWACHSEN][WEIBLICH], stufe[ERWACHSEN][MAENNLICH]})
        z << QString::number(n);
    for (int k = 1; k <= KULTUREN; ++k) z << QString::number(kultur[k]);
    return z;
}

QStringList werte(const Zahlentafel& tafel) {
    QStringList z;
    for (const auto& zeile : tafel.zeilen()) z << zeile.wert;
    return z;
}

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the runner writes as --stats with these arguments, run in this process.
QByteArray statsDesRunners(std::vector<std::string> args, const QString& pfad) {
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.aus = leer;
    u.fehler = leer;
    args.insert(args.end(), {"--stats", pfad.toStdString(), "--quiet"});
    const int status = sim::laufen(args, u);
    std::fclose(leer);
    return status == 0 ? lies(pfad) : QByteArray();
}

// A world with every stage, sex and culture somewhere, made by hand.
RAUM handWelt() {
    RAUM w{};
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y) {
            const int n = x * 7 + y * 13;
            if (n % 3 == 0) continue;
            w(x, y) = DAROZA{static_cast<std::uint8_t>(1 + n % 2), static_cast<std::uint8_t>(n % 9),
                             static_cast<std::uint8_t>(1 + (n / 2) % 2),
                             static_cast<std::uint8_t>(1 + (n / 4) % 9),
                             static_cast<std::uint8_t>(1 + (n / 3) % 9)};
        }
    return w;
}

// A census with culture k at n individuals and no one else.
sim::Zaehlung nur(int k, std::uint32_t n, int k2 = 0, std::uint32_t n2 = 0) {
    sim::Zaehlung z;
    z.kultur[static_cast<std::size_t>(k)] = n;
    if (k2 != 0) z.kultur[static_cast<std::size_t>(k2)] = n2;
    return z;
}

} // namespace

class VerlaufTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;
    QTemporaryDir ordner;

    TfrmMain& frm() { return *fenster; }
    Verlaufsfenster& verlauf() { return frm().verlaufsfenster(); }
    QString pfad(const char* name) const { return ordner.filePath(QString::fromUtf8(name)); }

    void starte(const Anfang& anfang) {
        fenster = std::make_unique<TfrmMain>(nullptr, anfang);
        frm().tmrAnimation->setEnabled(false); // the tests tick by hand
        frm().show();
        frm().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }

private slots:
    void cleanup() { fenster.reset(); }

    // The table after each press is the census of the world the grids show,
    // counted here cell by cell; from a random world and from one that holds
    // a culture the rules never make, which the sweep leaves to the reference.
    void theCountsAreTheCensusOfTheWorldShown_data() {
        QTest::addColumn<bool>("vonHand");
        QTest::addColumn<bool>("offen");
        QTest::newRow("random, window open") << false << true;
        QTest::newRow("random, window opened late") << false << false;
        QTest::newRow("by hand, an odd culture") << true << true;
    }
    void theCountsAreTheCensusOfTheWorldShown() {
        QFETCH(bool, vonHand);
        QFETCH(bool, offen);
        RAUM welt = handWelt();
        welt(3, 3).KULTUR = 12;
        starte({17, vonHand ? std::optional(welt) : std::nullopt});
        if (offen) frm().actVerlauf->trigger();
        for (int k = 0; k <= 30; ++k) {
            if (k > 0) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            if (k == 10 && !offen) frm().actVerlauf->trigger();
            const QStringList gezeigt = werte(*verlauf().tafel);
            QCOMPARE(gezeigt.mid(0, 2),
                     (QStringList{QString::number(frm().generation()), QStringLiteral("17")}));
            QCOMPARE(gezeigt.mid(2), zaehlungVon(A));
        }
        QCOMPARE(frm().generation(), 30U);
        QCOMPARE(frm().aufzeichnung().mitschrift.csv().count('\n'),
                 32); // opening late shows everything
    }

    // Each culture's line stands where its counts put it, in its colour from
    // the palette, in the window's chart and in the saved picture alike.
    void theChartDrawsEachCultureWhereItsCountsPutIt_data() {
        QTest::addColumn<int>("kultur");
        QTest::addColumn<int>("anzahl");
        for (int k = 1; k <= KULTUREN; ++k) QTest::addRow("culture %d", k) << k << 40 + 25 * k;
    }
    void theChartDrawsEachCultureWhereItsCountsPutIt() {
        QFETCH(int, kultur);
        QFETCH(int, anzahl);
        starte({1, std::nullopt});
        // A course built here: the culture at its count, another higher for the scale.
        const int andere = kultur == 1 ? 2 : 1;
        Mitschrift& m = frm().aufzeichnung().mitschrift;
        m.beginnen(0, nur(kultur, static_cast<std::uint32_t>(anzahl), andere, 400));
        for (std::uint64_t g = 1; g <= 200; ++g)
            m.hinzu(g, nur(kultur, static_cast<std::uint32_t>(anzahl), andere, 400));
        frm().actVerlauf->trigger();
        const verlaufsbild::Achsen a = verlaufsbild::achsen(m.verlauf());
        const QRgb linie = 0xFF000000U | farben::KULTUR[kultur];
        const QImage bild = verlauf().bild();
        QCOMPARE(bild.size(), QSize(verlaufsbild::BREITE, verlaufsbild::HOEHE));
        for (const double g : {20.0, 100.0, 180.0}) {
            const int x = static_cast<int>(a.x(g)), y = static_cast<int>(a.y(anzahl));
            int getroffen = 0;
            for (int dy = -2; dy <= 2; ++dy) getroffen += farbe(bild, x, y + dy) == linie;
            QVERIFY2(getroffen > 0, qPrintable(QStringLiteral("generation %1").arg(g)));
            // Away from the line the plot is not in the culture's colour.
            QVERIFY(farbe(bild, x, y + 20) != linie);
            QVERIFY(farbe(bild, x, y - 20) != linie);
        }
        // The window shows the same picture, scaled into its room.
        Verlaufsdiagramm& d = *verlauf().diagramm;
        QTRY_VERIFY(d.aktuell());
        const QImage gezeigt = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage erwartet = Verlaufsdiagramm::malen(m.verlauf(), d.size());
        QRect ziel(QPoint(), erwartet.size());
        ziel.moveCenter(QRect(QPoint(), gezeigt.size()).center());
        QVERIFY(gezeigt.copy(ziel) == erwartet.convertToFormat(QImage::Format_RGB32));
    }

    // "Daten speichern…" writes what the runner writes as --stats for the
    // same seed and generations, from a seed and from a world file.
    void theSavedDataAreTheRunnersBytes_data() {
        QTest::addColumn<std::uint64_t>("saat");
        QTest::addColumn<int>("schritte");
        QTest::addColumn<bool>("geladen");
        QTest::newRow("generation 0 alone") << std::uint64_t{5} << 0 << false;
        QTest::newRow("40 generations") << std::uint64_t{42} << 40 << false;
        QTest::newRow("from a world file") << std::uint64_t{9} << 25 << true;
    }
    void theSavedDataAreTheRunnersBytes() {
        QFETCH(std::uint64_t, saat);
        QFETCH(int, schritte);
        QFETCH(bool, geladen);
        std::vector<std::string> args = {"--seed", std::to_string(saat), "--generations",
                                         std::to_string(schritte)};
        Anfang anfang{saat, std::nullopt};
        if (geladen) {
            std::string text;
            weltdatei::schreiben(handWelt(), text);
            QFile f(pfad("welt.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.data(), static_cast<qint64>(text.size()));
            f.close();
            args.insert(args.end(), {"--load", pfad("welt.txt").toStdString()});
            anfang.welt = handWelt();
        }
        const QByteArray erwartet = statsDesRunners(args, pfad("runner.csv"));
        QVERIFY(!erwartet.isEmpty());
        starte(anfang);
        for (int k = 0; k < schritte; ++k) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        verlauf().dateiWaehlen = [this](Verlaufsfenster::Wahl wahl) {
            return wahl == Verlaufsfenster::Wahl::Daten ? pfad("fenster.csv") : QString();
        };
        frm().actVerlauf->trigger();
        for (auto* knopf : verlauf().findChildren<QPushButton*>())
            if (knopf->text() == QStringLiteral("Daten speichern…"))
                QTest::mouseClick(knopf, Qt::LeftButton);
        QCOMPARE(lies(pfad("fenster.csv")), erwartet);
    }

    // After "Zufall" or an opened world the data start again from there: the
    // first line is the new world's census at its generation.
    void theDataStartAgainAfterAThrowOrAnOpening_data() {
        QTest::addColumn<bool>("oeffnen");
        QTest::newRow("Zufall") << false;
        QTest::newRow("Ctrl+O") << true;
    }
    void theDataStartAgainAfterAThrowOrAnOpening() {
        QFETCH(bool, oeffnen);
        starte({3, std::nullopt});
        for (int k = 0; k < 12; ++k) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        std::uint64_t erste = 0;
        if (oeffnen) {
            std::string text;
            weltdatei::kopfSchreiben({77, 500}, text);
            weltdatei::schreiben(handWelt(), text);
            QFile f(pfad("offen.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.data(), static_cast<qint64>(text.size()));
            f.close();
            QVERIFY(!frm().dateien().weltOeffnen(pfad("offen.txt")));
            erste = 500;
        } else {
            QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        }
        std::string erwartet = sim::Zaehlung::csvKopf();
        sim::Zaehlung::von(A).csvZeile(erste, erwartet);
        for (std::uint64_t k = 1; k <= 7; ++k) {
            QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            sim::Zaehlung::von(A).csvZeile(erste + k, erwartet);
        }
        QVERIFY(!verlauf().datenSpeichern(pfad("neu.csv")));
        QCOMPARE(lies(pfad("neu.csv")).toStdString(), erwartet);
        QCOMPARE(frm().aufzeichnung().mitschrift.verlauf().letzte(), 7U);
    }

    // A save that cannot be written shows the error, leaves nothing behind
    // and keeps the course.
    void aSaveThatCannotBeWrittenLeavesNothing_data() {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("data") << QStringLiteral("Daten speichern…");
        QTest::newRow("picture") << QStringLiteral("Bild speichern…");
    }
    void aSaveThatCannotBeWrittenLeavesNothing() {
        QFETCH(QString, knopf);
        starte({4, std::nullopt});
        for (int k = 0; k < 5; ++k) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        const QTemporaryDir leer;
        const auto pfad = [&leer](const char* name) {
            return leer.filePath(QString::fromUtf8(name));
        };
        QFile datei(pfad("datei"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        const QByteArray vorher = frm().aufzeichnung().mitschrift.csv();
        frm().actVerlauf->trigger();
        verlauf().dateiWaehlen = [&pfad](Verlaufsfenster::Wahl) { return pfad("datei/ziel"); };
        for (auto* k : verlauf().findChildren<QPushButton*>())
            if (k->text() == knopf) QTest::mouseClick(k, Qt::LeftButton);
        auto* kasten = verlauf().findChild<QMessageBox*>();
        QVERIFY(kasten != nullptr);
        QVERIFY(kasten->text().contains(pfad("datei/ziel")));
        kasten->close();
        QCOMPARE(
            QDir(leer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("datei")});
        QCOMPARE(frm().aufzeichnung().mitschrift.csv(), vorher);
    }

    // A million generations keep at most one point for each column of the
    // chart, each the mean of its generations, over the whole run; the data
    // keep every generation.
    void aLongRunKeepsABoundedCourse() {
        Mitschrift m;
        m.beginnen(0, nur(3, 100));
        constexpr std::uint64_t LETZTE = 1'000'000;
        for (std::uint64_t g = 1; g <= LETZTE; ++g) m.hinzu(g, nur(3, g % 2 == 0 ? 100 : 300));
        const auto punkte = m.verlauf().punkte();
        QVERIFY(punkte.size() <= sim::PUNKTE);
        QVERIFY(punkte.size() >= sim::PUNKTE / 2);
        QCOMPARE(m.verlauf().letzte(), LETZTE);
        // Odd and even generations averaged, as the runner's chart has them.
        for (std::size_t i = 0; i + 1 < punkte.size(); ++i) QCOMPARE(punkte[i].kultur[3], 200.0);
        const QByteArray csv = m.csv();
        QCOMPARE(csv.count('\n'), static_cast<qsizetype>(LETZTE + 2));
        QVERIFY(csv.endsWith("\n1000000,0,0,0,0,0,0,0,100,0,0,0,0,0,0\n"));
    }

    // Undo keeps one course besides the one shown whole, the one its last
    // step went over; an older one keeps its last counts and its chart, and
    // "Daten speichern" says so.
    void undoKeepsOneOtherCourseWhole() {
        starte({12, std::nullopt});
        const auto takte = [this](int n) {
            for (int k = 0; k < n; ++k) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        };
        const Mitschrift& m = frm().aufzeichnung().mitschrift;
        takte(5);
        const QByteArray erste = m.csv();
        QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        takte(3);
        const QByteArray zweite = m.csv();
        QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        takte(2);
        for (int k = 0; k < 3; ++k) frm().geschichte().rueckgaengig();
        QCOMPARE(m.csv(), zweite);
        QCOMPARE(verlauf().datenHinweis(), QString());
        for (int k = 0; k < 4; ++k) frm().geschichte().rueckgaengig();
        QCOMPARE(frm().generation(), 5U);
        QCOMPARE(verlauf().datenHinweis(),
                 QStringLiteral("Von diesem Verlauf ist nur noch Generation 5 erhalten."));
        QCOMPARE(m.csv(), erste.left(erste.indexOf('\n') + 1) +
                              erste.mid(erste.lastIndexOf('\n', erste.size() - 2) + 1));
        QVERIFY(!m.verlauf().punkte().empty());
        QCOMPARE(m.verlauf().letzte(), 5U);
    }

    // The cell under the pointer, on either grid, is one line of the Verlauf
    // window below the table, whose first line stays the generation; it
    // follows the world tick by tick while the pointer stays, also while the
    // timer runs, and goes when the pointer leaves. The main window shows
    // nothing of it.
    void theCellUnderThePointerIsShownOnItsLine_data() {
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<QPoint>("zelle"); // as the world file counts
        QTest::addColumn<bool>("laeuft");
        QTest::addColumn<QString>("zeile");
        const QString silber = QStringLiteral(
            "Spalte 11, Zeile 6: Silberrücken, männlich, Alter 4, Kultur 3, Macht 7");
        QTest::newRow("Spielfeld, an adult male") << false << QPoint(11, 6) << false << silber;
        QTest::newRow("Kulturmonitor, an adult male, running")
            << true << QPoint(11, 6) << true << silber;
        QTest::newRow("Spielfeld, a young female, running")
            << false << QPoint(80, 24) << true
            << QStringLiteral(
                   "Spalte 80, Zeile 24: Jungtier, weiblich, Alter 0, Kultur 9, Macht 1");
        QTest::newRow("Kulturmonitor, an empty cell")
            << true << QPoint(1, 1) << false << QStringLiteral("Spalte 1, Zeile 1: leeres Feld");
    }
    void theCellUnderThePointerIsShownOnItsLine() {
        QFETCH(bool, monitor);
        QFETCH(QPoint, zelle);
        QFETCH(bool, laeuft);
        QFETCH(QString, zeile);
        RAUM welt = handWelt();
        welt(1, 1) = DAROZA{};
        welt(11, 6) = DAROZA{ERWACHSEN, 4, MAENNLICH, 3, 7};
        welt(80, 24) = DAROZA{JUNGTIER, 0, WEIBLICH, 9, 1};
        starte({31, welt});
        frm().actVerlauf->trigger();
        DrawGrid& gitter =
            monitor ? static_cast<DrawGrid&>(*frm().Kulturmonitor) : *frm().Spielfeld;
        const QImage vorher = bildschirm(frm());
        const QPointF ort = gitter.cellRect(zelle.x() - 1, zelle.y() - 1).center();
        QMouseEvent bewegt(QEvent::MouseMove, ort, gitter.mapToGlobal(ort), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&gitter, &bewegt);
        QCOMPARE(verlauf().zeigerZeile->text(), zeile);
        QCoreApplication::processEvents();
        QVERIFY(bildschirm(frm()) == vorher);
        QCOMPARE(verlauf().tafel->zeilen().front().name, QStringLiteral("Generation"));
        QVERIFY(verlauf().zeigerZeile->geometry().top() > verlauf().tafel->geometry().top());
        // The world goes on under the pointer.
        frm().tmrAnimation->setEnabled(laeuft);
        for (int k = 0; k < 5; ++k) {
            if (laeuft)
                frm().Auswerten(); // a tick of the running timer
            else
                QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            QCOMPARE(verlauf().zeigerZeile->text(),
                     Verlaufsfenster::zellText(zelle.x(), zelle.y(), A(zelle.x(), zelle.y())));
        }
        frm().tmrAnimation->setEnabled(false);
        QEvent weg(QEvent::Leave);
        QCoreApplication::sendEvent(&gitter, &weg);
        QCOMPARE(verlauf().zeigerZeile->text(), QString());
    }

    // Where the window opens, for a screen and the main window's frame: where
    // a readable arrangement (its chart at least 400 by 250) fits whole
    // beside, below or above the main window, there, covering nothing, as
    // large as the room and its wish allow; else at its least size where it
    // covers least, as little as any place on the screen would.
    void theWindowOpensWhereItCoversNothing_data() {
        QTest::addColumn<QRect>("schirm");
        QTest::addColumn<QRect>("haupt");
        QTest::addColumn<QMargins>("rahmen");
        QTest::addColumn<bool>("frei");
        QTest::addColumn<int>("anordnung");
        const int neben = int(Verlaufsfenster::Anordnung::Nebeneinander),
                  unter = int(Verlaufsfenster::Anordnung::Untereinander);
        const QMargins schmal(2, 2, 2, 2), dekoriert(1, 28, 1, 1);
        const QRect hauptSchmal(398, 164, 1063, 559), hauptDekoriert(398, 164, 1061, 584);
        QTest::newRow("1920x1080, beside, narrow")
            << QRect(0, 0, 1920, 1080) << hauptSchmal << schmal << true << unter;
        QTest::newRow("1920x1080 with a title bar")
            << QRect(0, 0, 1920, 1080) << hauptDekoriert << dekoriert << true << unter;
        QTest::newRow("1920x1080 less a panel, the main window at the left")
            << QRect(0, 0, 1920, 1040) << QRect(0, 0, 1061, 584) << dekoriert << true << neben;
        QTest::newRow("2560x1440")
            << QRect(0, 0, 2560, 1440) << hauptDekoriert << dekoriert << true << neben;
        QTest::newRow("a second screen right of the first")
            << QRect(1920, 0, 2560, 1440) << hauptDekoriert.translated(1920, 0) << dekoriert << true
            << neben;
        QTest::newRow("1200x1600, below")
            << QRect(0, 0, 1200, 1600) << QRect(0, 0, 1061, 584) << dekoriert << true << neben;
        QTest::newRow("1200x1600, above")
            << QRect(0, 0, 1200, 1600) << QRect(0, 900, 1061, 584) << dekoriert << true << neben;
        // The narrow arrangement is taller than these screens: the wide one,
        // which they show whole.
        QTest::newRow("1366x768, no room")
            << QRect(0, 0, 1366, 768) << hauptDekoriert << dekoriert << false << neben;
        QTest::newRow("1024x600, smaller than the window")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1061, 584) << dekoriert << false << neben;
        QTest::newRow("600x1280, only the narrow one whole")
            << QRect(0, 0, 600, 1280) << QRect(0, 0, 590, 584) << dekoriert << false << unter;
    }
    void theWindowOpensWhereItCoversNothing() {
        QFETCH(QRect, schirm);
        QFETCH(QRect, haupt);
        QFETCH(QMargins, rahmen);
        QFETCH(bool, frei);
        QFETCH(int, anordnung);
        // The two arrangements' sizes as the window has them.
        const std::array<Verlaufsfenster::Masse, 2> masse = {
            {{{750, 520}, {1050, 575}}, {{435, 899}, {722, 1069}}}};
        const auto p = Verlaufsfenster::platzFinden(schirm, haupt, rahmen, masse);
        const QRect aussen = p.geometrie.marginsAdded(rahmen);
        const auto bedeckt = [&haupt](const QRect& r) {
            const QRect s = r.intersected(haupt);
            return s.isEmpty() ? 0LL : static_cast<long long>(s.width()) * s.height();
        };
        QCOMPARE(int(p.anordnung), anordnung);
        const auto& m = masse[static_cast<std::size_t>(anordnung)];
        if (frei) {
            QCOMPARE(bedeckt(aussen), 0LL);
            QVERIFY(schirm.contains(aussen));
            QCOMPARE(p.geometrie.size(),
                     m.wunsch.boundedTo(p.geometrie.size()).expandedTo(m.mindest));
            QVERIFY(p.geometrie.width() >= m.mindest.width());
            QVERIFY(p.geometrie.height() >= m.mindest.height());
            return;
        }
        // Every place on the screen, at the least size of the arrangement chosen,
        // which the screen shows whole.
        const QSize mindest = masse[static_cast<std::size_t>(anordnung)].mindest.grownBy(rahmen);
        QVERIFY(mindest.width() <= schirm.width() && mindest.height() <= schirm.height());
        QCOMPARE(aussen.size(), mindest);
        long long wenigste = -1;
        for (int y = schirm.top(); y + mindest.height() <= schirm.bottom() + 1; y += 1)
            for (int x = schirm.left(); x + mindest.width() <= schirm.right() + 1; x += 1) {
                const long long b = bedeckt(QRect(QPoint(x, y), mindest));
                if (wenigste < 0 || b < wenigste) wenigste = b;
            }
        QVERIFY(wenigste > 0);
        QCOMPARE(bedeckt(aussen), wenigste);
        QVERIFY(schirm.contains(aussen));
    }

    // Opened on a screen of 1920 by 1080 (a run of its own), the window
    // covers nothing of the main window and its chart is readable; resized,
    // its chart and table follow, and a narrow window puts the table above.
    void theWindowOpensBesideOnTheScreenAndFollowsItsSize() {
        if (QGuiApplication::primaryScreen()->size() != QSize(1920, 1080))
            QSKIP("a screen of 1920 by 1080 is needed");
        starte({3, std::nullopt});
        frm().actVerlauf->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&verlauf()));
        QVERIFY(!verlauf().frameGeometry().intersects(frm().frameGeometry()));
        QVERIFY(verlauf().diagramm->width() >= 400);
        QVERIFY(verlauf().diagramm->height() >= 250);
        for (const QSize groesse : {QSize(1000, 560), QSize(440, 900)}) {
            verlauf().resize(groesse);
            QTRY_COMPARE(verlauf().size(), groesse);
            QCOMPARE(verlauf().anordnung(), groesse.width() >= 750
                                                ? Verlaufsfenster::Anordnung::Nebeneinander
                                                : Verlaufsfenster::Anordnung::Untereinander);
            QTRY_VERIFY(verlauf().diagramm->geometry().right() < groesse.width());
            QVERIFY(verlauf().diagramm->width() >= 400);
            QVERIFY(verlauf().diagramm->height() >= 250);
            QVERIFY(verlauf().tafel->geometry().topLeft().y() <
                    verlauf().diagramm->geometry().bottom());
            QVERIFY(verlauf().isVisible());
        }
    }

    // A change of pace keeps the timer running or stopped; at either end of
    // the range a key does nothing.
    void aChangeOfPaceKeepsTheTimersState_data() {
        QTest::addColumn<bool>("laeuft");
        QTest::addColumn<int>("von");
        QTest::addColumn<QKeySequence>("taste");
        QTest::addColumn<int>("nach");
        const QKeySequence schneller(Qt::CTRL | Qt::Key_Plus), langsamer(Qt::CTRL | Qt::Key_Minus),
            anfang(Qt::CTRL | Qt::Key_0);
        const int letzte = static_cast<int>(Tempo::TEMPI.size()) - 1, mitte = int{Tempo::ANFANG};
        for (const bool laeuft : {true, false}) {
            const char* zustand = laeuft ? "running" : "stopped";
            QTest::addRow("%s, faster", zustand) << laeuft << mitte << schneller << mitte + 1;
            QTest::addRow("%s, slower", zustand) << laeuft << mitte << langsamer << mitte - 1;
            QTest::addRow("%s, back to 25/s", zustand) << laeuft << 1 << anfang << mitte;
            QTest::addRow("%s, fastest and faster", zustand)
                << laeuft << letzte << schneller << letzte;
            QTest::addRow("%s, slowest and slower", zustand) << laeuft << 0 << langsamer << 0;
        }
    }
    void aChangeOfPaceKeepsTheTimersState() {
        QFETCH(bool, laeuft);
        QFETCH(int, von);
        QFETCH(QKeySequence, taste);
        QFETCH(int, nach);
        starte({2, std::nullopt});
        frm().tmrAnimation->setEnabled(laeuft);
        frm().tempo().setzen(static_cast<std::size_t>(von));
        QCOMPARE(frm().tmrAnimation->interval(), Tempo::TEMPI.at(static_cast<std::size_t>(von)));
        QTest::keySequence(&frm(), taste);
        QCOMPARE(frm().tempo().stufe(), static_cast<std::size_t>(nach));
        QCOMPARE(frm().tmrAnimation->interval(), Tempo::TEMPI.at(static_cast<std::size_t>(nach)));
        QCOMPARE(frm().tmrAnimation->enabled(), laeuft);
        // The slider shows the pace and sets it.
        frm().actVerlauf->trigger();
        QCOMPARE(verlauf().tempo->value(), nach);
        verlauf().tempo->setValue(0);
        QCOMPARE(frm().tmrAnimation->interval(), 1000);
        QCOMPARE(frm().tmrAnimation->enabled(), laeuft);
        // Start still keeps a running timer's schedule.
        QTest::mouseClick(frm().btnStart, Qt::LeftButton);
        QVERIFY(frm().tmrAnimation->enabled());
        QCOMPARE(frm().tmrAnimation->interval(), 1000);
    }

    // At "so schnell wie möglich" the timer ticks whenever the event loop is free,
    // and the Verlauf window follows.
    void theFastestPaceRunsAndTheWindowFollows() {
        starte({8, std::nullopt});
        frm().actVerlauf->trigger();
        QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_0));
        while (Tempo::TEMPI.at(frm().tempo().stufe()) != 0)
            QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(frm().tmrAnimation->interval(), 0);
        frm().tmrAnimation->setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(frm().generation() >= 100, 60000);
        QTest::mouseClick(frm().btnStopp, Qt::LeftButton);
        QVERIFY(!frm().tmrAnimation->enabled());
        QCOMPARE(werte(*verlauf().tafel).mid(2), zaehlungVon(A));
    }

    // Ctrl+G and the menu entry open and close the window; its close box
    // closes it alone, the main window's closes both.
    void theKeyAndTheCloseBoxes() {
        starte({6, std::nullopt});
        QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QVERIFY(verlauf().isVisible());
        QVERIFY(frm().actVerlauf->isChecked());
        QCOMPARE(verlauf().windowTitle(), QStringLiteral("Dazodizi – Verlauf"));
        QVERIFY(!verlauf().isModal());
        QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QVERIFY(!verlauf().isVisible());
        frm().actVerlauf->trigger();
        QVERIFY(verlauf().close());
        QVERIFY(!frm().actVerlauf->isChecked());
        QVERIFY(frm().isVisible());
        frm().actVerlauf->trigger();
        QVERIFY(frm().close());
        QVERIFY(!verlauf().isVisible());
        QVERIFY(XA == nullptr); // the rings are gone, as when it closes alone
    }

    // The main window looks as it would without the Verlauf window, once it
    // is closed again, after the same presses.
    void theMainWindowIsUnchangedByTheVerlaufWindow() {
        const auto lauf = [this](bool mitVerlauf) {
            starte({21, std::nullopt});
            if (mitVerlauf) QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_G));
            for (int k = 0; k < 6; ++k) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            if (mitVerlauf) {
                QTest::keySequence(&frm(), QKeySequence(Qt::CTRL | Qt::Key_G));
                frm().activateWindow();
                [&] { QVERIFY(QTest::qWaitForWindowActive(&frm())); }();
            }
            QCoreApplication::processEvents();
            const QImage bild = bildschirm(frm());
            const QSize groesse = frm().size();
            const int takt = frm().tmrAnimation->interval();
            fenster.reset();
            return std::tuple(bild, groesse, takt);
        };
        const auto ohne = lauf(false);
        const auto mit = lauf(true);
        QCOMPARE(std::get<1>(mit), std::get<1>(ohne));
        QCOMPARE(std::get<2>(mit), std::get<2>(ohne));
        QVERIFY(std::get<0>(mit) == std::get<0>(ohne));
    }
};

QTEST_MAIN(VerlaufTest)
#include "verlauf_test.moc"

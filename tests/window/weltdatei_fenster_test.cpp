// The window and the runner's worlds: started from a world file or a seed it
// shows what the runner computes, generation for generation; Ctrl+S and
// Ctrl+O keep and open worlds, and the grids' menu offers both and a picture.
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dateien/weltdatei.h"
#include "sim/simulation.h"
#include "tests/gemeinsam/weltdateien.h"
#include "tests/window/bildschirm.h"
#include "tests/window/runnerlauf.h"
#include "umain/ablage.h"
#include "umain/meldungen.h"
#include "umain/umain.h"

using namespace dezezorizari;

namespace {

constexpr QRgb clWhite = 0xFFFFFFFF, clMaroon = 0xFF800000, clGreen = 0xFF008000,
               clOlive = 0xFF808000, clNavy = 0xFF000080, clPurple = 0xFF800080,
               clTeal = 0xFF008080, clRed = 0xFFFF0000, clLime = 0xFF00FF00, clYellow = 0xFFFFFF00,
               clFuchsia = 0xFFFF00FF;
constexpr QRgb KULTURFARBEN[10] = {clWhite,  clMaroon, clGreen, clOlive, clNavy,
                                   clPurple, clTeal,   clRed,   clLime,  clYellow};

QRgb spielfeldFarbe(const DAROZA& d) {
    if (d.STATUS == JUNGTIER) return d.GESCHLECHT == WEIBLICH ? clLime : clFuchsia;
    if (d.STATUS == ERWACHSEN) return d.GESCHLECHT == WEIBLICH ? clGreen : clRed;
    return clWhite;
}

// Both grids on screen show the world w: the pixel inside every cell.
bool zeigt(TfrmMain& frm, const RAUM& w) {
    const QImage oben = bildschirm(*frm.Spielfeld), unten = bildschirm(*frm.Kulturmonitor);
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y) {
            const int px = 2 + 10 * (x - 1) + 4, py = 2 + 10 * (y - 1) + 4;
            if (farbe(oben, px, py) != spielfeldFarbe(w(x, y)) ||
                farbe(unten, px, py) != KULTURFARBEN[w(x, y).KULTUR]) {
                qWarning("cell [%d, %d] differs", x, y);
                return false;
            }
        }
    return true;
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

std::string weltText(const RAUM& w) {
    std::string text;
    weltdatei::schreiben(w, text);
    return text;
}

// The line that keeps a random state, of the source of seed 1 after `gezogen`
// numbers, with its character `stelle` replaced by `statt` where one is given.
QByteArray zustandszeile(int gezogen = 0, int stelle = -1, char statt = 'x') {
    Mt19937Quelle q(1);
    for (int i = 0; i < gezogen; ++i) q.roh();
    std::string text;
    weltdatei::kopfSchreiben({std::nullopt, std::nullopt, std::nullopt, q.stand()}, text);
    if (stelle >= 0) text[static_cast<std::size_t>(stelle)] = statt;
    return QByteArray::fromStdString(text);
}

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// What a save is given to write: a link, a chain of links or a dangling link
// to a file, a file of its own mode, a pipe.
enum class Ablage { Link, Kette, Haengend, Modus, Rohr };

} // namespace

class WeltdateiFensterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;
    QTemporaryDir ordner;
    std::vector<Dateiaktionen::Wahl> gefragt;

    TfrmMain& frm() { return *fenster; }
    QString pfad(const char* name) const { return ordner.filePath(QString::fromUtf8(name)); }

    // A window as the program makes it from its command line, stopped, with
    // its file dialog answering `antwort`.
    void starte(const Anfang& anfang, const QString& antwort = QString()) {
        fenster = std::make_unique<TfrmMain>(nullptr, anfang);
        frm().tmrAnimation->setEnabled(false);
        frm().dateien().dateiWaehlen = [this, antwort](Dateiaktionen::Wahl wahl) {
            gefragt.push_back(wahl);
            return antwort;
        };
        frm().show();
        frm().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }
    void antwort(const QString& pfad) {
        frm().dateien().dateiWaehlen = [this, pfad](Dateiaktionen::Wahl wahl) {
            gefragt.push_back(wahl);
            return pfad;
        };
    }
    // The message box the window shows, closed; its text.
    QString meldungSchliessen() {
        auto* kasten = frm().findChild<QMessageBox*>();
        if (kasten == nullptr || !kasten->isVisible()) return QString();
        QString text = kasten->text();
        kasten->close();
        QCoreApplication::processEvents();
        return text;
    }

private slots:
    void init() { gefragt.clear(); }
    void cleanup() {
        fenster.reset();
        for (const QString& name : QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(ordner.filePath(name));
    }

    void startsWithTheLoadedWorld() {
        const RAUM welt = handWelt();
        starte({7, welt});
        QCOMPARE(A, welt);
        QVERIFY(zeigt(frm(), welt));
        QCOMPARE(frm().saat(), 7u);
    }

    // With a seed, the window's world at start and after every press of
    // "Nächster Zeittakt" is the runner's dump of that seed, from a random
    // population and from a loaded world.
    void aSeedGivesTheRunnersRun_data() {
        QTest::addColumn<quint64>("saat");
        QTest::addColumn<bool>("geladen");
        QTest::newRow("random population") << quint64{42} << false;
        QTest::newRow("another seed") << quint64{20261217} << false;
        QTest::newRow("loaded world") << quint64{9} << true;
    }
    void aSeedGivesTheRunnersRun() {
        QFETCH(quint64, saat);
        QFETCH(bool, geladen);
        constexpr int DRUECKE = 12;
        std::vector<std::string> args{"--seed",        std::to_string(saat),
                                      "--generations", std::to_string(DRUECKE),
                                      "--stats",       "/dev/null"};
        Anfang anfang{saat, std::nullopt};
        if (geladen) {
            schreibe(pfad("start.txt"), QByteArray::fromStdString(weltText(handWelt())));
            args.insert(args.end(), {"--load", pfad("start.txt").toStdString()});
            anfang.welt = handWelt();
        }
        const std::vector<RAUM> lauf = laufDesRunners(args, pfad("lauf.dump"));
        QCOMPARE(lauf.size(), std::size_t{DRUECKE + 1});
        starte(anfang);
        QCOMPARE(A, lauf[0]);
        QVERIFY(zeigt(frm(), lauf[0]));
        for (int k = 1; k <= DRUECKE; ++k) {
            QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            QVERIFY2(A == lauf[static_cast<std::size_t>(k)], qPrintable(QString::number(k)));
        }
        QVERIFY(zeigt(frm(), lauf.back()));
        QCOMPARE(frm().generation(), std::uint64_t{DRUECKE});
    }

    // "Zufall" draws from the same source: the same presses give the same worlds.
    void theSamePressesGiveTheSameWorlds() {
        std::vector<RAUM> welten[2];
        for (auto& w : welten) {
            starte({5, std::nullopt});
            for (QWidget* knopf :
                 std::vector<QWidget*>{frm().btnNext, frm().btnZufall, frm().btnNext, frm().btnNext,
                                       frm().btnZufall, frm().btnNext}) {
                QTest::mouseClick(knopf, Qt::LeftButton);
                w.push_back(A);
            }
            fenster.reset();
        }
        QVERIFY(welten[0] == welten[1]);
        QVERIFY(!(welten[0][1] == welten[0][4]));
    }

    // Ctrl+S keeps the world the grids show, under a comment naming seed and
    // generation, in a file the runner loads as it stands; Ctrl+O opens it
    // again, at once on both grids, and keeping it again gives the same bytes.
    void saveThenOpenGivesTheSameFileAndWorld() {
        starte({31, std::nullopt}, pfad("welt.txt"));
        for (int i = 0; i < 6; ++i) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        const RAUM gezeigt = A;
        QTest::keyClick(&frm(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(gefragt, std::vector<Dateiaktionen::Wahl>{Dateiaktionen::Wahl::WeltSpeichern});
        const QByteArray datei = lies(pfad("welt.txt"));
        QVERIFY(datei.startsWith("# Dazodizi, seed 31, generation 6\n"));
        const auto geladen = weltdateien::geladen(pfad("welt.txt").toStdString());
        QVERIFY(geladen);
        QCOMPARE(*geladen, gezeigt);
        QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("welt.txt")});

        frm().tmrAnimation->setEnabled(true);
        for (int i = 0; i < 3; ++i) frm().Auswerten();
        QTest::keyClick(&frm(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(gefragt.back(), Dateiaktionen::Wahl::WeltOeffnen);
        QCOMPARE(A, gezeigt);
        QVERIFY(zeigt(frm(), gezeigt));
        QVERIFY(frm().tmrAnimation->enabled()); // the timer runs on as it did
        frm().tmrAnimation->setEnabled(false);
        antwort(pfad("wieder.txt"));
        frm().dateien().actWeltSpeichern->trigger();
        QCOMPARE(frm().generation(), std::uint64_t{6}); // the generation the file names
        QCOMPARE(lies(pfad("wieder.txt")), datei);
        QVERIFY(!QFile::exists(pfad("abgebrochen.txt")));
        antwort(QString()); // a dialog cancelled does nothing
        frm().dateien().actWeltOeffnen->trigger();
        QCOMPARE(A, gezeigt);
        QCOMPARE(meldungSchliessen(), QString());
    }

    // The Verlauf's "Saat" as it shows it now.
    QString saatZeile() {
        Verlaufsfenster& v = frm().verlaufsfenster();
        v.zeigen();
        return v.tafel->zeilen().at(1).wert;
    }

    // A world the runner kept with its random state, opened with Ctrl+O or
    // given to --load, shows its generation and goes on draw for draw as
    // the run without a break; Ctrl+S keeps it as the runner would. Undone,
    // the opening gives back the other run, its seed and its draws.
    void aKeptWorldGoesOnAsTheRunWithoutABreak_data() {
        QTest::addColumn<bool>("beimStart");
        QTest::newRow("opened with Ctrl+O") << false;
        QTest::newRow("started with --load") << true;
    }
    void aKeptWorldGoesOnAsTheRunWithoutABreak() {
        QFETCH(bool, beimStart);
        constexpr std::uint64_t BIS = 40, DANN = 15;
        const std::vector<RAUM> ganz =
            laufDesRunners({"--seed", "7", "--generations", std::to_string(BIS + DANN), "--save",
                            pfad("ganz.txt").toStdString()},
                           pfad("ganz.dump"));
        QCOMPARE(ganz.size(), std::size_t{BIS + DANN + 1});
        QVERIFY(!laufDesRunners({"--seed", "7", "--generations", std::to_string(BIS), "--save",
                                 pfad("halb.txt").toStdString()},
                                pfad("halb.dump"))
                     .empty());
        std::vector<RAUM> vorher;
        if (beimStart) {
            const auto gelesen = weltdatei::laden(pfad("halb.txt").toStdString());
            const auto& inhalt = std::get<weltdatei::Inhalt>(gelesen);
            starte({.saat = std::nullopt, .welt = inhalt.welt, .kopf = inhalt.kopf},
                   pfad("weiter.txt"));
        } else {
            starte({3, std::nullopt}, pfad("halb.txt"));
            vorher.push_back(A);
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(frm().btnNext, Qt::LeftButton);
                vorher.push_back(A);
            }
            QTest::keyClick(&frm(), Qt::Key_O, Qt::ControlModifier);
            antwort(pfad("weiter.txt"));
        }
        QCOMPARE(frm().generation(), BIS);
        QVERIFY(A == ganz[BIS]);
        QCOMPARE(saatZeile(), QStringLiteral("7"));
        for (std::uint64_t k = 1; k <= DANN; ++k) {
            QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            QVERIFY2(A == ganz[BIS + k], qPrintable(QString::number(k)));
        }
        QCOMPARE(frm().generation(), BIS + DANN);
        QTest::keyClick(&frm(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(lies(pfad("weiter.txt")), lies(pfad("ganz.txt")));
        if (beimStart) return;
        for (std::uint64_t k = 0; k <= DANN; ++k) frm().geschichte().rueckgaengig();
        QCOMPARE(frm().generation(), std::uint64_t{2});
        QVERIFY(A == vorher[2]);
        QCOMPARE(saatZeile(), QStringLiteral("3"));
        frm().geschichte().rueckgaengig();
        QVERIFY(A == vorher[1]);
        QTest::mouseClick(frm().btnNext, Qt::LeftButton); // seed 3's draws, as before
        QVERIFY(A == vorher[2]);
    }

    // The first line of Ctrl+S and the Verlauf's "Saat" name the seed only
    // while that seed's run gives the world (from the world --load started
    // with, too); after "Zufall" or an opened file they say what it is, and
    // a step back gives the seed again.
    void theSeedIsNamedOnlyWhereItsRunGivesTheWorld_data() {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QByteArray>("ersteZeile");
        QTest::addColumn<QString>("saat");
        QTest::newRow("ticks") << "" << QByteArray("# Dazodizi, seed 5, generation 2")
                               << QStringLiteral("5");
        QTest::newRow("started from a file")
            << "--load" << QByteArray("# Dazodizi, generation 2, from a file")
            << QStringLiteral("5");
        QTest::newRow("Zufall") << "Zufall"
                                << QByteArray("# Dazodizi, generation 0, after \"Zufall\"")
                                << QStringLiteral("nach „Zufall“");
        QTest::newRow("a file opened")
            << "Ctrl+O" << QByteArray("# Dazodizi, generation 0, from a file")
            << QStringLiteral("aus einer Datei");
    }
    void theSeedIsNamedOnlyWhereItsRunGivesTheWorld() {
        QFETCH(QString, was);
        QFETCH(QByteArray, ersteZeile);
        QFETCH(QString, saat);
        schreibe(pfad("hand.txt"), QByteArray::fromStdString(weltText(handWelt())));
        starte({5, was == QLatin1String("--load") ? std::optional(handWelt()) : std::nullopt},
               pfad("hand.txt"));
        for (int i = 0; i < 2; ++i) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        if (was == QLatin1String("Zufall")) QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
        if (was == QLatin1String("Ctrl+O")) QTest::keyClick(&frm(), Qt::Key_O, Qt::ControlModifier);
        const auto ersteZeileJetzt = [this] { return frm().dateien().weltText().split('\n')[0]; };
        QCOMPARE(ersteZeileJetzt(), ersteZeile);
        QVERIFY(frm().dateien().weltText().split('\n')[1].startsWith("# random state: v1 "));
        QCOMPARE(saatZeile(), saat);
        if (was != QLatin1String("Zufall") && was != QLatin1String("Ctrl+O")) return;
        frm().geschichte().rueckgaengig();
        QCOMPARE(ersteZeileJetzt(), QByteArray("# Dazodizi, seed 5, generation 2"));
        QCOMPARE(saatZeile(), QStringLiteral("5"));
    }

    // Every error a world file or a save can give, in the window's German
    // words made from its parts; %1 is the test's folder. The runner's
    // English stays as the reader gives it (its own tests hold it).
    void everyFileErrorHasItsGermanWords_data() {
        QTest::addColumn<QString>("art"); // lesen: the text as "welt.txt"; laden, ablegen: a path
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("erwartet");
        QByteArray reihe;
        for (int x = 1; x <= SPALTEN; ++x) reihe += x < SPALTEN ? "0:0:0:0:0 " : "0:0:0:0:0\n";
        const QByteArray gut = reihe.repeated(ZEILEN);
        const auto erste = [&gut](const QByteArray& zelle) {
            return zelle + gut.mid(gut.indexOf(' '));
        };
        const auto zeile = [](const char* text) { return QString::fromUtf8(text); };
        QTest::newRow("not text")
            << "lesen" << QByteArray("0:0:0\0:0:0\n", 11)
            << zeile("welt.txt, Zeile 1: keine Weltdatei: Byte 0x00 an Zeichen 6 (eine Weltdatei "
                     "ist reiner Text)");
        QTest::newRow("a 25th row")
            << "lesen" << gut + reihe
            << zeile("welt.txt, Zeile 25: eine 25. Reihe; eine Welt hat genau 24 Reihen zu 80 "
                     "Zellen");
        QTest::newRow("an 81st cell")
            << "lesen" << erste("0:0:0:0:0 0:0:0:0:0")
            << zeile(
                   "welt.txt, Zeile 1, Spalte 81: eine 81. Zelle; eine Reihe hat genau 80 Zellen");
        QTest::newRow("a short row")
            << "lesen" << gut.mid(gut.indexOf(' ') + 1)
            << zeile("welt.txt, Zeile 1: Reihe 1 hat 79 Zellen; eine Reihe hat genau 80");
        QTest::newRow("a short file")
            << "lesen" << reihe.repeated(20)
            << zeile("welt.txt, Zeile 20: die Datei endet nach 20 Reihen; eine Welt hat genau 24");
        QTest::newRow("an empty file")
            << "lesen" << QByteArray()
            << zeile("welt.txt: die Datei endet nach 0 Reihen; eine Welt hat genau 24");
        QTest::newRow("a colon missing")
            << "lesen" << erste("0:0:0:0")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „0:0:0:0“: erwartet wird "
                     "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT");
        QTest::newRow("no number")
            << "lesen" << erste("0:a:0:0:0")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „0:a:0:0:0“: erwartet wird "
                     "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, fünf Dezimalzahlen");
        QTest::newRow("four digits")
            << "lesen" << erste("0:1000:0:0:0")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „0:1000:0:0:0“: eine Zahl hat mehr als "
                     "drei Ziffern");
        QTest::newRow("a field out of range")
            << "lesen" << erste("3:0:0:0:0")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „3:0:0:0:0“: STATUS 3 liegt außerhalb "
                     "von 0 bis 2");
        QTest::newRow("a living cell's field out of range")
            << "lesen" << erste("2:0:1:12:3")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „2:0:1:12:3“: KULTUR 12 liegt außerhalb "
                     "von 1 bis 9 für eine lebende Zelle");
        QTest::newRow("an empty cell with a culture")
            << "lesen" << erste("0:0:0:4:0")
            << zeile("welt.txt, Zeile 1, Spalte 1: Zelle „0:0:0:4:0“: eine leere Zelle (STATUS 0) "
                     "hat GESCHLECHT, KULTUR und MACHT 0");
        QTest::newRow("a random state altered")
            << "lesen" << zustandszeile(0, 40, '+') + gut
            << zeile("welt.txt, Zeile 1: die Zeile des Zufallszustands ist abgeschnitten oder "
                     "verändert");
        QTest::newRow("a random state of another form")
            << "lesen" << zustandszeile(0, 17, '2') + gut
            << zeile("welt.txt, Zeile 1: ein Zufallszustand der Form „v2“, die diese Version "
                     "nicht liest");
        QTest::newRow("two random states")
            << "lesen" << zustandszeile() + zustandszeile(5) + gut
            << zeile("welt.txt, Zeile 2: eine zweite Zeile mit einem Zufallszustand");
        QTest::newRow("a missing file")
            << "laden" << QByteArray("fehlt.txt")
            << zeile("%1/fehlt.txt lässt sich nicht lesen: Datei oder Ordner gibt es nicht");
        QTest::newRow("a folder to read")
            << "laden" << QByteArray("")
            << zeile("%1 lässt sich nicht lesen: ein Ordner, keine Weltdatei");
        QTest::newRow("a file too large")
            << "laden" << QByteArray("gross.txt")
            << zeile("%1/gross.txt lässt sich nicht lesen: größer als 16 MiB, keine Weltdatei");
        QTest::newRow("a save into a file")
            << "ablegen" << QByteArray("datei/welt.txt")
            << zeile("%1/datei/welt.txt lässt sich nicht schreiben: ein Teil des Pfades ist kein "
                     "Ordner");
        QTest::newRow("a save onto a folder")
            << "ablegen" << QByteArray("") << zeile("%1 lässt sich nicht schreiben: ein Ordner");
    }
    void everyFileErrorHasItsGermanWords() {
        QFETCH(QString, art);
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, erwartet);
        const QTemporaryDir dir;
        const QString name = dir.filePath(QString::fromUtf8(inhalt));
        QString gesagt;
        if (art == QLatin1String("lesen")) {
            const auto g = weltdatei::lesen(inhalt.toStdString(), "welt.txt");
            QVERIFY(std::holds_alternative<aufruf::Fehler>(g));
            gesagt = meldung(std::get<aufruf::Fehler>(g));
        } else if (art == QLatin1String("laden")) {
            if (inhalt == "gross.txt") schreibe(name, QByteArray(16 * 1024 * 1024 + 1, '#'));
            const auto g = weltdatei::laden(name.toStdString());
            QVERIFY(std::holds_alternative<aufruf::Fehler>(g));
            gesagt = meldung(std::get<aufruf::Fehler>(g));
        } else {
            schreibe(dir.filePath(QStringLiteral("datei")), "kein Ordner\n");
            gesagt = ablegen(name, "x").value_or(QString());
        }
        QCOMPARE(gesagt, erwartet.replace(QStringLiteral("%1"), dir.path()));
    }

    // A file that is no world: the box says in German what is wrong with
    // it, and the world stays as it was.
    void aBadFileShowsWhatIsWrongAndKeepsTheWorld_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("inhalt");
        const QByteArray gut = QByteArray::fromStdString(weltText(handWelt()));
        QByteArray bereich = gut;
        bereich.replace(0, bereich.indexOf(' '), "2:0:1:12:3");
        QTest::newRow("missing") << "fehlt.txt" << QByteArray();
        QTest::newRow("directory") << "ordner" << QByteArray();
        QTest::newRow("empty") << "leer.txt" << QByteArray("");
        QTest::newRow("binary") << "binaer.txt" << QByteArray("0:0:0\0:0:0\n", 11);
        QTest::newRow("cut short") << "kurz.txt" << gut.left(gut.size() / 2);
        QTest::newRow("field out of range") << "bereich.txt" << bereich;
        QTest::newRow("random state cut off")
            << "zustand.txt" << zustandszeile().left(2000) + "\n" + gut;
    }
    void aBadFileShowsWhatIsWrongAndKeepsTheWorld() {
        QFETCH(QString, name);
        QFETCH(QByteArray, inhalt);
        const QString datei = ordner.filePath(name);
        if (name == QLatin1String("ordner"))
            QVERIFY(QDir(ordner.path()).mkpath(name));
        else if (name != QLatin1String("fehlt.txt"))
            schreibe(datei, inhalt);
        starte({3, std::nullopt}, datei);
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        const RAUM vorher = A;
        QTest::keyClick(&frm(), Qt::Key_O, Qt::ControlModifier);
        const auto gelesen = weltdatei::laden(datei.toStdString());
        QVERIFY(std::holds_alternative<aufruf::Fehler>(gelesen));
        QCOMPARE(meldungSchliessen(), meldung(std::get<aufruf::Fehler>(gelesen)));
        QCOMPARE(A, vorher);
        QVERIFY(zeigt(frm(), vorher));
        QCOMPARE(frm().generation(), std::uint64_t{1});
        QDir(ordner.path()).rmdir(name);
    }

    // Where no file can be made, the box says so and nothing is left behind.
    void aSaveThatCannotBeWrittenLeavesNothing() {
        schreibe(pfad("datei"), "kein Ordner\n");
        starte({3, std::nullopt}, pfad("datei") + QStringLiteral("/welt.txt"));
        const RAUM vorher = A;
        frm().dateien().actWeltSpeichern->trigger();
        QVERIFY(meldungSchliessen().startsWith(pfad("datei") +
                                               QStringLiteral("/welt.txt lässt sich nicht "
                                                              "schreiben: ")));
        antwort(pfad("datei") + QStringLiteral("/bild.png"));
        frm().dateien().actBildSpeichern->trigger();
        QVERIFY(meldungSchliessen().startsWith(pfad("datei") +
                                               QStringLiteral("/bild.png lässt sich nicht "
                                                              "schreiben: ")));
        QCOMPARE(
            QDir(ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("datei")});
        QCOMPARE(A, vorher);
    }

    // A save goes by the runner's file rule: a link is followed to the file it
    // names, which is replaced while the link stays; a dangling one makes
    // that file; a replaced file keeps its mode; a pipe, as any device, is
    // written as it is, with nothing made beside it. (A pipe of our own, not
    // /dev/null: a save that renames over its target would replace that for
    // every program on the machine.)
    void aSaveKeepsLinksModesAndDevices_data() {
        QTest::addColumn<Ablage>("ziel");
        QTest::newRow("a link to a file") << Ablage::Link;
        QTest::newRow("a chain of two links") << Ablage::Kette;
        QTest::newRow("a dangling link") << Ablage::Haengend;
        QTest::newRow("a file of mode 0640") << Ablage::Modus;
        QTest::newRow("a pipe") << Ablage::Rohr;
    }
    void aSaveKeepsLinksModesAndDevices() {
        QFETCH(Ablage, ziel);
        const QTemporaryDir hier;
        const auto in = [&hier](const char* name) {
            return hier.filePath(QString::fromUtf8(name));
        };
        QString name = in("link.txt"), datei = in("welt.txt");
        QStringList bleibt{QStringLiteral("link.txt"), QStringLiteral("welt.txt")};
        if (ziel != Ablage::Haengend && ziel != Ablage::Rohr) schreibe(datei, "alt\n");
        int leser = -1; // the pipe's other end
        switch (ziel) {
        case Ablage::Link:
        case Ablage::Haengend:
            QVERIFY(QFile::link(QStringLiteral("welt.txt"), name));
            break;
        case Ablage::Kette:
            QVERIFY(QFile::link(QStringLiteral("welt.txt"), in("mitte.txt")));
            QVERIFY(QFile::link(in("mitte.txt"), name));
            bleibt.insert(1, QStringLiteral("mitte.txt"));
            break;
        case Ablage::Modus:
            QVERIFY(QFile::setPermissions(datei,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
            name = datei;
            bleibt = QStringList{QStringLiteral("welt.txt")};
            break;
        case Ablage::Rohr:
            name = in("rohr");
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
            // Open for reading first, so that the save's open does not wait.
            leser = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(leser >= 0);
            bleibt = QStringList{QStringLiteral("rohr")};
            break;
        }
        starte({5, std::nullopt});
        QCOMPARE(frm().dateien().weltSpeichern(name), std::nullopt);
        QCOMPARE(
            QDir(hier.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            bleibt);
        if (ziel == Ablage::Rohr) {
            QByteArray gelesen(1 << 16, '\0');
            const ssize_t n =
                ::read(leser, gelesen.data(), static_cast<std::size_t>(gelesen.size()));
            ::close(leser);
            gelesen.resize(n > 0 ? n : 0);
            QCOMPARE(gelesen, frm().dateien().weltText());
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
            return;
        }
        QCOMPARE(lies(datei), frm().dateien().weltText());
        if (name != datei) QVERIFY(QFileInfo(name).isSymLink());
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(datei).constData(), &info) == 0);
        if (ziel == Ablage::Modus) QCOMPARE(info.st_mode & 07777, mode_t{0640});
    }

    // Both grids' menu holds the three actions on worlds and pictures and the
    // Verlauf window's, and a right click opens it; the keys are the
    // platform's Save and Open.
    void theGridsMenuOffersTheThreeActions() {
        starte({3, std::nullopt});
        QCOMPARE(frm().dateien().actWeltSpeichern->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(frm().dateien().actWeltOeffnen->shortcut(), QKeySequence(QKeySequence::Open));
        for (QWidget* gitter :
             {static_cast<QWidget*>(frm().Spielfeld), static_cast<QWidget*>(frm().Kulturmonitor)}) {
            QCOMPARE(gitter->contextMenuPolicy(), Qt::ActionsContextMenu);
            QStringList texte;
            for (QAction* a : gitter->actions()) texte << a->text();
            QCOMPARE(texte,
                     (QStringList{QStringLiteral("Welt speichern…"), QStringLiteral("Welt öffnen…"),
                                  QStringLiteral("Bild speichern…"), QStringLiteral("Verlauf…"),
                                  QStringLiteral("Zeichnen"), QStringLiteral("Rückgängig"),
                                  QStringLiteral("Wiederholen")}));
            const QRect vorher = frm().geometry();
            // The menu runs its own loop; it is looked at and closed from there.
            QStringList gezeigt;
            QTimer::singleShot(0, this, [&gezeigt] {
                if (auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* a : menue->actions()) gezeigt << a->text();
                    menue->close();
                }
            });
            QContextMenuEvent klick(QContextMenuEvent::Mouse, QPoint(40, 40),
                                    gitter->mapToGlobal(QPoint(40, 40)));
            QCoreApplication::sendEvent(gitter, &klick);
            QCOMPARE(gezeigt, texte);
            QCOMPARE(frm().geometry(), vorher);
        }
    }

    // Ctrl+S keeps the world shown when the key was pressed, though the
    // timer goes on while the dialog is open.
    void ctrlSKeepsTheWorldShownWhenTheKeyWasPressed() {
        starte({8, std::nullopt}, pfad("welt.txt"));
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        const RAUM gezeigt = A;
        const std::uint64_t generation = frm().generation();
        frm().tmrAnimation->setInterval(1);
        frm().tmrAnimation->setEnabled(true);
        frm().dateien().dateiWaehlen = [this](Dateiaktionen::Wahl) -> QString {
            const std::uint64_t vorher = frm().generation();
            // The ticks go on while the dialog is open.
            if (!QTest::qWaitFor([&] { return frm().generation() > vorher + 2; })) return {};
            return pfad("welt.txt");
        };
        QTest::keyClick(&frm(), Qt::Key_S, Qt::ControlModifier);
        frm().tmrAnimation->setEnabled(false);
        QVERIFY(frm().generation() > generation + 2);
        const QByteArray datei = lies(pfad("welt.txt"));
        QVERIFY(datei.startsWith(QByteArray("# Dazodizi, seed 8, generation ") +
                                 QByteArray::number(generation) + "\n"));
        const auto geladen = weltdateien::geladen(pfad("welt.txt").toStdString());
        QVERIFY(geladen);
        QCOMPARE(*geladen, gezeigt);
    }

    // A dump of the runner's opened in the window: the generation its first
    // line names becomes the window's count, and the next press goes on from
    // there.
    void openingARunnersDumpTakesItsGeneration() {
        const std::vector<RAUM> lauf = laufDesRunners(
            {"--seed", "14", "--generations", "5", "--stats", "/dev/null"}, pfad("lauf.dump"));
        QCOMPARE(lauf.size(), std::size_t{6});
        const std::string dump = lies(pfad("lauf.dump")).toStdString();
        const std::size_t letzte = dump.rfind("# generation 5\n");
        QVERIFY(letzte != std::string::npos);
        schreibe(pfad("fuenf.txt"), QByteArray::fromStdString(dump.substr(letzte)));
        starte({3, std::nullopt}, pfad("fuenf.txt"));
        QTest::keyClick(&frm(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(A, lauf[5]);
        QCOMPARE(frm().generation(), std::uint64_t{5});
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        QCOMPARE(frm().generation(), std::uint64_t{6});
    }

    // Qt's own file dialog speaks the window's language, whatever the
    // machine's locale.
    void theFileDialogSpeaksGerman() {
        QVERIFY(qtAufDeutsch());
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QStringList texte;
        for (const auto* l : dialog.findChildren<QLabel*>()) texte << l->text().remove('&');
        for (const auto* k : dialog.findChildren<QPushButton*>()) texte << k->text().remove('&');
        for (const char* deutsch : {"Suchen in:", "Dateiname:", "Abbrechen"})
            QVERIFY2(texte.contains(QString::fromUtf8(deutsch)), qPrintable(texte.join('|')));
        for (const char* englisch : {"Look in:", "File name:", "Cancel"})
            QVERIFY2(!texte.contains(QString::fromUtf8(englisch)), qPrintable(texte.join('|')));
    }

    // "Bild speichern…" keeps both grids as the window shows them.
    void thePictureIsBothGridsAsShown() {
        starte({12, std::nullopt}, pfad("bild.png"));
        QTest::mouseClick(frm().btnNext, Qt::LeftButton);
        frm().dateien().actBildSpeichern->trigger();
        QCOMPARE(gefragt, std::vector<Dateiaktionen::Wahl>{Dateiaktionen::Wahl::BildSpeichern});
        QImage bild;
        QVERIFY(bild.load(pfad("bild.png"), "PNG"));
        bild = bild.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(bild.size(), QSize(808, 504));
        QCOMPARE(bild.copy(0, 0, 808, 248), bildschirm(*frm().Spielfeld));
        QCOMPARE(bild.copy(0, 256, 808, 248), bildschirm(*frm().Kulturmonitor));
    }
};

QTEST_MAIN(WeltdateiFensterTest)
#include "weltdatei_fenster_test.moc"

// The rules' values in the window: --param is read as the runner reads it and
// the window then runs the runner's run; a change in the Verlauf window acts
// from the next generation and is a step undone and done again exactly;
// Ctrl+S keeps the values in the parameters line and Ctrl+O takes them.
// The keys themselves are weltdatei_fenster_test's; here their actions.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "dateien/weltdatei.h"
#include "dezezorizari/parameter.h"
#include "sim/simulation.h"
#include "tests/gemeinsam/weltdateien.h"
#include "tests/window/runnerlauf.h"
#include "treiber/treiber.h"
#include "umain/parameterwahl.h"
#include "umain/umain.h"

using namespace dezezorizari;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using Texte = std::vector<std::string>;

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the runner says on standard error and its status for `args`.
std::pair<int, std::string> runner(Texte args) {
    std::FILE* fehler = std::tmpfile();
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.aus = leer;
    u.fehler = fehler;
    args.push_back("--quiet");
    const int status = sim::laufen(args, u);
    std::string text;
    std::rewind(fehler);
    for (int c; (c = std::fgetc(fehler)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(fehler);
    std::fclose(leer);
    return {status, text};
}

Texte mitParametern(Texte args, const Texte& parameter) {
    for (const std::string& p : parameter) args.insert(args.end(), {"--param", p});
    return args;
}

// The defaults with one value set from its text.
Parameter mit(ParameterName wer, const std::string& text, Parameter p = {}) {
    if (!wertSetzen(p, wer, text)) qFatal("no value: %s", text.c_str());
    return p;
}

Regeln gelesen(const Texte& parameter) {
    auto r = regelnLesen(parameter);
    if (auto* f = std::get_if<aufruf::Fehler>(&r)) qFatal("refused: %s", f->text.c_str());
    return std::get<Regeln>(r);
}

// The value a control of the Verlauf window shows, as the parameter's text.
std::string zeigt(const Parameterwahl& wahl, ParameterName wer) {
    QWidget* f = wahl.feld(wer);
    if (auto* zahl = qobject_cast<QSpinBox*>(f)) return std::to_string(zahl->value());
    if (auto* zeile = qobject_cast<QLineEdit*>(f)) return zeile->text().toStdString();
    return qobject_cast<QCheckBox*>(f)->isChecked() ? "on" : "off";
}
bool zeigtAlle(const Parameterwahl& wahl, const Parameter& p) {
    for (const ParameterArt& a : PARAMETER)
        if (zeigt(wahl, a.wer) != wertText(p, a.wer)) return false;
    return true;
}

// Enters `text` into a parameter's control as a user does: typed and
// confirmed with Return, or the box clicked.
void eingeben(Parameterwahl& wahl, ParameterName wer, const QString& text) {
    QWidget* f = wahl.feld(wer);
    if (auto* schalter = qobject_cast<QCheckBox*>(f)) {
        if (schalter->isChecked() != (text == QLatin1String("on"))) schalter->click();
        return;
    }
    if (auto* zahl = qobject_cast<QSpinBox*>(f))
        zahl->selectAll();
    else
        qobject_cast<QLineEdit*>(f)->selectAll();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
}

} // namespace

class ParameterFensterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;
    QTemporaryDir ordner;

    TfrmMain& frm() { return *fenster; }
    QString pfad(const char* name) const { return ordner.filePath(QString::fromUtf8(name)); }
    Parameterwahl& wahl() { return *frm().parameterwahl(); }

    // A window as the program makes it from its command line, stopped, its
    // Verlauf window open, its file dialog answering `antwort`.
    void starte(const Anfang& anfang, const QString& antwort = QString()) {
        fenster = std::make_unique<TfrmMain>(nullptr, anfang);
        frm().tmrAnimation->setEnabled(false);
        frm().dateien().dateiWaehlen = [antwort](Dateiaktionen::Wahl) { return antwort; };
        frm().show();
        frm().actVerlauf->trigger();
        QVERIFY(frm().parameterwahl() != nullptr);
    }
    void weiter() { QTest::mouseClick(frm().btnNext, Qt::LeftButton); }

private slots:
    void cleanup() { fenster.reset(); }

    // Started with --param, from a random population or a loaded world (one
    // whose file names its values too), the world at start and after every
    // press is the runner's with the same --param and seed, and the data
    // saved are its --stats bytes, parameter columns and all.
    void paramGivesTheRunnersRun_data() {
        QTest::addColumn<Texte>("parameter");
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("zeile"); // the loaded file's parameters line
        QTest::newRow("max-age") << Texte{"max-age=3"} << false << QString();
        QTest::newRow("male-draw and foreign-males")
            << Texte{"male-draw=40", "foreign-males=off"} << false << QString();
        QTest::newRow("start and cultures")
            << Texte{"start=0:1:5", "cultures=2"} << false << QString();
        QTest::newRow("the defaults named")
            << Texte{"max-age=9", "start=1:1:1"} << false << QString();
        QTest::newRow("a loaded world")
            << Texte{"max-age=4", "foreign-males=off"} << true << QString();
        QTest::newRow("a loaded world naming its values")
            << Texte{"cultures=4"} << true
            << "max-age=6 male-draw=30 start=1:1:1 cultures=9 foreign-males=off";
    }
    void paramGivesTheRunnersRun() {
        QFETCH(Texte, parameter);
        QFETCH(bool, geladen);
        QFETCH(QString, zeile);
        constexpr int DRUECKE = 12;
        constexpr std::uint64_t SAAT = 77;
        const QString statistik = pfad("lauf.csv");
        Texte args{"--seed",  std::to_string(SAAT),   "--generations", std::to_string(DRUECKE),
                   "--stats", statistik.toStdString()};
        Anfang anfang{.saat = SAAT, .welt = std::nullopt, .regeln = gelesen(parameter)};
        if (geladen) {
            RAUM welt{};
            Mt19937Quelle q(3);
            ZUFALL(welt, q);
            const std::optional<Parameter> benannt =
                zeile.isEmpty() ? std::nullopt : ausZeile(zeile.toStdString());
            std::string text;
            weltdatei::kopfSchreiben({.saat = std::nullopt, .generation = 0, .parameter = benannt},
                                     text);
            weltdatei::schreiben(welt, text);
            const std::string datei = pfad("start.txt").toStdString();
            weltdateien::schreibe(datei, text);
            args.insert(args.end(), {"--load", datei});
            anfang.welt = welt;
            const auto r = regelnLesen(parameter, benannt, datei);
            QVERIFY(std::holds_alternative<Regeln>(r));
            anfang.regeln = std::get<Regeln>(r);
        }
        const std::vector<RAUM> lauf =
            laufDesRunners(mitParametern(args, parameter), pfad("lauf.dump"));
        QCOMPARE(lauf.size(), std::size_t{DRUECKE + 1});
        starte(anfang);
        QVERIFY(zeigtAlle(wahl(), frm().regeln().parameter));
        QCOMPARE(A, lauf[0]);
        for (int k = 1; k <= DRUECKE; ++k) {
            weiter();
            QVERIFY2(A == lauf[static_cast<std::size_t>(k)], qPrintable(QString::number(k)));
        }
        QFile csv(statistik);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(frm().aufzeichnung().mitschrift.csv(), csv.readAll());
    }

    // The data name the values each generation was computed by, from the
    // first change on: a change undone before the next generation leaves no
    // trace, and a step back over the generations after a change takes its
    // values back out of the rows.
    void theDataNameTheValuesOfEachGeneration() {
        starte({23, std::nullopt});
        const auto daten = [this] { return frm().aufzeichnung().mitschrift.csv(); };
        const auto zeilen = [&] { return daten().split('\n'); };
        for (int i = 0; i < 2; ++i) weiter();
        QVERIFY(daten().startsWith("generation,"));
        eingeben(wahl(), ParameterName::MaxAlter, "5");
        frm().geschichte().actRueckgaengig->trigger();
        weiter();
        QVERIFY(daten().startsWith("generation,")); // the defaults, unnamed, throughout
        QCOMPARE(zeilen().size(), 6);               // the header, 0 to 3, and the empty end

        eingeben(wahl(), ParameterName::MaxAlter, "5");
        weiter();
        weiter();
        QList<QByteArray> z = zeilen();
        QVERIFY(z[0].startsWith("max-age,male-draw,start,cultures,foreign-males,generation,"));
        for (int g = 0; g <= 5; ++g)
            QVERIFY2(z[g + 1].startsWith((g <= 3 ? "9,15,1:1:1,9,on," : "5,15,1:1:1,9,on,") +
                                         QByteArray::number(g) + ","),
                     z[g + 1].constData());
        for (int i = 0; i < 2; ++i) frm().geschichte().actRueckgaengig->trigger();
        QCOMPARE(frm().generation(), 3U);
        QCOMPARE(int(frm().regeln().parameter.maxAlter), 5); // the change is a step of its own
        eingeben(wahl(), ParameterName::MaxAlter, "7");
        weiter();
        z = zeilen();
        QCOMPARE(z.size(), 7);
        QVERIFY2(z[4].startsWith("9,15,1:1:1,9,on,3,"), z[4].constData());
        QVERIFY2(z[5].startsWith("7,15,1:1:1,9,on,4,"), z[5].constData());
    }

    // A value entered in the Verlauf window leaves the world shown as it is
    // and rules every generation after it ("Zufall" for start and cultures);
    // it is one step: undone, the values, the world, the generation and the
    // draws are those of before, done again the new values once more.
    void aChangeActsFromTheNextGenerationAndUndoesExactly_data() {
        QTest::addColumn<int>("wer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zufall"); // it acts on "Zufall"
        QTest::newRow("max-age") << int(ParameterName::MaxAlter) << "3" << false;
        QTest::newRow("male-draw") << int(ParameterName::MaennchenZug) << "60" << false;
        QTest::newRow("foreign-males") << int(ParameterName::FremdeMaennchen) << "off" << false;
        QTest::newRow("start") << int(ParameterName::Start) << "0:0:1" << true;
        QTest::newRow("cultures") << int(ParameterName::Kulturen) << "1" << true;
    }
    void aChangeActsFromTheNextGenerationAndUndoesExactly() {
        QFETCH(int, wer);
        QFETCH(QString, text);
        QFETCH(bool, zufall);
        const auto name = static_cast<ParameterName>(wer);
        const Parameter neu = mit(name, text.toStdString());
        starte({23, std::nullopt});
        for (int i = 0; i < 5; ++i) weiter();
        const RAUM vorher = A;
        const auto quelle = dynamic_cast<const Mt19937Quelle&>(frm().zufallsquelle());
        const int schritte = frm().geschichte().schritte().count();

        // What follows by either values, computed here from the same state.
        const int FOLGE = zufall ? 1 : 6;
        const auto folge = [&](const Parameter& p) {
            std::vector<RAUM> welten;
            Mt19937Quelle q = quelle;
            RAUM von = vorher, nach{};
            for (int k = 0; k < FOLGE; ++k) {
                if (zufall) {
                    ZUFALL(von, q, p);
                } else {
                    treiber::generation(von, nach, q, nullptr, p);
                    von = nach;
                }
                welten.push_back(von);
            }
            return welten;
        };
        const std::vector<RAUM> mitNeuen = folge(neu), mitAlten = folge(Parameter{});
        QVERIFY(mitNeuen != mitAlten); // the value matters here

        eingeben(wahl(), name, text);
        QCOMPARE(frm().regeln().parameter, neu);
        QCOMPARE(frm().geschichte().schritte().count(), schritte + 1);
        QCOMPARE(A, vorher);
        QCOMPARE(frm().generation(), 5U);
        const auto gehen = [&](const std::vector<RAUM>& soll) {
            for (std::size_t k = 0; k < soll.size(); ++k) {
                QTest::mouseClick(zufall ? frm().btnZufall : frm().btnNext, Qt::LeftButton);
                QVERIFY2(A == soll[k], qPrintable(QString::number(k)));
            }
        };
        gehen(mitNeuen);

        QAction& zurueck = *frm().geschichte().actRueckgaengig;
        for (int k = 0; k < FOLGE; ++k) zurueck.trigger();
        QCOMPARE(frm().regeln().parameter, neu);
        zurueck.trigger();
        QCOMPARE(frm().regeln(), Regeln{});
        QVERIFY(zeigtAlle(wahl(), Parameter{}));
        QCOMPARE(A, vorher);
        QCOMPARE(frm().generation(), 5U);
        frm().geschichte().actWiederholen->trigger();
        QCOMPARE(frm().regeln().parameter, neu);
        QVERIFY(zeigtAlle(wahl(), neu));
        QCOMPARE(A, vorher);
        zurueck.trigger();
        gehen(mitAlten); // the draws of before, with the values of before
    }

    // A value the window's controls do not take is refused where it is
    // typed: nothing changes and no step is taken.
    void aTextThatIsNoValueChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("sum 0") << "0:0:0";
        QTest::newRow("sum over 255") << "200:50:6";
        QTest::newRow("two parts") << "1:1";
        QTest::newRow("no number") << "viele";
    }
    void aTextThatIsNoValueChangesNothing() {
        QFETCH(QString, text);
        starte({8, std::nullopt});
        eingeben(wahl(), ParameterName::Start, text);
        QCOMPARE(frm().regeln(), Regeln{});
        QCOMPARE(frm().geschichte().schritte().count(), 0);
        QVERIFY(zeigtAlle(wahl(), Parameter{}));
        QVERIFY(wahl().hinweis->text().contains(text));
    }

    // Ctrl+S names the values where they were named, in the line the runner
    // writes; Ctrl+O takes a file's line, and keeps the values running where
    // a file has none; undone, the values of before come back.
    void saveAndOpenKeepTheValues_data() {
        QTest::addColumn<Texte>("parameter");
        QTest::addColumn<QString>("geaendert"); // male-draw entered in the Verlauf window
        QTest::addColumn<QByteArray>("zeile");
        QTest::newRow("unnamed defaults") << Texte{} << QString() << QByteArray();
        QTest::newRow("the defaults named")
            << Texte{"cultures=9"} << QString()
            << QByteArray("max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=on");
        QTest::newRow("given")
            << Texte{"max-age=5", "start=2:1:1"} << QString()
            << QByteArray("max-age=5 male-draw=15 start=2:1:1 cultures=9 foreign-males=on");
        QTest::newRow("changed in the window")
            << Texte{} << "20"
            << QByteArray("max-age=9 male-draw=20 start=1:1:1 cultures=9 foreign-males=on");
    }
    void saveAndOpenKeepTheValues() {
        QFETCH(Texte, parameter);
        QFETCH(QString, geaendert);
        QFETCH(QByteArray, zeile);
        starte({.saat = 31, .welt = std::nullopt, .regeln = gelesen(parameter)}, pfad("welt.txt"));
        if (!geaendert.isEmpty()) eingeben(wahl(), ParameterName::MaennchenZug, geaendert);
        for (int i = 0; i < 3; ++i) weiter();
        const RAUM gezeigt = A;
        const Parameter gespeichert = frm().regeln().parameter;
        frm().dateien().actWeltSpeichern->trigger();
        const QByteArrayList zeilen = lies(pfad("welt.txt")).split('\n');
        QCOMPARE(zeilen[0], QByteArray("# Dazodizi, seed 31, generation 3"));
        QCOMPARE(zeilen[1].startsWith("# parameters: "), !zeile.isEmpty());
        if (!zeile.isEmpty()) QCOMPARE(zeilen[1], "# parameters: " + zeile);

        // Another window, running by other values, opens it.
        const Regeln andere = gelesen({"male-draw=11"});
        starte({.saat = 4, .welt = std::nullopt, .regeln = andere}, pfad("welt.txt"));
        frm().dateien().actWeltOeffnen->trigger();
        QCOMPARE(A, gezeigt);
        const Parameter soll = zeile.isEmpty() ? andere.parameter : gespeichert;
        QCOMPARE(frm().regeln().parameter, soll);
        QVERIFY(zeigtAlle(wahl(), soll));
        frm().geschichte().actRueckgaengig->trigger();
        QCOMPARE(frm().regeln(), andere);
        QVERIFY(zeigtAlle(wahl(), andere.parameter));
    }

    // --param read as the runner reads it, also against a loaded file's line:
    // what the runner refuses is refused in the runner's words with its
    // status, and what it takes gives the same values (start and cultures
    // act on "Zufall" alone: the file's where --param gives none).
    void paramIsReadAsTheRunnerReadsIt_data() {
        QTest::addColumn<Texte>("parameter");
        QTest::addColumn<bool>("mitDatei"); // a world file naming max-age=5 cultures=3
        QTest::addColumn<QString>("werte"); // the values taken; empty: refused
        QTest::newRow("unknown name") << Texte{"age=3"} << false << QString();
        QTest::newRow("out of range") << Texte{"max-age=0"} << false << QString();
        QTest::newRow("no number") << Texte{"male-draw=viele"} << false << QString();
        QTest::newRow("start of sum 0") << Texte{"start=0:0:0"} << false << QString();
        QTest::newRow("foreign-males yes") << Texte{"foreign-males=yes"} << false << QString();
        QTest::newRow("no =") << Texte{"max-age"} << false << QString();
        QTest::newRow("given twice") << Texte{"max-age=3", "max-age=4"} << false << QString();
        QTest::newRow("contradicts the file") << Texte{"max-age=6"} << true << QString();
        QTest::newRow("agrees with the file")
            << Texte{"max-age=5"} << true
            << "max-age=5 male-draw=15 start=1:1:1 cultures=3 foreign-males=on";
        QTest::newRow("cultures beside the file")
            << Texte{"cultures=2"} << true
            << "max-age=5 male-draw=15 start=1:1:1 cultures=2 foreign-males=on";
        QTest::newRow("the file alone")
            << Texte{} << true << "max-age=5 male-draw=15 start=1:1:1 cultures=3 foreign-males=on";
        QTest::newRow("several")
            << Texte{"foreign-males=off", "male-draw=10"} << false
            << "max-age=9 male-draw=10 start=1:1:1 cultures=9 foreign-males=off";
    }
    void paramIsReadAsTheRunnerReadsIt() {
        QFETCH(Texte, parameter);
        QFETCH(bool, mitDatei);
        QFETCH(QString, werte);
        const std::string datei = pfad("benannt.txt").toStdString();
        const std::optional<Parameter> dateiWerte =
            mitDatei ? ausZeile("max-age=5 male-draw=15 start=1:1:1 cultures=3 foreign-males=on")
                     : std::nullopt;
        Texte args{"--seed", "1", "--generations", "1", "--stats", "/dev/null"};
        if (mitDatei) {
            RAUM welt{};
            std::string text;
            weltdatei::kopfSchreiben(
                {.saat = std::nullopt, .generation = 0, .parameter = dateiWerte}, text);
            weltdatei::schreiben(welt, text);
            weltdateien::schreibe(datei, text);
            args.insert(args.end(), {"--load", datei});
        }
        const auto [status, meldung] = runner(mitParametern(args, parameter));
        const auto r = regelnLesen(parameter, dateiWerte, datei);
        if (werte.isEmpty()) {
            const auto* f = std::get_if<aufruf::Fehler>(&r);
            QVERIFY(f != nullptr);
            QCOMPARE(f->status, status);
            // Its first line: the runner points to its --help on the next.
            QCOMPARE(QString::fromStdString(meldung.substr(0, meldung.find('\n'))),
                     QString::fromStdString("dazodizi-sim: " +
                                            aufruf::worte(*f, aufruf::Stimme::Laeufer)));
            return;
        }
        QCOMPARE(status, 0);
        QVERIFY(std::holds_alternative<Regeln>(r));
        QCOMPARE(zeile(std::get<Regeln>(r).parameter), werte.toStdString());
        QVERIFY(std::get<Regeln>(r).genannt);
    }
    void noParamNamesNoValues() {
        QCOMPARE(gelesen({}), Regeln{});
        QVERIFY(!Regeln{}.nennen());
    }
};

QTEST_MAIN(ParameterFensterTest)
#include "parameter_fenster_test.moc"

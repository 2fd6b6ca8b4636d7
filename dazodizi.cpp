// Program entry: the application and its one window. --load starts the
// window from a world file, --seed fixes its random draws, --until stops
// its timer and --param sets the rules' values, all as the runner takes them; --help and --version
// answer as desktop programs do, and any other argument is named once and passed over. Qt's own
// options
// (-platform and the like) are taken by QApplication.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "aufruf/status.h"
#include "aufruf/zahl.h"
#include "auftrag/auftrag.h"
#include "dateien/weltdatei.h"
#include "dezezorizari/parameter.h"
#include "umain/meldungen.h"
#include "umain/parameterwahl.h"
#include "umain/umain.h"

namespace {

const char* const BESCHREIBUNG =
    "Dazodizi zeigt eine Population von Tieren auf einer kleinen Welt von 80 mal 24 Feldern, "
    "deren Ränder verbunden sind, Generation für Generation in einem Fenster.";

struct Optionen {
    QCommandLineOption hilfe{{QStringLiteral("h"), QStringLiteral("help")},
                             QStringLiteral("Zeigt diese Hilfe und endet.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Zeigt die Version und endet.")};
    QCommandLineOption laden{
        QStringLiteral("load"),
        QStringLiteral("Beginnt mit der Welt aus DATEI, einer Weltdatei wie dazodizi-sim sie "
                       "liest und schreibt, statt mit einer zufälligen Population. Eine Welt "
                       "mit dem Zustand des Zufalls zählt von ihrer Generation weiter und "
                       "zieht ohne --seed genau von ihrem Zustand weiter."),
        QStringLiteral("DATEI")};
    QCommandLineOption saat{
        QStringLiteral("seed"),
        QStringLiteral("Zieht den Zufall aus der Saat N (0 bis %1) statt von "
                       "der Uhr: dieselbe Saat gibt Generation für Generation den Lauf von "
                       "dazodizi-sim --seed N.")
            .arg(aufruf::GROESSTE_ZAHL),
        QStringLiteral("N")};
    QCommandLineOption bis{
        QStringLiteral("until"),
        QStringLiteral("Hält den Zeitgeber bei der ersten Generation an, in der BEDINGUNG gilt, "
                       "wie dazodizi-sim --until: cultures<=K (höchstens K Kulturen, K von 0 bis "
                       "%1), single-culture (nur eine Kultur übrig) oder empty (niemand mehr am "
                       "Leben).")
            .arg(Halt::MEHR_KULTUREN_NICHT),
        QStringLiteral("BEDINGUNG")};
    QCommandLineOption parameter{QStringLiteral("param"), parameterHilfe(),
                                 QStringLiteral("NAME=WERT")};

    // Each parameter with its values and its default, from their one table.
    static QString parameterHilfe() {
        QStringList teile;
        const dezezorizari::Parameter vorgabe;
        for (const dezezorizari::ParameterArt& a : dezezorizari::PARAMETER)
            teile << QStringLiteral("%1 (%2; Vorgabe %3)")
                         .arg(QString::fromUtf8(a.name.data(),
                                                static_cast<qsizetype>(a.name.size())),
                              werteText(a.wer),
                              QString::fromStdString(dezezorizari::wertText(vorgabe, a.wer)));
        return QStringLiteral("Setzt einen Parameter der Regeln wie dazodizi-sim --param; "
                              "wiederholbar, jeder Name einmal: ") +
               teile.join(QStringLiteral(", ")) +
               QStringLiteral(". start und cultures wirken auf „Zufall“.");
    }

    void erklaeren(QCommandLineParser& parser) const {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QString::fromUtf8(BESCHREIBUNG));
        parser.addOptions({hilfe, version, laden, saat, bis, parameter});
    }
};

// What the command line asks for before any window: an answer to print and
// end with (--help, --version).
struct Antwort {
    std::string text;
};

aufruf::Fehler falsch(std::string text) {
    return {aufruf::FALSCH, std::move(text)};
}

// Reads the command line before any display is needed, so that --help,
// --version and a bad argument answer where no screen is, as when the manual
// page is made from them: how the window starts, or the answer, or what is
// wrong (a bad seed or world file among it).
std::variant<Anfang, Antwort, aufruf::Fehler> befehlszeile(int argc, char** argv) {
    QStringList argumente;
    for (int i = 0; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
    const Optionen o;
    QCommandLineParser parser;
    o.erklaeren(parser);
    parser.parse(argumente); // anything else is named once the application is up
    if (parser.isSet(o.hilfe)) {
        // Without an application object Qt cannot name the program itself.
        const QString text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                       QStringLiteral("dazodizi"));
        return Antwort{text.toLocal8Bit().toStdString()};
    }
    if (parser.isSet(o.version)) return Antwort{"dazodizi " DAZODIZI_VERSION "\n"};
    for (const QCommandLineOption* option : {&o.laden, &o.saat, &o.bis}) {
        const QStringList werte = parser.values(*option);
        const std::string name = "--" + option->names().constLast().toStdString();
        if (werte.size() > 1) return falsch(name + " is given more than once");
        if (parser.isSet(*option) && (werte.isEmpty() || werte.front().isEmpty()))
            return falsch(name + " needs a value");
    }
    Anfang anfang;
    if (parser.isSet(o.saat)) {
        // Digits only, as the runner reads a seed.
        const std::string text = parser.value(o.saat).toStdString();
        anfang.saat = aufruf::ganzeZahl(text);
        if (!anfang.saat)
            return falsch("--seed " + aufruf::keineGanzeZahl(text, 0, aufruf::GROESSTE_ZAHL));
    }
    if (parser.isSet(o.bis)) {
        auto bedingung = auftrag::bedingung(parser.value(o.bis).toStdString());
        if (auto* fehler = std::get_if<aufruf::Fehler>(&bedingung)) return std::move(*fehler);
        anfang.halt = Halt::bis(std::get<unsigned>(bedingung));
    }
    std::optional<dezezorizari::Parameter> dateiParameter;
    const std::string datei = parser.value(o.laden).toStdString();
    if (parser.isSet(o.laden)) {
        auto gelesen = weltdatei::laden(datei);
        if (auto* fehler = std::get_if<aufruf::Fehler>(&gelesen)) return std::move(*fehler);
        auto& inhalt = std::get<weltdatei::Inhalt>(gelesen);
        anfang.welt = inhalt.welt;
        anfang.kopf = inhalt.kopf;
        dateiParameter = inhalt.kopf.parameter;
    }
    std::vector<std::string> parameter;
    for (const QString& text : parser.values(o.parameter)) parameter.push_back(text.toStdString());
    auto regeln = regelnLesen(parameter, dateiParameter, datei);
    if (auto* fehler = std::get_if<aufruf::Fehler>(&regeln)) return std::move(*fehler);
    anfang.regeln = std::get<Regeln>(regeln);
    return anfang;
}
bool anzeigeBekannt(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-platform") return true;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* wert = std::getenv(name);
        if (wert != nullptr && *wert != '\0') return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    auto gelesen = befehlszeile(argc, argv);
    if (const auto* antwort = std::get_if<Antwort>(&gelesen))
        return std::fputs(antwort->text.c_str(), stdout) < 0 ? aufruf::FEHLSCHLAG : aufruf::GUT;
    if (const auto* fehler = std::get_if<aufruf::Fehler>(&gelesen)) {
        std::fprintf(stderr, "dazodizi: %s\n", meldung(*fehler).toUtf8().constData());
        return fehler->status;
    }
    Anfang& anfang = std::get<Anfang>(gelesen);
    if (!anzeigeBekannt(argc, argv)) {
        std::fputs("dazodizi: keine grafische Anzeige gefunden: weder DISPLAY noch "
                   "WAYLAND_DISPLAY ist gesetzt. Das Programm braucht einen Bildschirm.\n",
                   stderr);
        return aufruf::FEHLSCHLAG;
    }
    QApplication anwendung(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dazodizi.Dazodizi"));
    qtAufDeutsch();
    {
        // Qt has taken its own options by now; what is left and not ours is
        // passed over.
        const Optionen o;
        QCommandLineParser parser;
        o.erklaeren(parser);
        parser.parse(QApplication::arguments());
        QStringList uebrig = parser.positionalArguments();
        for (const QString& name : parser.unknownOptionNames()) uebrig.prepend("--" + name);
        if (!uebrig.isEmpty())
            std::fprintf(stderr, "dazodizi: das Programm übergeht: %s\n",
                         qPrintable(uebrig.join(QLatin1Char(' '))));
    }
    // The seed is named, as the runner names it, so that a run can be shown
    // again.
    if (anfang.kopf.zufall && !anfang.saat) {
        std::fprintf(stderr, "dazodizi: the loaded world's random state at generation %llu\n",
                     static_cast<unsigned long long>(anfang.kopf.generation.value_or(0)));
    } else {
        if (!anfang.saat) anfang.saat = dezezorizari::saatAusDerUhr();
        std::fprintf(stderr, "dazodizi: seed %llu\n",
                     static_cast<unsigned long long>(*anfang.saat));
    }
    TfrmMain fenster(nullptr, anfang);
    fenster.show();
    fenster.raise();
    fenster.activateWindow();
    return anwendung.exec();
}

// Program entry: the application and its one window. Nothing on the command
// line changes what the program does: --help and --version answer as desktop
// programs do, and any other argument is named once and passed over. Qt's own
// options (-platform and the like) are taken by QApplication.
#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "umain.h"

namespace {

const char* const BESCHREIBUNG =
    "Dazodizi zeigt eine Population von Tieren auf einer kleinen Welt von 80 mal 24 Feldern, "
    "deren Ränder verbunden sind, Generation für Generation in einem Fenster.";

// Answers --help and --version, before any display is needed, so that both
// work where no screen is, as when the manual page is made from them.
void hilfeOderVersion(int argc, char** argv) {
    QStringList argumente;
    for (int i = 0; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromUtf8(BESCHREIBUNG));
    const QCommandLineOption hilfe({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Zeigt diese Hilfe und endet."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Version und endet."));
    parser.addOption(hilfe);
    parser.addOption(version);
    parser.parse(argumente); // anything else is the window's business, below
    if (parser.isSet(hilfe)) {
        // Without an application object Qt cannot name the program itself.
        const QString text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                       QStringLiteral("dazodizi"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::exit(0);
    }
    if (parser.isSet(version)) {
        std::puts("dazodizi " DAZODIZI_VERSION);
        std::exit(0);
    }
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
    hilfeOderVersion(argc, argv);
    if (!anzeigeBekannt(argc, argv)) {
        std::fputs("dazodizi: keine grafische Anzeige gefunden: weder DISPLAY noch "
                   "WAYLAND_DISPLAY ist gesetzt. Das Programm braucht einen Bildschirm.\n",
                   stderr);
        return 1;
    }
    QApplication anwendung(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dazodizi.Dazodizi"));
    const QStringList uebrig = QApplication::arguments().mid(1);
    if (!uebrig.isEmpty())
        std::fprintf(stderr, "dazodizi: das Programm nimmt keine Argumente an und übergeht: %s\n",
                     qPrintable(uebrig.join(QLatin1Char(' '))));
    TfrmMain fenster;
    fenster.show();
    fenster.raise();
    fenster.activateWindow();
    return anwendung.exec();
}

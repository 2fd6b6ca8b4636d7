// Program entry: the application and its one window. The program takes no
// arguments of its own; Qt's standard options are taken by QApplication.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "umain.h"

namespace {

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
    if (!anzeigeBekannt(argc, argv)) {
        std::fputs("dazodizi: keine grafische Anzeige gefunden: weder DISPLAY noch "
                   "WAYLAND_DISPLAY ist gesetzt. Das Programm braucht einen Bildschirm.\n",
                   stderr);
        return 1;
    }
    QApplication anwendung(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dazodizi.Dazodizi"));
    const QStringList uebrig = QApplication::arguments().mid(1);
    if (!uebrig.isEmpty()) {
        std::fprintf(
            stderr,
            "dazodizi: unbekanntes Argument \"%s\": das Programm nimmt keine Argumente an.\n",
            qPrintable(uebrig.first()));
        return 2;
    }
    TfrmMain fenster;
    fenster.show();
    fenster.raise();
    fenster.activateWindow();
    return anwendung.exec();
}

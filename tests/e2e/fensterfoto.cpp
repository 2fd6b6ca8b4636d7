// Grabs an X window, given by its id, as a PNG: what the user sees of it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication anwendung(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ok = false;
    const WId id = args.size() == 3 ? args[1].toULongLong(&ok, 0) : 0;
    if (!ok) {
        std::fputs("usage: fensterfoto WINDOW-ID OUT.png\n", stderr);
        return 2;
    }
    const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(id);
    if (bild.isNull() || !bild.save(args[2], "PNG")) {
        std::fprintf(stderr, "fensterfoto: cannot grab window %s into %s\n", qPrintable(args[1]),
                     qPrintable(args[2]));
        return 1;
    }
    return 0;
}

// Looks at a running window as the user sees it: grabs an X window twice,
// half a second apart, saves both shots as PNG, and checks that the window
// has the expected size and that its grids changed between the shots.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication anwendung(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ok = false;
    const WId id = args.size() == 4 ? args[1].toULongLong(&ok, 0) : 0;
    if (!ok) {
        std::fputs("usage: fensterfoto WINDOW-ID FIRST.png SECOND.png\n", stderr);
        return 2;
    }
    QScreen* schirm = QGuiApplication::primaryScreen();
    const QImage erstes = schirm->grabWindow(id).toImage();
    QThread::msleep(500);
    const QImage zweites = schirm->grabWindow(id).toImage();
    if (erstes.isNull() || zweites.isNull() || !erstes.save(args[2], "PNG") ||
        !zweites.save(args[3], "PNG")) {
        std::fprintf(stderr, "fensterfoto: cannot grab window %s\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("window %dx%d\n", erstes.width(), erstes.height());
    if (erstes.size() != QSize(1059, 555)) {
        std::fputs("fensterfoto: the window is not 1059 by 555\n", stderr);
        return 1;
    }
    // Both grids: the playing field above, the culture monitor below.
    const QRect felder[] = {{2, 2, 800, 240}, {2, 258, 800, 240}};
    for (const QRect& feld : felder) {
        if (erstes.copy(feld) == zweites.copy(feld)) {
            std::fputs("fensterfoto: a grid did not change between the shots\n", stderr);
            return 1;
        }
    }
    std::puts("both grids changed");
    return 0;
}

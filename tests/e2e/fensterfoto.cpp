// Looks at a running window as the user sees it: grabs an X window until
// its grids are painted, then until both have changed, saves both shots as
// PNG, and checks that the window has the expected size. With --verlauf, the
// Verlauf window: its shots once it is painted and once its chart has grown.
// With --still, any window unchanged between its shots a second apart (a
// running window changes many times in that time). With --schliessen,
// presses a window's close box as a window manager passes it on
// (WM_DELETE_WINDOW). With --foto, one shot of the main window; with
// --strich, one that shows a stroke of the start pen (an adult male of
// culture 1) along row 3 from column 5 to 40 on both grids; with --wie, one
// whose grids are those of an earlier shot. Every wait is for what the shots
// show, looked at every 50 ms for at most half a minute.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto anfrage = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, anfrage, nullptr);
    const xcb_atom_t a = antwort != nullptr ? antwort->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(antwort);
    return a;
}

int schliessen(WId id) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        std::fputs("fensterfoto: not on X11\n", stderr);
        return 1;
    }
    xcb_connection_t* c = x11->connection();
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = static_cast<xcb_window_t>(id);
    nachricht.type = atom(c, "WM_PROTOCOLS");
    nachricht.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask the server hands it to the window's own client.
    xcb_send_event(c, 0, nachricht.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
    return 0;
}

// Both grids: the playing field above, the culture monitor below.
constexpr QRect FELDER[] = {{2, 2, 800, 240}, {2, 258, 800, 240}};

int strichGezeigt(const QImage& bild, const QString&, bool melden) {
    constexpr QRgb ROT = 0xFFFF0000, KASTANIE = 0xFF800000; // adult male, culture 1
    for (int spalte = 5; spalte <= 40; ++spalte)
        for (int gitter = 0; gitter < 2; ++gitter) {
            const QPoint p = FELDER[gitter].topLeft() + QPoint(10 * spalte + 5, 10 * 3 + 5);
            if (bild.pixel(p) != (gitter == 0 ? ROT : KASTANIE)) {
                if (melden)
                    std::fprintf(stderr, "fensterfoto: cell %d of row 3 of grid %d is %08x\n",
                                 spalte, gitter, bild.pixel(p));
                return 1;
            }
        }
    if (melden) std::puts("the stroke is on both grids");
    return 0;
}

int wieVorher(const QImage& bild, const QString& vorherPfad, bool melden) {
    const QImage vorher(vorherPfad);
    for (const QRect& feld : FELDER)
        if (vorher.isNull() ||
            vorher.convertToFormat(QImage::Format_RGB32).copy(feld) != bild.copy(feld)) {
            if (melden)
                std::fputs("fensterfoto: the grids are not those of the earlier shot\n", stderr);
            return 1;
        }
    if (melden) std::puts("the grids are those of the earlier shot");
    return 0;
}

// The window's picture as the X server has it.
QImage aufnahme(WId id) {
    return QGuiApplication::primaryScreen()->grabWindow(id).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Shots of the window until one passes `gut`, looked at every 50 ms for at
// most half a minute; the last one taken either way.
QImage aufnahmeBis(WId id, const std::function<bool(const QImage&)>& gut) {
    const QDeadlineTimer frist(30000);
    QImage bild = aufnahme(id);
    while (!bild.isNull() && !gut(bild) && !frist.hasExpired()) {
        QThread::msleep(50);
        bild = aufnahme(id);
    }
    return bild;
}

// Painted: not one colour all over (a window not yet drawn is).
bool bemalt(const QImage& bild, const QRect& teil) {
    const QRgb erste = bild.pixel(teil.topLeft());
    for (int y = teil.top(); y <= teil.bottom(); ++y)
        for (int x = teil.left(); x <= teil.right(); ++x)
            if (bild.pixel(x, y) != erste) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication anwendung(argc, argv);
    QStringList args = QGuiApplication::arguments();
    const bool verlauf = args.size() > 1 && args[1] == QLatin1String("--verlauf");
    const bool still = args.size() > 1 && args[1] == QLatin1String("--still");
    const bool zu = args.size() > 1 && args[1] == QLatin1String("--schliessen");
    const QString art = args.size() > 1 ? args[1] : QString();
    int (*einzeln)(const QImage&, const QString&, bool) = nullptr;
    if (art == QLatin1String("--foto"))
        einzeln = [](const QImage&, const QString&, bool) { return 0; };
    if (art == QLatin1String("--strich")) einzeln = strichGezeigt;
    if (art == QLatin1String("--wie")) einzeln = wieVorher;
    if (verlauf || still || zu || einzeln) args.removeAt(1);
    if (einzeln && art != QLatin1String("--wie")) args.insert(2, QString());
    bool ok = false;
    const WId id = args.size() == (zu ? 2 : 4) ? args[1].toULongLong(&ok, 0) : 0;
    if (!ok) {
        std::fputs("usage: fensterfoto [--verlauf|--still] WINDOW-ID FIRST.png SECOND.png\n"
                   "       fensterfoto --schliessen WINDOW-ID\n"
                   "       fensterfoto --foto|--strich WINDOW-ID SHOT.png\n"
                   "       fensterfoto --wie WINDOW-ID EARLIER.png SHOT.png\n",
                   stderr);
        return 2;
    }
    if (zu) return schliessen(id);
    if (einzeln) {
        const QImage bild =
            aufnahmeBis(id, [&](const QImage& b) { return einzeln(b, args[2], false) == 0; });
        if (bild.isNull() || !bild.save(args[3], "PNG")) {
            std::fprintf(stderr, "fensterfoto: cannot grab window %s\n", qPrintable(args[1]));
            return 1;
        }
        return einzeln(bild, args[2], true);
    }
    const auto gemalt = [&](const QImage& b) {
        if (verlauf || still) return bemalt(b, b.rect());
        return b.size() == QSize(1059, 555) && bemalt(b, FELDER[0]) && bemalt(b, FELDER[1]);
    };
    const QImage erstes = aufnahmeBis(id, gemalt);
    QImage zweites;
    if (still) {
        QThread::msleep(1000);
        zweites = aufnahme(id);
    } else {
        zweites = aufnahmeBis(id, [&](const QImage& b) {
            if (verlauf) return b != erstes;
            return b.copy(FELDER[0]) != erstes.copy(FELDER[0]) &&
                   b.copy(FELDER[1]) != erstes.copy(FELDER[1]);
        });
    }
    if (erstes.isNull() || zweites.isNull() || !erstes.save(args[2], "PNG") ||
        !zweites.save(args[3], "PNG")) {
        std::fprintf(stderr, "fensterfoto: cannot grab window %s\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("window %dx%d\n", erstes.width(), erstes.height());
    if (still) {
        if (erstes != zweites) {
            std::fputs("fensterfoto: the window changed between the shots\n", stderr);
            return 1;
        }
        std::puts("the window stayed as it was");
        return 0;
    }
    if (verlauf) {
        if (erstes == zweites) {
            std::fputs("fensterfoto: the Verlauf window did not change between the shots\n",
                       stderr);
            return 1;
        }
        std::puts("the Verlauf window changed");
        return 0;
    }
    if (erstes.size() != QSize(1059, 555)) {
        std::fputs("fensterfoto: the window is not 1059 by 555\n", stderr);
        return 1;
    }
    for (const QRect& feld : FELDER) {
        if (erstes.copy(feld) == zweites.copy(feld)) {
            std::fputs("fensterfoto: a grid did not change between the shots\n", stderr);
            return 1;
        }
    }
    std::puts("both grids changed");
    return 0;
}

// Looks at a running window as the user sees it: grabs an X window twice,
// half a second apart, saves both shots as PNG, and checks that the window
// has the expected size and that its grids changed between the shots. With
// --close it then closes the window as a window manager does for its close
// box: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto anfrage = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, anfrage, nullptr);
    const xcb_atom_t a = antwort != nullptr ? antwort->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(antwort);
    return a;
}

bool schliessen(WId id) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return false;
    xcb_connection_t* c = x11->connection();
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = static_cast<xcb_window_t>(id);
    nachricht.type = atom(c, "WM_PROTOCOLS");
    nachricht.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, nachricht.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&nachricht));
    return xcb_flush(c) > 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication anwendung(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ok = false;
    const bool zu = args.size() == 5 && args[4] == QLatin1String("--close");
    const WId id = args.size() == 4 || zu ? args[1].toULongLong(&ok, 0) : 0;
    if (!ok) {
        std::fputs("usage: fensterfoto WINDOW-ID FIRST.png SECOND.png [--close]\n", stderr);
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
    if (zu && !schliessen(id)) {
        std::fputs("fensterfoto: cannot send the window WM_DELETE_WINDOW\n", stderr);
        return 1;
    }
    return 0;
}

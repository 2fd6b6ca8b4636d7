// The window on a real X server (Xvfb through xcb): keys typed through the
// X server itself, a repaint after the window was covered, and what the
// window tells a window manager. Run under xvfb-run, which has none, so the
// test activates the window itself.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/window/welten.h"
#include "umain/umain.h"

using namespace dezezorizari;

namespace {

// Types keys as a user would, through the X server's test extension.
void tippe(const QString& tasten) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), tasten}), 0);
}

// A file dialog shown, given the keyboard and closed with Escape typed
// through the server, as a user does; whether it was shown so.
bool dialogMitEscape() {
    bool gezeigt = false;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&] {
        QTRY_VERIFY(dialog.isVisible());
        dialog.activateWindow();
        QTRY_VERIFY(dialog.isActiveWindow());
        gezeigt = true;
        tippe(QStringLiteral("Escape"));
    });
    dialog.exec();
    return gezeigt;
}

// What the X server shows of the window, read back from the screen.
QImage aufDemSchirm(const QWidget& w) {
    const QRect r = w.frameGeometry();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QString xprop(const QWidget& w, const QString& eigenschaft) {
    QProcess p;
    p.start(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(w.winId()), eigenschaft});
    if (!p.waitForFinished(5000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto anfrage = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, anfrage, nullptr);
    const xcb_atom_t a = antwort != nullptr ? antwort->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(antwort);
    return a;
}

} // namespace

class FensterX11Test : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;
    TfrmMain& frm() { return *fenster; }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() {
        fenster = std::make_unique<TfrmMain>();
        frm().tmrAnimation->setEnabled(false);
        frm().show();
        frm().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }
    void cleanup() { fenster.reset(); }

    // The close box as a window manager passes it on: WM_DELETE_WINDOW in a
    // WM_PROTOCOLS message. The window closes, the timer stops and the rings
    // are freed.
    void theCloseBoxThroughTheWindowManager() {
        QVERIFY(xprop(frm(), QStringLiteral("WM_PROTOCOLS")).contains("WM_DELETE_WINDOW"));
        frm().tmrAnimation->setEnabled(true);
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 != nullptr);
        xcb_connection_t* c = x11->connection();
        xcb_client_message_event_t nachricht{};
        nachricht.response_type = XCB_CLIENT_MESSAGE;
        nachricht.format = 32;
        nachricht.window = static_cast<xcb_window_t>(frm().winId());
        nachricht.type = atom(c, "WM_PROTOCOLS");
        nachricht.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        nachricht.data.data32[1] = XCB_CURRENT_TIME;
        // With no event mask the server hands it to the window's own client.
        xcb_send_event(c, 0, nachricht.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&nachricht));
        xcb_flush(c);
        QTRY_VERIFY_WITH_TIMEOUT(!frm().isVisible(), 5000);
        QVERIFY(!frm().tmrAnimation->enabled());
        QCOMPARE(XA, nullptr);
        QCOMPARE(YA, nullptr);
    }

    // Ctrl+S and Ctrl+O typed through the X server reach the window's actions.
    void theKeysToKeepAndOpenAWorld() {
        std::vector<Dateiaktionen::Wahl> gefragt;
        frm().dateien().dateiWaehlen = [&gefragt](Dateiaktionen::Wahl wahl) {
            gefragt.push_back(wahl);
            return QString();
        };
        tippe(QStringLiteral("ctrl+s"));
        tippe(QStringLiteral("ctrl+o"));
        QTRY_COMPARE_WITH_TIMEOUT(gefragt.size(), std::size_t{2}, 5000);
        QCOMPARE(gefragt, (std::vector<Dateiaktionen::Wahl>{Dateiaktionen::Wahl::WeltSpeichern,
                                                            Dateiaktionen::Wahl::WeltOeffnen}));
    }

    // A file dialog or a message box that closes hands the keyboard to
    // nobody where no window manager runs; the window takes it back, so that
    // the access keys typed through the server reach it again.
    void theKeysReachTheWindowAfterADialogOrAMessage() {
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(4));
        bool gezeigt = false;
        frm().dateien().dateiWaehlen = [&gezeigt](Dateiaktionen::Wahl) {
            gezeigt = dialogMitEscape();
            return QStringLiteral("/nicht/da/welt.txt"); // cannot be written: a message
        };
        tippe(QStringLiteral("ctrl+s"));
        QTRY_VERIFY_WITH_TIMEOUT(gezeigt, 5000);
        QMessageBox* kasten = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((kasten = frm().findChild<QMessageBox*>()) != nullptr, 5000);
        QTRY_VERIFY(kasten->isVisible());
        kasten->activateWindow();
        QTRY_VERIFY(kasten->isActiveWindow());
        tippe(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(frm().findChild<QMessageBox*>() == nullptr, 5000);
        A = zufallsWelt(9);
        const RAUM danach = naechste(A, 4);
        tippe(QStringLiteral("alt+n"));
        QTRY_VERIFY_WITH_TIMEOUT(A == danach, 5000);
    }

    // The Verlauf window's dialog and message box give the keyboard back as
    // the main window's do, to the window that had it: the Verlauf window
    // when its button was pressed with a key, the main window when a click
    // alone pressed it (a click activates no window where no window manager
    // runs).
    void theKeysGoBackToTheWindowThatHadThemAfterAVerlaufDialog_data() {
        QTest::addColumn<bool>("verlaufHatte");
        QTest::newRow("the Verlauf window") << true;
        QTest::newRow("the main window") << false;
    }
    void theKeysGoBackToTheWindowThatHadThemAfterAVerlaufDialog() {
        QFETCH(bool, verlaufHatte);
        frm().actVerlauf->trigger();
        Verlaufsfenster& verlauf = frm().verlaufsfenster();
        QVERIFY(QTest::qWaitForWindowExposed(&verlauf));
        QPushButton* daten = nullptr;
        for (auto* k : verlauf.findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Daten speichern…")) daten = k;
        QVERIFY(daten != nullptr);
        // The first press: a file dialog, cancelled; the second: a file that
        // cannot be written, so a message; then nothing.
        int gefragt = 0;
        bool gezeigt = false;
        verlauf.dateiWaehlen = [&](Verlaufsfenster::Wahl) {
            if (++gefragt > 1)
                return gefragt == 2 ? QStringLiteral("/nicht/da/verlauf.csv") : QString();
            gezeigt = dialogMitEscape();
            return QString();
        };
        // The Verlauf window's button typed, or the main window's access key.
        const auto erreicht = [&](int mal) {
            if (verlaufHatte) {
                tippe(QStringLiteral("space"));
                QTRY_COMPARE_WITH_TIMEOUT(gefragt, mal, 5000);
                return;
            }
            frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(4));
            A = zufallsWelt(9);
            const RAUM danach = naechste(A, 4);
            tippe(QStringLiteral("alt+n"));
            QTRY_VERIFY_WITH_TIMEOUT(A == danach, 5000);
        };
        // Where nobody has the keyboard, the server gives the keys to the
        // window under the pointer: the pointer is put over neither window,
        // in a corner of the screen that neither covers.
        const QRect schirm = frm().screen()->geometry();
        QPoint frei(-1, -1);
        for (const QPoint ecke :
             {schirm.topLeft(), schirm.topRight(), schirm.bottomLeft(), schirm.bottomRight()})
            if (!frm().frameGeometry().contains(ecke) && !verlauf.frameGeometry().contains(ecke)) {
                frei = ecke;
                break;
            }
        QVERIFY(frei != QPoint(-1, -1));
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(frei.x()),
                                    QString::number(frei.y())}),
                 0);
        QWidget* hatte = verlaufHatte ? static_cast<QWidget*>(&verlauf) : &frm();
        daten->setFocus();
        hatte->activateWindow();
        QTRY_VERIFY(hatte->isActiveWindow());
        if (verlaufHatte)
            tippe(QStringLiteral("space"));
        else
            daten->click();
        QTRY_VERIFY_WITH_TIMEOUT(gezeigt, 5000);
        erreicht(2); // after the dialog
        if (QTest::currentTestFailed()) return;
        if (!verlaufHatte) daten->click();
        QMessageBox* kasten = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((kasten = verlauf.findChild<QMessageBox*>()) != nullptr, 5000);
        QTRY_VERIFY(kasten->isVisible());
        kasten->activateWindow();
        QTRY_VERIFY(kasten->isActiveWindow());
        tippe(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(verlauf.findChild<QMessageBox*>() == nullptr, 5000);
        erreicht(3); // after the message
    }

    // A real right press on a grid, through the server, opens the grid's menu.
    void aRightPressOpensTheGridsMenu_data() {
        QTest::addColumn<QString>("gitter");
        QTest::newRow("playing field") << "Spielfeld";
        QTest::newRow("culture monitor") << "Kulturmonitor";
    }
    void aRightPressOpensTheGridsMenu() {
        QFETCH(QString, gitter);
        const auto* g = frm().findChild<DrawGrid*>(gitter);
        QVERIFY(g != nullptr);
        // The menu runs its own loop; it is looked at and closed from there.
        QStringList gezeigt;
        QTimer nachsehen;
        connect(&nachsehen, &QTimer::timeout, this, [&gezeigt] {
            auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menue == nullptr || !menue->isVisible()) return;
            for (const QAction* a : menue->actions()) gezeigt << a->text();
            menue->close();
        });
        nachsehen.start(20);
        const QPoint ort = g->mapToGlobal(QPoint(100, 60));
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(ort.x()),
                                    QString::number(ort.y()), QStringLiteral("click"),
                                    QStringLiteral("3")}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(!gezeigt.isEmpty(), 5000);
        QVERIFY2(gezeigt.contains(QStringLiteral("Welt speichern…")),
                 qPrintable(gezeigt.join('|')));
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void tabOrder() {
        frm().btnNext->setFocus();
        for (const char* name :
             {"btnStart", "btnStopp", "btnZufall", "Spielfeld", "Kulturmonitor", "btnNext"}) {
            tippe(QStringLiteral("Tab"));
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        }
    }

    void accessKeys_data() {
        QTest::addColumn<QString>("tasten");
        QTest::newRow("N ticks") << "alt+n";
        QTest::newRow("S starts") << "alt+s";
        QTest::newRow("p stops") << "alt+p";
        QTest::newRow("Z reseeds") << "alt+z";
    }

    void accessKeys() {
        QFETCH(QString, tasten);
        frm().setZufallsquelle(std::make_unique<Mt19937Quelle>(4));
        A = zufallsWelt(9);
        const RAUM danach = naechste(A, 4);
        frm().tmrAnimation->setEnabled(tasten == QLatin1String("alt+p"));
        tippe(tasten);
        if (tasten == QLatin1String("alt+n")) QTRY_VERIFY(A == danach);
        if (tasten == QLatin1String("alt+s")) QTRY_VERIFY(frm().tmrAnimation->enabled());
        if (tasten == QLatin1String("alt+p")) QTRY_VERIFY(!frm().tmrAnimation->enabled());
        if (tasten == QLatin1String("alt+z")) QTRY_VERIFY(A == zufallsWelt(4));
    }

    // Covered by another window and uncovered again, the window shows what it
    // showed before, from the X server's own pixels.
    void coveredAndUncoveredRepaints() {
        // The first paint has reached the server once it shows what the
        // window draws.
        const QImage gezeichnet = frm().grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTRY_VERIFY(aufDemSchirm(frm()) == gezeichnet);
        const QImage vorher = aufDemSchirm(frm());
        QWidget decke(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        decke.setAutoFillBackground(true);
        decke.setPalette(QPalette(Qt::black));
        decke.setGeometry(frm().geometry().adjusted(100, 100, -100, -100));
        decke.show();
        QVERIFY(QTest::qWaitForWindowExposed(&decke));
        QTRY_VERIFY(aufDemSchirm(frm()) != vorher);
        decke.hide();
        QTRY_COMPARE(aufDemSchirm(frm()), vorher);
    }

    // Fixed in size, with a title, a system menu and a close box, and neither
    // a minimise nor a maximise box.
    void sizeHintsAndDecorations() {
        const QString groesse = xprop(frm(), QStringLiteral("WM_NORMAL_HINTS"));
        QVERIFY2(groesse.contains(QLatin1String("minimum size: 1059 by 555")), qPrintable(groesse));
        QVERIFY2(groesse.contains(QLatin1String("maximum size: 1059 by 555")), qPrintable(groesse));
        const QString motif = xprop(frm(), QStringLiteral("_MOTIF_WM_HINTS"));
        const auto treffer =
            QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
                .match(motif);
        QVERIFY2(treffer.hasMatch(), qPrintable(motif));
        const auto zahl = [&](int i) { return treffer.captured(i).toUInt(nullptr, 16); };
        constexpr unsigned FUNKTIONEN = 1, DEKORATIONEN = 2;
        constexpr unsigned F_VERSCHIEBEN = 4, F_MINIMIEREN = 8, F_MAXIMIEREN = 16,
                           F_SCHLIESSEN = 32;
        constexpr unsigned D_RAND = 2, D_TITEL = 8, D_MENUE = 16, D_MINIMIEREN = 32,
                           D_MAXIMIEREN = 64;
        QCOMPARE(zahl(1) & (FUNKTIONEN | DEKORATIONEN), FUNKTIONEN | DEKORATIONEN);
        QCOMPARE(zahl(2) & (F_VERSCHIEBEN | F_SCHLIESSEN), F_VERSCHIEBEN | F_SCHLIESSEN);
        QCOMPARE(zahl(2) & (F_MINIMIEREN | F_MAXIMIEREN), 0u);
        QCOMPARE(zahl(3) & (D_RAND | D_TITEL | D_MENUE), D_RAND | D_TITEL | D_MENUE);
        QCOMPARE(zahl(3) & (D_MINIMIEREN | D_MAXIMIEREN), 0u);
        QVERIFY(xprop(frm(), QStringLiteral("WM_PROTOCOLS"))
                    .contains(QLatin1String("WM_DELETE_WINDOW")));
    }
};

QTEST_MAIN(FensterX11Test)
#include "fenster_x11_test.moc"

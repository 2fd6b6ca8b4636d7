// The paces past "so schnell wie möglich": a frame of k generations leaves
// the window as k presses of "Nächster Zeittakt" do, is one step back, and
// gives way to whatever changes the world while it is computed; and the
// stop conditions, which halt the timer where the runner's --until ends.
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/bildschirm.h"
#include "tests/window/takte.h"
#include "tests/window/welten.h"
#include "treiber/treiber.h"
#include "umain/umain.h"

using namespace dezezorizari;

namespace {

// Everything of both windows a frame must leave as the ticks do.
struct Anblick {
    RAUM welt;
    std::optional<Mt19937Quelle> quelle;
    std::uint64_t generation;
    std::array<int, ZELLEN> texte;
    std::vector<QString> monitor;
    BESTAND gezaehlt;
    QByteArray csv;
    std::vector<sim::Verlauf::Punkt> punkte;
    QStringList tafel;
    QImage spielfeld, kulturmonitor;
};

bool gleich(const Anblick& a, const Anblick& b) {
    if (a.punkte.size() != b.punkte.size()) return false;
    for (std::size_t i = 0; i < a.punkte.size(); ++i)
        if (a.punkte[i].generation != b.punkte[i].generation ||
            a.punkte[i].kultur != b.punkte[i].kultur)
            return false;
    return a.welt == b.welt && a.quelle == b.quelle && a.generation == b.generation &&
           a.texte == b.texte && a.monitor == b.monitor && a.gezaehlt == b.gezaehlt &&
           a.csv == b.csv && a.tafel == b.tafel && a.spielfeld == b.spielfeld &&
           a.kulturmonitor == b.kulturmonitor;
}

// The same, but for the census the last sweep took, which a step back
// leaves to the next sweep: the counts shown come from the course.
bool gleichBisAufZaehlung(Anblick a, const Anblick& b) {
    a.gezaehlt = b.gezaehlt;
    return gleich(a, b);
}

// The step of the pace that shows `jeBild` generations a frame.
std::size_t stufeFuer(std::uint32_t jeBild) {
    for (std::size_t s = Tempo::STUFEN.size(); s-- > 0;)
        if (Tempo::STUFEN[s].jeBild == jeBild) return s;
    return Tempo::ANFANG;
}

// Where the driver stops a run of `saat` (from `welt` where given) at no
// more than `kulturen` cultures alive, and the world it stops with; nullopt
// where it goes on to `bis`.
std::optional<std::pair<std::uint64_t, RAUM>> haltDesTreibers(std::uint64_t saat, unsigned kulturen,
                                                              const std::optional<RAUM>& welt,
                                                              std::uint64_t bis) {
    Mt19937Quelle q(saat);
    treiber::Lauf lauf;
    lauf.geladen = welt ? &*welt : nullptr;
    lauf.grenze = {bis, kulturen};
    std::optional<std::pair<std::uint64_t, RAUM>> halt;
    treiber::laufen(lauf, q, [&halt](const treiber::Stand& s) {
        if (s.gestoppt) halt = {s.nummer, s.welt()};
    });
    return halt;
}

// The seed's population with those left who `bleibt(x, y, zelle)`.
template <class Bleibt> RAUM nurWer(std::uint64_t saat, Bleibt bleibt) {
    RAUM w = zufallsWelt(saat);
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y)
            if (!bleibt(x, y, w(x, y))) w(x, y) = DAROZA{LEER, w(x, y).ALTER, 0, 0, 0};
    return w;
}

} // namespace

class ZeitrafferTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> fenster;

    TfrmMain& frm() { return *fenster; }

    void starte(const Anfang& anfang) {
        fenster = std::make_unique<TfrmMain>(nullptr, anfang);
        frm().tmrAnimation->setEnabled(false); // the tests tick by hand, unless said
        frm().show();
        frm().actVerlauf->trigger();
        frm().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm()));
    }
    Anblick anblick() {
        std::vector<QString> monitor;
        for (int y = 0; y < ZEILEN; ++y)
            for (int x = 0; x < SPALTEN; ++x) monitor.push_back(frm().Kulturmonitor->cell(x, y));
        QStringList tafel;
        for (const auto& zeile : frm().verlaufsfenster().tafel->zeilen()) tafel << zeile.wert;
        const auto* mt = dynamic_cast<const Mt19937Quelle*>(&frm().zufallsquelle());
        return {A,
                mt != nullptr ? std::optional(*mt) : std::nullopt,
                frm().generation(),
                frm().kulturText,
                std::move(monitor),
                frm().gezaehlt,
                frm().aufzeichnung().mitschrift.csv(),
                frm().aufzeichnung().mitschrift.verlauf().punkte(),
                tafel,
                bildschirm(*frm().Spielfeld),
                bildschirm(*frm().Kulturmonitor)};
    }
    void druecken(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
    }
    // One frame as the timer's ticks make it, slice by slice with the events
    // handled between them.
    void einBild() {
        const std::uint64_t vorher = frm().generation();
        frm().Bild();
        while (frm().generation() == vorher) {
            QCoreApplication::processEvents();
            frm().Bild();
        }
    }

private slots:
    void cleanup() { fenster.reset(); }

    // A frame of k generations, in one slice or one generation a slice, and
    // one that ends early at its stop condition, against as many presses
    // from the same seed; the same again after a few presses and a frame.
    void aFrameShowsWhatAsManyPressesShow_data() {
        QTest::addColumn<quint64>("saat");
        QTest::addColumn<uint>("jeBild");
        QTest::addColumn<bool>("scheibchen");
        QTest::addColumn<int>("halt");         // at most this many cultures; -1: none
        QTest::addColumn<quint64>("erwartet"); // the generation the frame ends at; 0: any
        QTest::newRow("1") << quint64{3} << 1U << false << -1 << quint64{4};
        QTest::newRow("10") << quint64{4} << 10U << false << -1 << quint64{13};
        QTest::newRow("10, a generation a slice") << quint64{5} << 10U << true << -1 << quint64{13};
        QTest::newRow("1000") << quint64{6} << 1000U << false << -1 << quint64{1003};
        QTest::newRow("1000, a generation a slice")
            << quint64{6} << 1000U << true << -1 << quint64{1003};
        // Seed 7 has at most five cultures first at generation 500.
        QTest::newRow("1000, stopped at 500") << quint64{7} << 1000U << false << 5 << quint64{500};
        QTest::newRow("as many as fit")
            << quint64{8} << Tempo::SO_VIELE_WIE_PASSEN << false << -1 << quint64{0};
    }
    void aFrameShowsWhatAsManyPressesShow() {
        QFETCH(quint64, saat);
        QFETCH(uint, jeBild);
        QFETCH(bool, scheibchen);
        QFETCH(int, halt);
        QFETCH(quint64, erwartet);
        const Halt h = halt < 0 ? Halt{} : Halt::bis(static_cast<unsigned>(halt));
        constexpr std::uint64_t VORHER = 3;
        starte({saat, std::nullopt, h});
        frm().tempo().setzen(stufeFuer(jeBild));
        if (scheibchen) frm().zeitraffer().budget = std::chrono::microseconds(0);
        druecken(VORHER);
        einBild();
        const std::uint64_t k = frm().generation() - VORHER;
        if (erwartet != 0) QCOMPARE(frm().generation(), erwartet);
        QVERIFY(k >= 1);
        QVERIFY(QTest::qWaitFor([this] { return frm().verlaufsfenster().diagramm->aktuell(); }));
        const Anblick bild = anblick();
        einBild(); // and a second frame from the first
        const Anblick zweites = anblick();
        const std::uint64_t k2 = frm().generation() - VORHER - k;

        starte({saat, std::nullopt, h});
        druecken(VORHER + k);
        QVERIFY(gleich(anblick(), bild));
        druecken(k2);
        QVERIFY(gleich(anblick(), zweites));
    }

    // A frame is one step: undone, the window is as before it; redone, as
    // after it; and a tick after a frame undoes alone.
    void aFrameIsOneStepBack_data() {
        QTest::addColumn<uint>("jeBild");
        QTest::newRow("10") << 10U;
        QTest::newRow("1000") << 1000U;
        QTest::newRow("as many as fit") << Tempo::SO_VIELE_WIE_PASSEN;
    }
    void aFrameIsOneStepBack() {
        QFETCH(uint, jeBild);
        starte({11, std::nullopt});
        frm().tempo().setzen(stufeFuer(jeBild));
        druecken(2);
        const Anblick vorher = anblick();
        einBild();
        const Anblick bild = anblick();
        QVERIFY(bild.generation > vorher.generation);
        druecken(1);
        const Anblick danach = anblick();
        const auto zurueck = [this] { QTest::keyClick(&frm(), Qt::Key_Z, Qt::ControlModifier); };
        const auto vor = [this] { QTest::keyClick(&frm(), Qt::Key_Y, Qt::ControlModifier); };
        zurueck();
        QVERIFY(gleichBisAufZaehlung(anblick(), bild));
        zurueck();
        QVERIFY(gleichBisAufZaehlung(anblick(), vorher));
        vor();
        QVERIFY(gleichBisAufZaehlung(anblick(), bild));
        vor();
        QVERIFY(gleichBisAufZaehlung(anblick(), danach));
        zurueck();
        zurueck();
        zurueck(); // one of the presses before the frame
        druecken(1);
        QVERIFY(gleichBisAufZaehlung(anblick(), vorher));
    }

    // What changes the world while a frame is computed slice by slice comes
    // first: the frame so far is dropped and begun anew from the world as it
    // then is.
    void aChangeWhileAFrameIsComputedComesFirst_data() {
        QTest::addColumn<QString>("was");
        QTest::newRow("Nächster Zeittakt") << QStringLiteral("next");
        QTest::newRow("Zufall") << QStringLiteral("zufall");
        QTest::newRow("another stop condition") << QStringLiteral("halt");
        QTest::newRow("another pace and back") << QStringLiteral("tempo");
    }
    void aChangeWhileAFrameIsComputedComesFirst() {
        QFETCH(QString, was);
        constexpr std::uint32_t K = 100;
        const auto dazwischen = [&] {
            if (was == QLatin1String("next")) QTest::mouseClick(frm().btnNext, Qt::LeftButton);
            if (was == QLatin1String("zufall")) QTest::mouseClick(frm().btnZufall, Qt::LeftButton);
            if (was == QLatin1String("halt"))
                frm().verlaufsfenster().anhalten->setCurrentIndex(
                    static_cast<int>(Halt::Art::Niemand));
        };
        starte({12, std::nullopt});
        frm().tempo().setzen(stufeFuer(K));
        frm().zeitraffer().budget = std::chrono::microseconds(0); // a generation a slice
        for (int i = 0; i < 5; ++i) QVERIFY(!frm().zeitraffer().rechnen(K));
        dazwischen();
        if (was == QLatin1String("tempo")) {
            QVERIFY(!frm().zeitraffer().rechnen(K * 10));
            QVERIFY(!frm().zeitraffer().rechnen(K));
        }
        const std::uint64_t ab = frm().generation();
        einBild();
        QCOMPARE(frm().generation(), ab + K);
        const Anblick bild = anblick();

        starte({12, std::nullopt});
        dazwischen();
        druecken(K);
        QVERIFY(gleich(anblick(), bild));
    }

    // A click is taken between two slices of a frame: "Stopp" then leaves
    // the window as it was shown, the frame under way dropped.
    void stoppBetweenTwoSlicesLeavesTheWindowAsShown() {
        starte({14, std::nullopt});
        frm().tempo().setzen(stufeFuer(10000));
        frm().zeitraffer().budget = std::chrono::microseconds(0);
        const Anblick vorher = anblick();
        // Looks between the events, as a user's click comes.
        QTimer beobachter;
        beobachter.setInterval(0);
        QObject::connect(&beobachter, &QTimer::timeout, this, [this, &beobachter] {
            if (!frm().zeitraffer().offen()) return;
            QTest::mouseClick(frm().btnStopp, Qt::LeftButton);
            beobachter.stop();
        });
        beobachter.start();
        frm().tmrAnimation->setEnabled(true);
        QVERIFY(QTest::qWaitFor([this] { return !frm().tmrAnimation->enabled(); }));
        QVERIFY(!frm().zeitraffer().offen());
        QVERIFY(gleich(anblick(), vorher));
    }

    // A frame left under way by a change of pace goes on, or begins anew,
    // once the pace is back.
    void aFrameGoesOnAfterAnotherPaceAndBack() {
        starte({15, std::nullopt});
        frm().tempo().setzen(stufeFuer(100));
        frm().zeitraffer().budget = std::chrono::microseconds(0);
        frm().tmrAnimation->setEnabled(true);
        QVERIFY(QTest::qWaitFor([this] { return frm().zeitraffer().offen(); }));
        frm().tempo().setzen(Tempo::ANFANG);
        QVERIFY(zweiTakteLang(*frm().tmrAnimation));
        const std::uint64_t ab = frm().generation();
        frm().tempo().setzen(stufeFuer(100));
        QVERIFY(QTest::qWaitFor([&] { return frm().generation() >= ab + 100; }, 60000));
    }

    // The timer stops at the first generation at which the condition holds,
    // at every pace, inside a frame too: where the driver's run of the same
    // seed stops (the runner's --until).
    void theTimerStopsWhereTheRunnerStops_data() {
        QTest::addColumn<quint64>("saat");
        QTest::addColumn<int>("kulturen");
        // The seed's population, or its culture 1 alone, or its first column alone.
        QTest::addColumn<QString>("welt");
        QTest::addColumn<uint>("jeBild");
        const QString zufall;
        QTest::newRow("115, single-culture, every 1000th") << quint64{115} << 1 << zufall << 1000U;
        QTest::newRow("115, single-culture, as many as fit")
            << quint64{115} << 1 << zufall << Tempo::SO_VIELE_WIE_PASSEN;
        QTest::newRow("7, cultures<=3, every 10th") << quint64{7} << 3 << zufall << 10U;
        QTest::newRow("42, cultures<=5, every 100th") << quint64{42} << 5 << zufall << 100U;
        QTest::newRow("3, cultures<=5, a generation a frame") << quint64{3} << 5 << zufall << 1U;
        QTest::newRow("42, single-culture, every 10000th") << quint64{42} << 1 << zufall << 10000U;
        QTest::newRow("culture 1 alone, cultures<=8: at generation 0")
            << quint64{5} << 8 << QStringLiteral("culture 1") << 1000U;
        QTest::newRow("the first column alone, empty")
            << quint64{1} << 0 << QStringLiteral("first column") << 1000U;
    }
    void theTimerStopsWhereTheRunnerStops() {
        QFETCH(quint64, saat);
        QFETCH(int, kulturen);
        QFETCH(QString, welt);
        QFETCH(uint, jeBild);
        constexpr std::uint64_t BIS = 30000;
        std::optional<RAUM> geladen;
        if (welt == QLatin1String("culture 1"))
            geladen = nurWer(saat, [](int, int, const DAROZA& d) { return d.KULTUR == 1; });
        if (welt == QLatin1String("first column"))
            geladen = nurWer(saat, [](int x, int, const DAROZA&) { return x == 1; });
        const auto halt = haltDesTreibers(saat, static_cast<unsigned>(kulturen), geladen, BIS);
        QVERIFY(halt.has_value());
        const auto [generation, weltDesTreibers] = *halt;
        fenster = std::make_unique<TfrmMain>(
            nullptr, Anfang{saat, geladen, Halt::bis(static_cast<unsigned>(kulturen))});
        frm().tempo().setzen(stufeFuer(jeBild));
        frm().show();
        QVERIFY(QTest::qWaitFor([this] { return !frm().tmrAnimation->enabled(); }, 120000));
        QCOMPARE(frm().generation(), generation);
        QCOMPARE(A, weltDesTreibers);
    }

    // "Generation G" stops the timer at G, inside a frame too, and the
    // Verlauf window's choice sets the condition.
    void theGenerationChosenStopsTheTimer_data() {
        QTest::addColumn<uint>("jeBild");
        QTest::addColumn<int>("G");
        QTest::newRow("every 1000th, at 1234") << 1000U << 1234;
        QTest::newRow("as many as fit, at 777") << Tempo::SO_VIELE_WIE_PASSEN << 777;
        QTest::newRow("a generation a frame, at 40") << 1U << 40;
    }
    void theGenerationChosenStopsTheTimer() {
        QFETCH(uint, jeBild);
        QFETCH(int, G);
        starte({13, std::nullopt});
        Verlaufsfenster& v = frm().verlaufsfenster();
        QVERIFY(!v.anhaltenGeneration->isEnabled());
        v.anhalten->setCurrentIndex(static_cast<int>(Halt::Art::Generation));
        QVERIFY(v.anhaltenGeneration->isEnabled());
        QVERIFY(!v.anhaltenKulturen->isEnabled());
        v.anhaltenGeneration->setValue(G);
        QCOMPARE(frm().halt(), (Halt{Halt::Art::Generation, 1, static_cast<std::uint64_t>(G)}));
        frm().tempo().setzen(stufeFuer(jeBild));
        frm().tmrAnimation->setEnabled(true);
        QVERIFY(QTest::qWaitFor([this] { return !frm().tmrAnimation->enabled(); }, 120000));
        QCOMPARE(frm().generation(), static_cast<std::uint64_t>(G));
        // Started again, it runs on past G.
        QTest::mouseClick(frm().btnStart, Qt::LeftButton);
        QVERIFY(
            QTest::qWaitFor([&] { return frm().generation() > static_cast<std::uint64_t>(G); }));
        v.anhalten->setCurrentIndex(static_cast<int>(Halt::Art::HoechstensKulturen));
        v.anhaltenKulturen->setValue(4);
        QCOMPARE(frm().halt().art, Halt::Art::HoechstensKulturen);
        QCOMPARE(frm().halt().kulturen, 4U);
    }
};

QTEST_MAIN(ZeitrafferTest)
#include "zeitraffer_test.moc"

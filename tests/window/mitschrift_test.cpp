// The course the window keeps, fed directly: its data are the runner's
// --stats bytes for every generation it keeps, the rest thinned with their
// true generation numbers; a step back gives the course of then; and a
// course of millions of generations stays within its memory and disk.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "umain/mitschrift.h"

namespace {

// What the runner writes as --stats for this seed and these generations.
QByteArray statsDesRunners(std::uint64_t saat, std::uint64_t generationen, const QString& pfad) {
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.aus = leer;
    u.fehler = leer;
    const int status =
        sim::laufen({"--seed", std::to_string(saat), "--generations", std::to_string(generationen),
                     "--stats", pfad.toStdString(), "--quiet"},
                    u);
    std::fclose(leer);
    QFile f(pfad);
    return status == 0 && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A --stats line back into its generation's counts.
sim::Zaehlung zaehlungAus(const QByteArray& zeile) {
    const QList<QByteArray> felder = zeile.split(',');
    sim::Zaehlung z;
    qsizetype i = 1;
    for (const sim::Stufenfeld& f : sim::STUFENFELDER) z.*f.wert = felder.at(i++).toUInt();
    for (int k = 1; k <= dezezorizari::KULTUREN; ++k)
        z.kultur[static_cast<std::size_t>(k)] = felder.at(i++).toUInt();
    return z;
}

struct Zeilen {
    QByteArray kopf;
    std::vector<QByteArray> zeilen; // generation 0, 1, ...
};
Zeilen zerlegen(const QByteArray& csv) {
    QList<QByteArray> alle = csv.split('\n');
    alle.removeLast(); // after the last line end
    Zeilen z{alle.takeFirst(), {}};
    for (const QByteArray& zeile : alle) z.zeilen.push_back(zeile);
    return z;
}

// A census that changes every generation, within the world's cells.
sim::Zaehlung erfunden(std::uint64_t g) {
    sim::Zaehlung z;
    z.leer = static_cast<std::uint32_t>(g % 1921);
    z.erwachsenMaennlich = static_cast<std::uint32_t>(1920 - g % 1921);
    z.kultur[static_cast<std::size_t>(1 + g % 9)] = static_cast<std::uint32_t>(g % 1777);
    return z;
}

} // namespace

class MitschriftTest : public QObject {
    Q_OBJECT

    QTemporaryDir ordner;

private slots:
    // A seed's run fed generation by generation, kept at sizes that reach
    // the file, the thinned rows and their doubling: the data are the
    // runner's lines of every generation kept, then every k-th with its own
    // number and the last; the title of the dialog says which.
    void theDataAreTheRunnersLinesOfWhatIsKept_data() {
        QTest::addColumn<std::uint64_t>("ganz");
        QTest::addColumn<std::size_t>("block");
        QTest::addColumn<std::size_t>("duenn");
        QTest::addColumn<std::uint64_t>("schritt"); // every how many beyond `ganz`
        QTest::newRow("all in memory")
            << std::uint64_t{100000} << std::size_t{4096} << std::size_t{64} << std::uint64_t{1};
        QTest::newRow("through the file, in full")
            << std::uint64_t{100000} << std::size_t{64} << std::size_t{64} << std::uint64_t{1};
        QTest::newRow("beyond, each kept")
            << std::uint64_t{1000} << std::size_t{64} << std::size_t{3000} << std::uint64_t{1};
        QTest::newRow("beyond, thinned twice")
            << std::uint64_t{1000} << std::size_t{64} << std::size_t{700} << std::uint64_t{4};
        QTest::newRow("beyond, an odd number of rows")
            << std::uint64_t{999} << std::size_t{7} << std::size_t{333} << std::uint64_t{8};
    }
    void theDataAreTheRunnersLinesOfWhatIsKept() {
        QFETCH(std::uint64_t, ganz);
        QFETCH(std::size_t, block);
        QFETCH(std::size_t, duenn);
        QFETCH(std::uint64_t, schritt);
        constexpr std::uint64_t LETZTE = 3001;
        const QByteArray runner = statsDesRunners(17, LETZTE, ordner.filePath("r.csv"));
        QVERIFY(!runner.isEmpty());
        const Zeilen r = zerlegen(runner);
        Mitschrift m({ganz, block, duenn});
        m.beginnen(0, zaehlungAus(r.zeilen[0]));
        for (std::uint64_t g = 1; g <= LETZTE; ++g) m.hinzu(g, zaehlungAus(r.zeilen[g]));
        QByteArray erwartet = r.kopf + '\n';
        for (std::uint64_t g = 0; g <= LETZTE; ++g)
            if (g < ganz || (g - ganz) % schritt == 0 || g == LETZTE)
                erwartet += r.zeilen[g] + '\n';
        QCOMPARE(m.csv(), erwartet);
        if (schritt == 1) {
            QCOMPARE(m.luecke(), QString());
            QCOMPARE(m.csv(), runner);
        } else {
            QCOMPARE(m.luecke(), QStringLiteral("Generation 0 bis %1 vollständig, danach jede "
                                                "%2. Generation bis 3001.")
                                     .arg(ganz - 1)
                                     .arg(schritt));
        }
        // Up to a generation: the lines up to it alone.
        const QByteArray bis = m.csv().left(m.csv().indexOf("\n500,") + 1);
        QByteArray teil;
        m.csv([&teil](
                  std::string_view s) { teil.append(s.data(), static_cast<qsizetype>(s.size())); },
              499);
        QCOMPARE(teil, bis);
        QVERIFY(m.plattenBytes() <= ganz * 20);
    }

    // Steps back over generations, and a stroke undone, give the course of
    // then: the same data and the same chart, also where the chart's points
    // were joined and parted again, and across the file's blocks.
    void aStepBackGivesTheCourseOfThen_data() {
        QTest::addColumn<std::uint64_t>("bis");
        QTest::addColumn<std::uint64_t>("zurueck");
        QTest::addColumn<std::uint64_t>("ganz");
        QTest::newRow("one generation")
            << std::uint64_t{300} << std::uint64_t{1} << std::uint64_t{100000};
        QTest::newRow("over a join of the chart's points")
            << std::uint64_t{2100} << std::uint64_t{1200} << std::uint64_t{100000};
        QTest::newRow("over blocks of the file")
            << std::uint64_t{5000} << std::uint64_t{900} << std::uint64_t{100000};
        QTest::newRow("among the thinned rows")
            << std::uint64_t{5000} << std::uint64_t{700} << std::uint64_t{4000};
    }
    void aStepBackGivesTheCourseOfThen() {
        QFETCH(std::uint64_t, bis);
        QFETCH(std::uint64_t, zurueck);
        QFETCH(std::uint64_t, ganz);
        const Mitschrift::Grenzen grenzen{ganz, 64, 1 << 12};
        const auto bisZu = [&grenzen](std::uint64_t letzte) {
            Mitschrift m(grenzen);
            m.beginnen(7, erfunden(0));
            for (std::uint64_t g = 1; g <= letzte; ++g) m.hinzu(7 + g, erfunden(g));
            return m;
        };
        Mitschrift m = bisZu(bis);
        for (std::uint64_t k = 0; k < zurueck; ++k) m.zurueck(erfunden(bis - k - 1));
        // A stroke on the generation shown, and its undo.
        sim::Zaehlung strich = erfunden(bis - zurueck);
        strich.kultur[5] += 3;
        m.ersetzen(strich);
        m.ersetzen(erfunden(bis - zurueck));
        const Mitschrift dann = bisZu(bis - zurueck);
        QCOMPARE(m.generation(), dann.generation());
        QCOMPARE(m.zaehlung().kultur, dann.zaehlung().kultur);
        QCOMPARE(m.csv(), dann.csv());
        const auto a = m.verlauf().punkte(), b = dann.verlauf().punkte();
        QCOMPARE(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].generation, b[i].generation);
            QCOMPARE(a[i].kultur, b[i].kultur);
        }
        QCOMPARE(m.verlauf().letzte(), dann.verlauf().letzte());
        // And on again as if never gone back.
        for (std::uint64_t g = bis - zurueck + 1; g <= bis; ++g) m.hinzu(7 + g, erfunden(g));
        QCOMPARE(m.csv(), bisZu(bis).csv());
    }

    // Twelve million generations, fed as fast as the window can: at most
    // 8 MB of memory and 200 MB of file; the data hold the first ten
    // million in full and then every k-th, with the generation shown last.
    void aCourseOfMillionsStaysWithinItsBound() {
        constexpr std::uint64_t LETZTE = 12'000'000;
        Mitschrift m;
        m.beginnen(0, erfunden(0));
        std::size_t hoechstens = 0;
        for (std::uint64_t g = 1; g <= LETZTE; ++g) {
            m.hinzu(g, erfunden(g));
            if (g % 100'000 == 0) hoechstens = std::max(hoechstens, m.bytes());
        }
        QVERIFY2(hoechstens <= 8u << 20, qPrintable(QString::number(hoechstens)));
        QVERIFY(m.plattenBytes() <= Mitschrift::GANZ * 20);
        QVERIFY(m.verlauf().punkte().size() <= sim::PUNKTE);
        std::uint64_t zeilen = 0, vorige = 0, luecke = 1;
        bool ordnung = true;
        std::string rest;
        m.csv([&](std::string_view teil) {
            rest.append(teil);
            std::size_t von = 0;
            for (std::size_t ende; (ende = rest.find('\n', von)) != std::string::npos;
                 von = ende + 1) {
                if (zeilen++ == 0) continue; // the header
                const std::uint64_t g = std::stoull(rest.substr(von, ende - von));
                if (zeilen > 2) {
                    ordnung = ordnung && g > vorige;
                    if (vorige >= Mitschrift::GANZ && g < LETZTE)
                        luecke = g - vorige;
                    else if (g < Mitschrift::GANZ)
                        ordnung = ordnung && g == vorige + 1;
                }
                const std::string erwartet = [&] {
                    std::string z;
                    erfunden(g).csvZeile(g, z);
                    return z;
                }();
                ordnung = ordnung && rest.compare(von, ende + 1 - von, erwartet) == 0;
                vorige = g;
            }
            rest.erase(0, von);
        });
        QVERIFY(ordnung);
        QCOMPARE(vorige, LETZTE);
        QCOMPARE(luecke, std::uint64_t{32}); // 2,000,000 beyond in 65,536 rows
        QCOMPARE(zeilen, 1 + Mitschrift::GANZ + 2'000'000 / 32 + 1);
        QVERIFY(m.luecke().contains(QStringLiteral("jede 32. Generation")));
    }
};

QTEST_MAIN(MitschriftTest)
#include "mitschrift_test.moc"

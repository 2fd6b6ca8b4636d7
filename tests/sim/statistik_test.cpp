// What a run keeps of its generations: the cultures followed from one
// generation to the next; the course of a run and of an ensemble for their
// charts: points averaged over their generations, percentiles across the
// runs, the share of runs still going, the trace a worker sends, and the
// chart read back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "dateien/weltdatei.h"
#include "dezezorizari/generation.h"
#include "tests/sim/prueflauf.h"
#include "treiber/kulturfolge.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

// The ensemble's chart as PNG bytes; one that cannot be drawn fails the test.
std::string pngVon(const Schar& schar) {
    auto png = scharDiagrammZeichnen(schar);
    EXPECT_TRUE(std::holds_alternative<std::string>(png));
    return std::holds_alternative<std::string>(png) ? std::get<std::string>(png) : std::string();
}

TEST(Verlauf, MoreGenerationsThanPointsAreAveragedEvenly) {
    // Ten generations into four points: 0..2, 3..4, 5..7 and 8..9.
    Verlauf v(9, 4);
    for (std::uint64_t g = 0; g <= 9; ++g) {
        Zaehlung z;
        for (int k = 1; k <= 9; ++k) z.kultur[k] = static_cast<std::uint32_t>(g * k);
        v.hinzu(g, z);
    }
    const auto punkte = v.punkte();
    ASSERT_EQ(punkte.size(), 4u);
    const double mitten[4] = {1.0, 3.5, 6.0, 8.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(punkte[i].generation, mitten[i]);
        for (int k = 1; k <= 9; ++k) EXPECT_DOUBLE_EQ(punkte[i].kultur[k], mitten[i] * k);
    }
    Verlauf kurz(4, 10); // fewer generations than points: one point each
    for (std::uint64_t g = 0; g <= 4; ++g) kurz.hinzu(g, Zaehlung{});
    EXPECT_EQ(kurz.punkte().size(), 5u);
}

// A run that may stop: its points span what it reached, and a point takes
// twice the generations whenever they fill the points.
TEST(Verlauf, AnOpenCourseDoublesItsPointsAsTheRunGoesOn) {
    Verlauf v = Verlauf::offen(4);
    for (std::uint64_t g = 0; g <= 9; ++g) {
        Zaehlung z;
        z.kultur[1] = static_cast<std::uint32_t>(g);
        v.hinzu(g, z);
    }
    // Points of one generation up to 3, of two from 4, of four from 8:
    // 0..3, 4..7, 8..9.
    const auto punkte = v.punkte();
    ASSERT_EQ(punkte.size(), 3u);
    const double mitten[3] = {1.5, 5.5, 8.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(punkte[i].generation, mitten[i]);
        EXPECT_DOUBLE_EQ(punkte[i].kultur[1], mitten[i]);
    }
    EXPECT_EQ(v.letzte(), 9u);
}

// Along runs from random populations and from a world whose cultures die
// one after another, the cultures followed from the generation before are
// each generation's own.
TEST(Kulturfolge, FollowsTheCulturesOfEveryGenerationOfARun) {
    AUFBAU();
    std::vector<RAUM> anfaenge(3);
    for (std::size_t i = 0; i < 2; ++i) {
        Mt19937Quelle q(3 + 5 * i);
        ZUFALL(anfaenge[i], q);
    }
    // Cultures 1 to 9 in pairs of females, culture k aged 8 - k and 9 aged 8:
    // culture 9 dies at generation 1, culture k at generation k + 1.
    std::vector<std::tuple<int, int, std::string>> zellen;
    for (int k = 1; k <= 9; ++k)
        for (int x : {5 * k, 5 * k + 1})
            zellen.emplace_back(x, 2 * k,
                                "2:" + std::to_string(k == 9 ? 8 : 8 - k) +
                                    ":1:" + std::to_string(k) + ":1");
    const auto welt = gelesen(mitZellen(zellen), "w.txt");
    ASSERT_TRUE(welt);
    anfaenge[2] = *welt;
    for (const RAUM& anfang : anfaenge) {
        A = anfang;
        B = {};
        Kulturfolge folge;
        Mt19937Quelle q(1);
        for (int g = 0; g <= 1500; ++g) {
            ASSERT_EQ(folge.naechste(A), Zaehlung::von(A).lage().kulturen) << "generation " << g;
            GENERATION(A, B, q);
            A = B;
        }
    }
    RINGE_ABBAUEN();
}

// What a worker may send of its run's course: its last generation and
// whether its stop condition ended it, then nine cultures and a full world at
// most, four bytes for every point it reached and no other.
TEST(Schar, TheTraceFromAWorkerTakesValuesUpToTheirLimitsAndNoFurther) {
    const Einteilung zwei(1, 2);
    const auto bytes = [](std::uint64_t letzte, char gestoppt,
                          std::initializer_list<std::uint16_t> werte) {
        std::string b;
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(letzte >> (8 * i) & 0xFF));
        b.push_back(gestoppt);
        for (const std::uint16_t w : werte) {
            b.push_back(static_cast<char>(w & 0xFF));
            b.push_back(static_cast<char>(w >> 8));
        }
        return b;
    };
    Spur spur(zwei);
    ASSERT_TRUE(Spur::ausBytes(bytes(1, 0, {900, 1920, 0, 0}), spur));
    EXPECT_EQ(spur.kulturen(), (std::vector<std::uint16_t>{900, 0}));
    EXPECT_EQ(spur.lebende(), (std::vector<std::uint16_t>{1920, 0}));
    EXPECT_EQ(Spur::ausBytes(spur.alsBytes(), spur), true);
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {901, 0, 0, 0}), spur));
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0, 1921}), spur));
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0}), spur));
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0, 0, 0, 0}), spur));
    // A run stopped at generation 0 reached one point.
    ASSERT_TRUE(Spur::ausBytes(bytes(0, 1, {300, 12}), spur));
    EXPECT_EQ(spur.kulturen(), std::vector<std::uint16_t>{300});
    EXPECT_TRUE(spur.gestoppt());
    EXPECT_EQ(spur.letzte(), 0u);
    EXPECT_FALSE(Spur::ausBytes(bytes(0, 0, {300, 12}), spur)) << "short of the limit unstopped";
    EXPECT_FALSE(Spur::ausBytes(bytes(0, 1, {300, 12, 0, 0}), spur)) << "a point not reached";
    EXPECT_FALSE(Spur::ausBytes(bytes(2, 1, {0, 0, 0, 0}), spur)) << "beyond the limit";
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 2, {0, 0, 0, 0}), spur)) << "neither stopped nor not";
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {}).substr(0, 8), spur));
}

TEST(Schar, PercentilesAcrossTheRunsInterpolateBetweenRanks) {
    // One generation, one point; run r has r individuals of culture 1 and
    // one each of r % 3 other cultures.
    Schar schar(0, 1000);
    for (std::uint32_t r = 0; r < 10; ++r) {
        Zaehlung z;
        z.kultur[1] = r;
        for (std::uint32_t k = 2; k <= r % 3 + 1; ++k) z.kultur[k] = 1;
        Spur spur(schar.einteilung());
        spur.hinzu(0, z.lage());
        schar.hinzu(spur);
    }
    ASSERT_EQ(schar.laeufe(), 10u);
    const Schar::Band lebende = schar.lebende(0);
    // r + r % 3 for r = 0..9, sorted: 0 2 4 3 5 7 6 8 10 9 -> 0 2 3 4 5 6 7 8 9 10
    EXPECT_DOUBLE_EQ(lebende.unten, 1.8);
    EXPECT_DOUBLE_EQ(lebende.mitte, 5.5);
    EXPECT_DOUBLE_EQ(lebende.oben, 9.1);
    // Cultures: 0 (r = 0 has nobody), then 2 3 1 2 3 1 2 3 1.
    const Schar::Band kulturen = schar.kulturen(0);
    EXPECT_DOUBLE_EQ(kulturen.unten, 0.9);
    EXPECT_DOUBLE_EQ(kulturen.mitte, 2);
    EXPECT_DOUBLE_EQ(kulturen.oben, 3);
}

TEST(Schar, ARunIsAveragedOverTheGenerationsOfEachPoint) {
    // Ten generations in four points: 0-2, 3-4, 5-7, 8-9.
    Schar schar(9, 4);
    const Einteilung& e = schar.einteilung();
    ASSERT_EQ(e.anzahl(), 4u);
    EXPECT_EQ((std::vector<double>{e.mitte(0), e.mitte(1), e.mitte(2), e.mitte(3)}),
              (std::vector<double>{1, 3.5, 6, 8.5}));
    Spur spur(e);
    for (std::uint64_t g = 0; g <= 9; ++g) {
        Zaehlung z;
        z.kultur[2] = g % 2 == 0 ? 100 : 201; // a population that swings
        z.kultur[5] = g < 4 ? 1 : 0;          // a culture gone after generation 3
        spur.hinzu(g, z.lage());
        EXPECT_EQ(spur.vollstaendig(), g == 9);
    }
    EXPECT_EQ(spur.lebende(), (std::vector<std::uint16_t>{135, 151, 167, 151}));
    EXPECT_EQ(spur.kulturen(), (std::vector<std::uint16_t>{200, 150, 100, 100}));
    Spur zurueck(e);
    ASSERT_TRUE(Spur::ausBytes(spur.alsBytes(), zurueck));
    EXPECT_EQ(zurueck.lebende(), spur.lebende());
    EXPECT_EQ(zurueck.kulturen(), spur.kulturen());
    EXPECT_FALSE(Spur::ausBytes(spur.alsBytes().substr(1), zurueck));
}

// A point's average lies halfway: it is rounded up, in hundredths of a
// culture and in whole individuals, the same in every process.
TEST(Schar, AHalfwayAverageIsRoundedUp) {
    Schar schar(1, 1);
    Spur spur(schar.einteilung());
    Zaehlung z;
    z.kultur[1] = 3;
    spur.hinzu(0, z.lage());
    z.kultur[1] = 2;
    z.kultur[2] = 2;
    spur.hinzu(1, z.lage());
    EXPECT_EQ(spur.lebende(), std::vector<std::uint16_t>{4});    // 3.5
    EXPECT_EQ(spur.kulturen(), std::vector<std::uint16_t>{150}); // 1.5
}

// Two thirds of a culture alive over a point are 67 hundredths, and two
// thirds of an individual one: rounded to the nearest, not down.
TEST(Schar, AnAverageIsRoundedToTheNearest) {
    Schar schar(2, 1);
    Spur spur(schar.einteilung());
    const std::uint32_t lebende[] = {1, 1, 0};
    for (std::uint64_t g = 0; g < 3; ++g) {
        Zaehlung z;
        z.kultur[4] = lebende[g];
        spur.hinzu(g, z.lage());
    }
    EXPECT_EQ(spur.kulturen(), std::vector<std::uint16_t>{67});
    EXPECT_EQ(spur.lebende(), std::vector<std::uint16_t>{1});
}

// The ensemble chart read back: ten runs with 0 to 9 cultures alive
// throughout; the band spans the 10th to the 90th percentile, 0.9 to 8.1,
// and the median line runs at 4.5.
TEST(Schar, TheChartShowsTheBandAndTheMedianWhereTheyLie) {
    Schar schar(99, 1000);
    for (std::uint32_t r = 0; r < 10; ++r) {
        Spur spur(schar.einteilung());
        Zaehlung z;
        for (std::uint32_t k = 1; k <= r; ++k) z.kultur[k] = 5;
        for (std::uint64_t g = 0; g <= 99; ++g) spur.hinzu(g, z.lage());
        schar.hinzu(spur);
    }
    const std::string png = pngVon(schar);
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(png), "PNG"));
    // The upper panel: 230 pixels high from y = 50, cultures 0 to 9.
    const auto hoehe = [](double kulturen) { return 280 - kulturen / 9 * 230; };
    const QRgb band = qRgb(0xB4, 0xBC, 0xE4);
    for (const int x : {200, 450, 700}) {
        int dunkelste = -1, dunkelWert = 256 * 3;
        for (int y = 52; y < 279; ++y) {
            const QRgb c = bild.pixel(x, y);
            const bool imBand = y >= hoehe(8.1) - 1 && y <= hoehe(0.9) + 1;
            if (c == band) {
                EXPECT_TRUE(imBand) << x << ", " << y;
            }
            if (y > hoehe(8.1) + 1 && y < hoehe(0.9) - 1 && std::abs(y - hoehe(4.5)) > 3) {
                EXPECT_EQ(c, band) << x << ", " << y;
            }
            const int wert = qRed(c) + qGreen(c) + qBlue(c);
            if (wert < dunkelWert) {
                dunkelWert = wert;
                dunkelste = y;
            }
        }
        EXPECT_NEAR(dunkelste, hoehe(4.5), 1.0) << "the median at x = " << x;
    }
}

// The y in column x of the upper panel whose colour is nearest `farbe`.
int naechste(const QImage& bild, int x, QRgb farbe) {
    int beste = -1, abstand = 3 * 256;
    for (int y = 52; y < 279; ++y) {
        const QRgb c = bild.pixel(x, y);
        const int a = std::abs(qRed(c) - qRed(farbe)) + std::abs(qGreen(c) - qGreen(farbe)) +
                      std::abs(qBlue(c) - qBlue(farbe));
        if (a < abstand) {
            abstand = a;
            beste = y;
        }
    }
    return beste;
}

// A sweep's chart read back: each point's median at its own height in its
// own colour, and the legend's line of each point in that colour, one
// under the other; ten runs a point with the same cultures throughout.
TEST(Schar, ASweepsChartShowsEachPointInItsColour) {
    struct Punkt {
        std::uint32_t kulturen;
        QRgb farbe;
    };
    const Punkt punkte[] = {
        {2, qRgb(0x1f, 0x4e, 0x9a)}, {7, qRgb(0xd2, 0x69, 0x1e)}, {4, qRgb(0x2e, 0x8b, 0x57)}};
    std::vector<Schar> scharen;
    for (const Punkt& punkt : punkte) {
        Schar& schar = scharen.emplace_back(99, 1000);
        for (int r = 0; r < 10; ++r) {
            Spur spur(schar.einteilung());
            Zaehlung z;
            for (std::uint32_t k = 1; k <= punkt.kulturen; ++k) z.kultur[k] = 5;
            for (std::uint64_t g = 0; g <= 99; ++g) spur.hinzu(g, z.lage());
            schar.hinzu(spur);
        }
    }
    const auto png =
        sweepDiagrammZeichnen(scharen, {"cultures=2", "cultures=7", "max-age=3 cultures=4"});
    ASSERT_TRUE(std::holds_alternative<std::string>(png));
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(std::get<std::string>(png)), "PNG"));
    EXPECT_EQ(bild.size(), QSize(DIAGRAMM_BREITE, DIAGRAMM_HOEHE));
    const auto hoehe = [](double kulturen) { return 280 - kulturen / 9 * 230; };
    for (std::size_t i = 0; i < std::size(punkte); ++i) {
        SCOPED_TRACE(i);
        for (const int x : {200, 450, 700})
            EXPECT_NEAR(naechste(bild, x, punkte[i].farbe), hoehe(punkte[i].kulturen), 1.5)
                << "the median at x = " << x;
        const QRgb legende = bild.pixel(847, 57 + 20 * static_cast<int>(i));
        EXPECT_EQ(legende, punkte[i].farbe) << "its line in the legend";
    }
    // A name for each point, or no chart.
    EXPECT_TRUE(std::holds_alternative<aufruf::Fehler>(
        sweepDiagrammZeichnen(scharen, {"cultures=2", "cultures=7"})));
}

// Seven runs over generations 0 to 99, one point a generation: stopped at
// 0, at 10 twice, at 50 and at the limit; two reach it unstopped.
Schar siebenLaeufe() {
    Schar schar(99, 1000, true);
    for (const auto& [letzte, gestoppt] : std::vector<std::pair<std::uint64_t, bool>>{
             {0, true}, {10, true}, {10, true}, {50, true}, {99, true}, {99, false}, {99, false}}) {
        Spur spur(schar.einteilung());
        Lage lage{100, 0b110};
        for (std::uint64_t g = 0; g <= letzte; ++g) spur.hinzu(g, lage);
        spur.ende(gestoppt);
        schar.hinzu(spur);
    }
    return schar;
}

// The share still going at generation g counts the runs whose condition had
// not held by g; a point's percentiles are over the runs that reached it.
TEST(Schar, TheShareOfRunsStillGoingIsExact) {
    const Schar schar = siebenLaeufe();
    ASSERT_EQ(schar.laeufe(), 7u);
    const std::pair<std::uint64_t, double> anteile[] = {{0, 6.0 / 7},  {9, 6.0 / 7},  {10, 4.0 / 7},
                                                        {49, 4.0 / 7}, {50, 3.0 / 7}, {98, 3.0 / 7},
                                                        {99, 2.0 / 7}};
    for (const auto& [g, anteil] : anteile) EXPECT_DOUBLE_EQ(schar.laufend(g), anteil) << g;
    const std::pair<std::size_t, std::uint64_t> erreicht[] = {{0, 7},  {1, 6},  {10, 6}, {11, 4},
                                                              {50, 4}, {51, 3}, {99, 3}};
    for (const auto& [punkt, laeufe] : erreicht) EXPECT_EQ(schar.erreicht(punkt), laeufe) << punkt;
}

// The third panel, 145 pixels high from y = 390 with 0 to 100 %, shows the
// share still going at each generation.
TEST(Schar, TheChartShowsTheShareStillGoingWhereItLies) {
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(pngVon(siebenLaeufe())), "PNG"));
    const auto x = [](double g) { return static_cast<int>(std::lround(80 + g / 99 * 740)); };
    const auto y = [](double anteil) { return 535 - anteil * 145; };
    for (const auto& [g, anteil] :
         std::vector<std::pair<double, double>>{{5, 6.0 / 7}, {30, 4.0 / 7}, {75, 3.0 / 7}}) {
        int gefunden = -1;
        for (int py = 391; py < 535; ++py)
            if (bild.pixel(x(g), py) == qRgb(0x80, 0, 0)) gefunden = py;
        EXPECT_NEAR(gefunden, y(anteil), 1.5) << "at generation " << g;
    }
}

// Twelve runs with two cultures throughout, three of them stopped at
// generation 40: past it fewer than ten go on, and only the median is drawn.
TEST(Schar, TheBandIsHiddenWhereFewerThanTenRunsGoOn) {
    Schar schar(99, 1000, true);
    for (int r = 0; r < 12; ++r) {
        Spur spur(schar.einteilung());
        const std::uint64_t letzte = r < 3 ? 40 : 99;
        for (std::uint64_t g = 0; g <= letzte; ++g)
            spur.hinzu(g, Lage{10, static_cast<std::uint16_t>(r % 2 == 0 ? 0b110 : 0b1110)});
        spur.ende(r < 3);
        schar.hinzu(spur);
    }
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(pngVon(schar)), "PNG"));
    const QRgb band = qRgb(0xB4, 0xBC, 0xE4), linie = qRgb(0x00, 0x00, 0x80);
    const auto zaehle = [&](int x, QRgb farbe) {
        int n = 0;
        for (int py = 51; py < 195; ++py) n += bild.pixel(x, py) == farbe ? 1 : 0;
        return n;
    };
    const int vorher = 80 + 20 * 740 / 99, nachher = 80 + 70 * 740 / 99;
    EXPECT_GT(zaehle(vorher, band), 5) << "the band before generation 40";
    EXPECT_EQ(zaehle(nachher, band), 0) << "no band after it";
    EXPECT_GT(zaehle(nachher, linie), 0) << "the median after it";
}

// How many pixels of the band and of the median line the upper panel of an
// ensemble chart shows at x.
struct Panel {
    QImage bild;
    int zaehle(int x, QRgb farbe) const {
        int n = 0;
        for (int py = 51; py < 195; ++py) n += bild.pixel(x, py) == farbe ? 1 : 0;
        return n;
    }
};

// Exactly ten runs still going still show the band: only fewer hide it.
TEST(Schar, TheBandIsShownWhereExactlyTenRunsGoOn) {
    Schar schar(99, 1000, true);
    for (int r = 0; r < 13; ++r) {
        Spur spur(schar.einteilung());
        const std::uint64_t letzte = r < 3 ? 40 : 99;
        for (std::uint64_t g = 0; g <= letzte; ++g)
            spur.hinzu(g, Lage{10, static_cast<std::uint16_t>(r % 2 == 0 ? 0b110 : 0b1110)});
        spur.ende(r < 3);
        schar.hinzu(spur);
    }
    Panel p;
    ASSERT_TRUE(p.bild.loadFromData(QByteArray::fromStdString(pngVon(schar)), "PNG"));
    EXPECT_GT(p.zaehle(80 + 70 * 740 / 99, qRgb(0xB4, 0xBC, 0xE4)), 5) << "the band after 40";
}

// Without a stop condition every run reaches every point, and the band is
// drawn however few the runs are.
TEST(Schar, TheBandOfFewerThanTenRunsWithoutAStopConditionIsShown) {
    Schar schar(99, 1000);
    for (int r = 0; r < 3; ++r) {
        Spur spur(schar.einteilung());
        for (std::uint64_t g = 0; g <= 99; ++g)
            spur.hinzu(g, Lage{10, static_cast<std::uint16_t>(r == 0   ? 0b10
                                                              : r == 1 ? 0b110
                                                                       : 0b11110)});
        spur.ende(false);
        schar.hinzu(spur);
    }
    Panel p;
    ASSERT_TRUE(p.bild.loadFromData(QByteArray::fromStdString(pngVon(schar)), "PNG"));
    for (const int x : {200, 450, 700})
        EXPECT_GT(p.zaehle(x, qRgb(0xB4, 0xBC, 0xE4)), 5) << "the band at x = " << x;
}

} // namespace

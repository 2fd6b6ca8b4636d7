// The course of a run and of an ensemble for their charts: points averaged
// over their generations, percentiles across the runs, the trace a worker
// sends, and the chart read back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "ausgabe.h"
#include "ensemble.h"
#include "optionen.h"
#include "prueflauf.h"
#include "weltdatei.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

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
    const std::string png = scharDiagrammZeichnen(schar);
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

} // namespace

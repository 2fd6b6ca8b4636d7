#include "tests/model/welt.h"

#include <cstring>
#include <random>

namespace {

using namespace testwelt;

// Cells alternate empty, young, adult along the rows: stage = (index mod 3).
std::vector<std::int32_t> skriptFuerStufen(int zellen) {
    std::vector<std::int32_t> s;
    for (int i = 0; i < zellen; ++i) {
        const int stufe = i % 3;
        s.push_back(stufe);
        if (stufe != 0) {
            s.push_back(i % 2);       // sex - 1
            s.push_back(i % 9);       // power - 1
            s.push_back((i / 3) % 9); // culture - 1
        }
    }
    return s;
}

TEST(Zufall, DrawsRowByRowStageThenSexPowerCultureForOccupiedCellsOnly) {
    RAUM w{};
    SkriptQuelle q(skriptFuerStufen(ZELLEN));
    ZUFALL(w, q);
    EXPECT_EQ(q.uebrig(), 0u);

    std::vector<std::int32_t> erwartet;
    for (int i = 0; i < ZELLEN; ++i) {
        erwartet.push_back(3);
        if (i % 3 != 0) erwartet.insert(erwartet.end(), {2, 9, 9});
    }
    EXPECT_EQ(q.bereiche, erwartet);
    EXPECT_EQ(q.bereiche.size(), static_cast<std::size_t>(ZELLEN + 3 * 1280));

    for (int i = 0; i < ZELLEN; ++i) {
        const DAROZA& d = w(i % SPALTEN + 1, i / SPALTEN + 1); // row by row
        SCOPED_TRACE(i);
        ASSERT_EQ(d.STATUS, i % 3);
        if (d.STATUS == LEER) {
            EXPECT_EQ(d, DAROZA{});
        } else {
            EXPECT_EQ(d.GESCHLECHT, 1 + i % 2);
            EXPECT_EQ(d.MACHT, 1 + i % 9);
            EXPECT_EQ(d.KULTUR, 1 + (i / 3) % 9);
        }
    }
}

TEST(Zufall, OverwritesAnOldPopulationAndStartsEveryCellAtAgeZero) {
    RAUM w;
    for (auto& spalte : w.Z)
        for (auto& d : spalte) d = erwachsen(MAENNLICH, 9, 9, 200);
    RAUM b{};
    b(3, 3) = jung(WEIBLICH, 2, 2, 7);
    const RAUM bVorher = b;

    Mt19937Quelle q(7);
    ZUFALL(w, q);
    int leer = 0;
    for (const auto& spalte : w.Z) {
        for (const DAROZA& d : spalte) {
            EXPECT_EQ(d.ALTER, 0);
            ASSERT_LE(d.STATUS, 2);
            if (d.STATUS == LEER) {
                ++leer;
                EXPECT_EQ(d, DAROZA{});
            } else {
                EXPECT_TRUE(d.GESCHLECHT == 1 || d.GESCHLECHT == 2);
                EXPECT_TRUE(d.MACHT >= 1 && d.MACHT <= 9);
                EXPECT_TRUE(d.KULTUR >= 1 && d.KULTUR <= 9);
            }
        }
    }
    EXPECT_GT(leer, 500);
    EXPECT_LT(leer, 780);
    EXPECT_EQ(b, bVorher);
}

TEST(Mt19937Quelle, AGivenSeedGivesTheSameDrawsEverywhere) {
    Mt19937Quelle q(20261215);
    std::vector<std::int32_t> gezogen;
    for (int n : {3, 2, 9, 9, 15, 2, 1, 1000000}) gezogen.push_back(q.ziehe(n));
    // Fixed by the standard's definition of mt19937_64 and our own reduction.
    EXPECT_EQ(gezogen, (std::vector<std::int32_t>{0, 0, 7, 1, 7, 1, 0, 206680}));
}

TEST(Mt19937Quelle, StaysInRangeAndReachesEveryValue) {
    Mt19937Quelle q(1);
    for (int n : {1, 2, 3, 9, 15}) {
        std::vector<int> gesehen(static_cast<std::size_t>(n));
        for (int i = 0; i < 2000; ++i) {
            const int v = q.ziehe(n);
            ASSERT_TRUE(v >= 0 && v < n);
            ++gesehen[static_cast<std::size_t>(v)];
        }
        for (int c : gesehen) EXPECT_GT(c, 2000 / n / 2);
    }
}

// The engine against the library's std::mt19937_64 in lockstep, number for
// number across many blocks: seeds at the edges and the one the standard
// names, read one at a time and in pieces of every length across a block's
// end, and equal states wherever the same count was read.
class Engine : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Engine, GivesTheLibrarysNumbersOneAtATime) {
    std::mt19937_64 bibliothek(GetParam());
    Mt19937Quelle q(GetParam());
    for (int i = 0; i < 10 * 312 + 17; ++i) ASSERT_EQ(q.roh(), bibliothek()) << "number " << i;
}

TEST_P(Engine, GivesTheLibrarysNumbersInPiecesAndStaysInStep) {
    std::mt19937_64 bibliothek(GetParam());
    Mt19937Quelle stueckweise(GetParam());
    Mt19937Quelle einzeln(GetParam());
    std::vector<std::uint64_t> stueck;
    for (std::size_t laenge : {0u, 1u, 2u, 5u, 311u, 312u, 313u, 64u, 1000u, 3u, 624u}) {
        stueck.assign(laenge, 0);
        stueckweise.roh(stueck.data(), laenge);
        for (std::size_t i = 0; i < laenge; ++i) {
            ASSERT_EQ(stueck[i], bibliothek()) << "piece of " << laenge << ", number " << i;
            einzeln.roh();
        }
        ASSERT_TRUE(stueckweise == einzeln) << "after a piece of " << laenge;
    }
    einzeln.roh();
    EXPECT_FALSE(stueckweise == einzeln);
}

TEST_P(Engine, DrawsAsTheReductionOfTheLibrarysNumbers) {
    std::mt19937_64 bibliothek(GetParam());
    Mt19937Quelle q(GetParam());
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t n = 1 + i % 17;
        const auto bereich = static_cast<std::uint64_t>(n);
        std::uint64_t wert = bibliothek();
        while (wert < Mt19937Quelle::schwelle(bereich)) wert = bibliothek();
        ASSERT_EQ(q.ziehe(n), static_cast<std::int32_t>(wert % bereich)) << "draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Saaten, Engine,
                         ::testing::Values(0u, 1u, 5489u, 20261215u, 0xFFFFFFFFFFFFFFFFu,
                                           0x8000000000000000u));

// A source taken up again from its state gives the library's numbers on, at
// every place in a block: before the first, at its start and end, past it.
TEST_P(Engine, GoesOnFromItsStateAtEveryPlaceInABlock) {
    for (const int gelesen : {0, 1, 311, 312, 313, 2 * 312 + 5}) {
        std::mt19937_64 bibliothek(GetParam());
        Mt19937Quelle q(GetParam());
        for (int i = 0; i < gelesen; ++i) ASSERT_EQ(q.roh(), bibliothek());
        auto wieder = Mt19937Quelle::aus(q.stand());
        ASSERT_TRUE(wieder) << "after " << gelesen;
        EXPECT_TRUE(*wieder == q) << "after " << gelesen;
        EXPECT_EQ(wieder->stand(), q.stand());
        for (int i = 0; i < 2 * 312; ++i)
            ASSERT_EQ(wieder->roh(), bibliothek()) << "after " << gelesen << ", number " << i;
    }
}

// States no engine stands at: a place past the block, and the numbers from
// which the recurrence makes nothing but 0 (only the oldest number's lower
// 31 bits set, which it never reads).
TEST(Engine, RefusesAStateItNeverReaches) {
    Mt19937Quelle::Stand hinter = Mt19937Quelle(1).stand();
    hinter.stelle = Mt19937Quelle::N + 1;
    Mt19937Quelle::Stand null{};
    null.zahlen[0] = 0x7FFFFFFF;
    null.stelle = 5;
    EXPECT_FALSE(Mt19937Quelle::aus(hinter));
    EXPECT_FALSE(Mt19937Quelle::aus(null));
    null.zahlen[0] = 0x80000000; // one bit the recurrence reads
    EXPECT_TRUE(Mt19937Quelle::aus(null));
}

TEST(Engine, TheTenThousandthNumberOfTheDefaultSeedIsTheStandards) {
    Mt19937Quelle q(5489); // std::mt19937_64's default seed
    for (int i = 1; i < 10000; ++i) q.roh();
    EXPECT_EQ(q.roh(), 9981545732273789042u);
}

} // namespace

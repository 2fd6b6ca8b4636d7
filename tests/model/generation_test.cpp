/*
 * Checks GENERATION from the fixture world. Over 300 seeded generations, reseeded halfway, each
 * next cell must be a state zustaende allows after the old one, and each source cell must come
 * back with its age one higher. The cursors X and Y must also end at XA and YA. Further tests pin
 * down the order in which the sweep visits cells and makes its draws, the wrap of empty cells'
 * ages at 256, and that one seed repeats a run.
 */
#include "tests/gemeinsam/zustaende.h"
#include "tests/model/welt.h"

namespace {

using namespace testwelt;

::testing::AssertionResult erlaubterNachfolger(const DAROZA& vorher, const DAROZA& d) {
    if (zustaende::erlaubterNachfolger(vorher, d)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << zustaende::text(vorher) << " -> " << zustaende::text(d);
}

class Generationen : public Welt, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(Generationen, EveryCellTakesAnAllowedStateAndTheSourceOnlyAges) {
    Mt19937Quelle q(GetParam());
    ZUFALL(A, q);
    for (int g = 0; g < 300; ++g) {
        if (g == 150) ZUFALL(A, q); // a reseed in mid-run, ages from the run
        const RAUM vorher = A;
        GENERATION(A, B, q);
        EXPECT_EQ(X, XA);
        EXPECT_EQ(Y, YA);
        for (int x = 1; x <= SPALTEN; ++x) {
            for (int y = 1; y <= ZEILEN; ++y) {
                ASSERT_TRUE(erlaubterNachfolger(vorher(x, y), B(x, y)))
                    << "[" << x << ", " << y << "] g " << g;
                // GENERATION ages the source world in place, so A must equal the old cell with
                // ALTER one higher.
                DAROZA gealtert = vorher(x, y);
                ++gealtert.ALTER;
                ASSERT_EQ(A(x, y), gealtert);
            }
        }
        A = B;
    }
}

INSTANTIATE_TEST_SUITE_P(Saaten, Generationen, ::testing::Values(1u, 42u, 20261215u));

TEST_F(Welt, TheSweepStartsAtTheTopLeftAndVisitsRowsOuterColumnsInner) {
    X = XA->V; // where the cursors stand right after the rings are built
    Y = YA->V;
    Mt19937Quelle q(5);
    ZUFALL(A, q);
    int i = 0;
    // The hook sees cells row by row, column fastest: call i is at column i % SPALTEN + 1 and row
    // i / SPALTEN + 1, so call number SPALTEN is at [1, 2].
    GENERATION(A, B, q, [&](std::int32_t x, std::int32_t y, const DAROZA& zelle) {
        EXPECT_EQ(x, i % SPALTEN + 1);
        EXPECT_EQ(y, i / SPALTEN + 1);
        EXPECT_EQ(&zelle, &B(x, y)); // called once the cell is stored
        ++i;
    });
    EXPECT_EQ(i, ZELLEN);
}

TEST_F(Welt, DrawsComeInTheOrderOfTheSweep) {
    // A pair two apart in row 1 gives births at column 31 in rows 24, 1 and
    // 2; two young males of one culture in row 3 each draw their power.
    A(30, 1) = erwachsen(MAENNLICH, 7, 4);
    A(32, 1) = erwachsen(WEIBLICH, 7, 1);
    A(10, 3) = jung(MAENNLICH, 2, 1);
    A(11, 3) = jung(MAENNLICH, 2, 1);
    SkriptQuelle q({0, 1, 4, 6, 0});
    GENERATION(A, B, q);
    // Draws follow the sweep, not the set-up: the births in rows 1 and 2 draw from 2, the two
    // row-3 males from 15, and the row-24 birth last from 2; the values 0, 1 and 0 make those
    // births female, male and female.
    EXPECT_EQ(q.bereiche, (std::vector<std::int32_t>{2, 2, 15, 15, 2}));
    EXPECT_EQ(B(31, 1), (DAROZA{JUNGTIER, 0, WEIBLICH, 7, 4}));
    EXPECT_EQ(B(31, 2), (DAROZA{JUNGTIER, 0, MAENNLICH, 7, 4}));
    EXPECT_EQ(B(10, 3), erwachsen(MAENNLICH, 2, 4, 1));
    EXPECT_EQ(B(11, 3), erwachsen(MAENNLICH, 2, 6, 1));
    EXPECT_EQ(B(31, 24), (DAROZA{JUNGTIER, 0, WEIBLICH, 7, 4}));
}

TEST_F(Welt, AnEmptyWorldCountsItsAgesRoundTo256) {
    // The script is empty because no cell is alive; after 256 generations the age wraps to 0 and
    // the world equals a default one again.
    for (int g = 1; g <= 256; ++g) {
        SkriptQuelle keineWuerfe;
        GENERATION(A, B, keineWuerfe);
        A = B;
        ASSERT_EQ(A(17, 9).ALTER, g % 256);
    }
    EXPECT_EQ(A, RAUM{});
}

TEST_F(Welt, TheSameSeedGivesTheSameRun) {
    auto lauf = [] {
        Mt19937Quelle q(99);
        A = {};
        ZUFALL(A, q);
        for (int g = 0; g < 50; ++g) {
            GENERATION(A, B, q);
            A = B;
        }
        return A;
    };
    const RAUM erster = lauf();
    EXPECT_EQ(lauf(), erster);
}

} // namespace

/*
 * Checks NEU, which returns the next state of the centre cell, against a table of cell rules and
 * against every power draw a young male can receive. Each case fills the neighbourhood and scripts
 * the random draws. It then checks the returned cell, the exact ranges requested and that every
 * scripted draw was used up. It also checks that the only change to the world is the centre cell's
 * age rising by one.
 */
#include "tests/model/welt.h"

namespace {

using namespace testwelt;

// A table row holds the centre cell, its neighbours, the scripted draws, the expected returned
// cell and the exact list of ranges NEU must request, in order.
struct Regel {
    const char* name;
    DAROZA zelle;
    std::vector<std::pair<int, DAROZA>> nachbarn; // place index, cell
    std::vector<std::int32_t> wuerfe;             // scripted draws
    DAROZA naechste;
    std::vector<std::int32_t> bereiche; // ranges the rule must ask for
};

class Zellregel : public Welt, public ::testing::WithParamInterface<Regel> {};

TEST_P(Zellregel, FollowsTheRuleTable) {
    const Regel& r = GetParam();
    for (const auto& [platz, d] : r.nachbarn) nachbar(platz) = d;
    mitte() = r.zelle;
    // Copies taken before the call let the test prove that NEU only ages the centre in place and
    // leaves everything else as it was.
    const ZAHL x = X, y = Y;
    RAUM erwartet = A;
    // The cast keeps the age in uint8 range, so 255 plus 1 is expected to become 0, which the wrap
    // rows rely on.
    erwartet(X->I, Y->I).ALTER = static_cast<std::uint8_t>(r.zelle.ALTER + 1);

    SkriptQuelle q(r.wuerfe);
    EXPECT_EQ(NEU(A, X, Y, q), r.naechste);
    EXPECT_EQ(q.bereiche, r.bereiche);
    // Leftover draws would mean NEU skipped a draw that the row scripted.
    EXPECT_EQ(q.uebrig(), 0u);
    // The source cell ages whatever the outcome, and nothing else changes.
    EXPECT_EQ(A, erwartet);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Y, y);
}

// The value-initialised cell, which the table expects for each death and for an empty cell whose
// age wraps from 255 to 0.
const DAROZA LEER0{};
const std::vector<std::int32_t> KEINE{};

// The rows encode the rules. An adult with no neighbour of its own culture dies, and one that
// reaches 8 dies, but 255 wraps to 0 and lives. A young cell dies beside an adult male of another
// culture, and a young male also dies beside a stronger adult male of his own culture. A young
// female grows up at age 1 beside an adult male of her culture, and otherwise dies, as she does at
// age 8. A young male beside an equal adult male of his culture draws a new power from a range of
// 15. A young cell of sex 0 only ages.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zellregel,
    ::testing::Values(
        Regel{"EmptyStaysEmptyAndAges",
              {LEER, 41, 0, 0, 0},
              {{0, erwachsen(WEIBLICH, 2, 2)}},
              KEINE,
              {LEER, 42, 0, 0, 0},
              KEINE},
        Regel{"EmptyAgeWrapsFrom255", {LEER, 255, 0, 0, 0}, {}, KEINE, LEER0, KEINE},
        Regel{"EmptyReceivesANewborn",
              {LEER, 5, 0, 0, 0},
              {{0, erwachsen(WEIBLICH, 2, 1)}, {7, erwachsen(MAENNLICH, 2, 6)}},
              {1},
              {JUNGTIER, 0, MAENNLICH, 2, 6},
              {2}},
        Regel{"IsolatedAdultDies",
              erwachsen(WEIBLICH, 3, 3, 2),
              {{1, erwachsen(MAENNLICH, 4, 4)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"IsolationIsAskedBeforeAge", erwachsen(WEIBLICH, 3, 3, 200), {}, KEINE, LEER0, KEINE},
        Regel{"AdultAtSevenLivesOn",
              erwachsen(MAENNLICH, 3, 3, 7),
              {{5, jung(WEIBLICH, 3, 1)}},
              KEINE,
              erwachsen(MAENNLICH, 3, 3, 8),
              KEINE},
        Regel{"AdultAtEightDiesOfAge",
              erwachsen(MAENNLICH, 3, 3, 8),
              {{5, jung(WEIBLICH, 3, 1)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"AdultAt255WrapsAndLives",
              erwachsen(WEIBLICH, 3, 3, 255),
              {{5, jung(WEIBLICH, 3, 1)}},
              KEINE,
              erwachsen(WEIBLICH, 3, 3, 0),
              KEINE},
        Regel{"AdultIgnoresStrongAndForeignMales",
              erwachsen(MAENNLICH, 3, 2, 4),
              {{0, erwachsen(WEIBLICH, 3, 1)},
               {1, erwachsen(MAENNLICH, 3, 9)},
               {2, erwachsen(MAENNLICH, 8, 9)}},
              KEINE,
              erwachsen(MAENNLICH, 3, 2, 5),
              KEINE},
        Regel{"YoungDiesBesideAForeignAdultMale",
              jung(WEIBLICH, 4, 2),
              {{1, erwachsen(MAENNLICH, 4, 5)}, {6, erwachsen(MAENNLICH, 2, 1)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"YoungMaleDiesBesideAWeakerForeignAdultMale",
              jung(MAENNLICH, 4, 5),
              {{1, erwachsen(MAENNLICH, 2, 1)}, {6, jung(WEIBLICH, 4, 3)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"YoungFemaleGrowsUpBesideAMaleOfHerCulture",
              jung(WEIBLICH, 4, 7),
              {{1, erwachsen(MAENNLICH, 4, 2)}},
              KEINE,
              erwachsen(WEIBLICH, 4, 7, 1),
              KEINE},
        Regel{"YoungFemaleWithoutAdultMaleDies",
              jung(WEIBLICH, 4, 7),
              {{1, erwachsen(WEIBLICH, 4, 2)}, {3, erwachsen(WEIBLICH, 4, 2)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"YoungFemaleTooOldDies",
              jung(WEIBLICH, 4, 7, 8),
              {{1, erwachsen(MAENNLICH, 4, 2)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"YoungMaleBesideAnEqualMaleDraws",
              jung(MAENNLICH, 4, 5),
              {{4, erwachsen(MAENNLICH, 4, 5)}},
              {3},
              erwachsen(MAENNLICH, 4, 3, 1),
              {15}},
        Regel{"YoungMaleBesideAStrongerMaleDiesWithoutADraw",
              jung(MAENNLICH, 4, 5),
              {{4, erwachsen(MAENNLICH, 4, 6)}},
              KEINE,
              LEER0,
              KEINE},
        Regel{"YoungOfNoSexIsLeftAsItIs",
              {JUNGTIER, 2, 0, 4, 5},
              {{4, erwachsen(WEIBLICH, 4, 6)}},
              KEINE,
              {JUNGTIER, 3, 0, 4, 5},
              KEINE}),
    [](const auto& info) { return std::string(info.param.name); });

// A young male of culture 6 and power 9, beside a young female of his culture and with no adult
// male, must request one power draw from a range of 15, whatever the draw turns out to be.
class Machtwurf : public Welt, public ::testing::WithParamInterface<int> {};

TEST_P(Machtwurf, DrawsOneToNineGiveThePowerTheRestKill) {
    const int wurf = GetParam();
    mitte() = jung(MAENNLICH, 6, 9);
    nachbar(2) = jung(WEIBLICH, 6, 1);
    SkriptQuelle q({wurf});
    const DAROZA naechste = NEU(A, X, Y, q);
    // Draws 1 through 9 become the new power at adult age 1, while draws 0 and 10 to 14 leave the
    // value-initialised cell.
    if (wurf >= 1 && wurf <= 9)
        EXPECT_EQ(naechste, erwachsen(MAENNLICH, 6, static_cast<std::uint8_t>(wurf), 1));
    else
        EXPECT_EQ(naechste, DAROZA{});
    EXPECT_EQ(q.bereiche, std::vector<std::int32_t>{15});
}

// Range(0, 15) yields 0 through 14, one case for each value from 0 up to one less than the
// requested range of 15.
INSTANTIATE_TEST_SUITE_P(JederWurf, Machtwurf, ::testing::Range(0, 15));

} // namespace

/*
 * Checks the birth rule KIND against a table of neighbourhoods and one case that crosses the
 * world's corner. Each row fills chosen neighbour places around an empty centre, then runs KIND
 * once for each scripted sex draw. It compares the written cell and the list of ranges requested
 * from the scripted source. The table expects a birth only where an adult female and an adult male
 * share a culture from 1 to 9 and the male's power is above zero.
 */
#include "tests/model/welt.h"

namespace {

using namespace testwelt;

// One table row gives the neighbours to place and the newborn's expected culture and power. A
// culture of 0 means no birth, so the centre must come back unchanged.
struct Geburt {
    const char* name;
    std::vector<std::pair<int, DAROZA>> nachbarn; // place index, cell
    int kultur;                                   // 0: no birth
    int macht;
};

class Geburtsregel : public Welt, public ::testing::WithParamInterface<Geburt> {};

TEST_P(Geburtsregel, FollowsTheBirthTable) {
    const Geburt& g = GetParam();
    // Places are neighbour indices, and the rows use 0 through 7; later entries overwrite earlier
    // ones at the same place.
    for (const auto& [platz, d] : g.nachbarn) nachbar(platz) = d;
    // The centre starts empty at age 17, so the expected newborn age of 0 shows that the age is
    // reset, not carried over.
    mitte() = DAROZA{LEER, 17, 0, 0, 0};

    // Running draws 0 and 1 covers both sexes. The expected third field is 1 plus the draw, so a
    // draw of 1 must give MAENNLICH, as the corner test also expects.
    for (std::int32_t wurf : {0, 1}) {
        // A draw is scripted only when a birth is expected, so the no-birth branch also checks
        // that KIND asks for no range at all.
        SkriptQuelle q(g.kultur ? std::vector<std::int32_t>{wurf} : std::vector<std::int32_t>{});
        DAROZA ergebnis{9, 9, 9, 9, 9}; // written whatever it held
        KIND(A, X, Y, ergebnis, q);
        if (g.kultur) {
            EXPECT_EQ(ergebnis, (DAROZA{JUNGTIER, 0, static_cast<std::uint8_t>(1 + wurf),
                                        static_cast<std::uint8_t>(g.kultur),
                                        static_cast<std::uint8_t>(g.macht)}));
            // Exactly one request, for a range of 2, is allowed: the newborn's sex.
            EXPECT_EQ(q.bereiche, std::vector<std::int32_t>{2});
        } else {
            // Without a birth the result must be a copy of the centre cell, replacing the 9s.
            EXPECT_EQ(ergebnis, mitte());
            EXPECT_TRUE(q.bereiche.empty());
        }
    }
}

// Adult female of culture 3 and power 1, shared by several rows.
const DAROZA W3 = erwachsen(WEIBLICH, 3, 1);

// Rows fix the tie rules: the culture whose strongest male has the most power wins, equal power
// goes to the lower culture, the power is that of the strongest male of the winning culture, and a
// male counts only beside a female of his own culture.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Geburtsregel,
    ::testing::Values(
        Geburt{"AllEmpty", {}, 0, 0},
        Geburt{"AdultFemalesOnly", {{0, W3}, {7, erwachsen(WEIBLICH, 4, 2)}}, 0, 0},
        Geburt{"AdultMalesOnly",
               {{0, erwachsen(MAENNLICH, 3, 4)}, {1, erwachsen(MAENNLICH, 3, 5)}},
               0,
               0},
        Geburt{"PairOfDifferentCultures", {{2, W3}, {5, erwachsen(MAENNLICH, 5, 5)}}, 0, 0},
        Geburt{"YoungPair", {{2, jung(WEIBLICH, 3, 1)}, {5, jung(MAENNLICH, 3, 5)}}, 0, 0},
        Geburt{"YoungFemaleAdultMale",
               {{2, jung(WEIBLICH, 3, 1)}, {5, erwachsen(MAENNLICH, 3, 5)}},
               0,
               0},
        Geburt{"YoungMaleAdultFemale", {{2, W3}, {5, jung(MAENNLICH, 3, 5)}}, 0, 0},
        Geburt{"OnePair", {{0, W3}, {7, erwachsen(MAENNLICH, 3, 4)}}, 3, 4},
        Geburt{"StrongerCultureWins",
               {{0, erwachsen(WEIBLICH, 2, 1)},
                {1, erwachsen(MAENNLICH, 2, 4)},
                {3, erwachsen(WEIBLICH, 7, 1)},
                {6, erwachsen(MAENNLICH, 7, 9)}},
               7,
               9},
        Geburt{"LowerCultureWinsOnEqualPower",
               {{6, erwachsen(WEIBLICH, 4, 1)},
                {7, erwachsen(MAENNLICH, 4, 6)},
                {0, erwachsen(WEIBLICH, 2, 1)},
                {1, erwachsen(MAENNLICH, 2, 6)}},
               2,
               6},
        Geburt{"StrongestMaleOfTheCultureGivesThePower",
               {{0, W3}, {3, erwachsen(MAENNLICH, 3, 2)}, {4, erwachsen(MAENNLICH, 3, 8)}},
               3,
               8},
        Geburt{"StrongMaleWithoutFemaleDoesNotCount",
               {{0, erwachsen(MAENNLICH, 5, 9)},
                {1, erwachsen(WEIBLICH, 1, 1)},
                {2, erwachsen(MAENNLICH, 1, 1)}},
               1,
               1},
        Geburt{"MaleOfPowerZeroNeverWins", {{0, W3}, {1, erwachsen(MAENNLICH, 3, 0)}}, 0, 0},
        Geburt{"CulturesOutsideOneToNineCountForNothing",
               {{0, erwachsen(WEIBLICH, 0, 1)},
                {1, erwachsen(MAENNLICH, 0, 9)},
                {2, erwachsen(WEIBLICH, 10, 1)},
                {3, erwachsen(MAENNLICH, 10, 9)},
                {4, erwachsen(WEIBLICH, 255, 1)},
                {5, erwachsen(MAENNLICH, 255, 9)}},
               0,
               0},
        Geburt{"ValidPairBesideCulturesOutsideTheRange",
               {{0, erwachsen(WEIBLICH, 200, 1)},
                {1, erwachsen(MAENNLICH, 200, 9)},
                {6, erwachsen(WEIBLICH, 9, 1)},
                {7, erwachsen(MAENNLICH, 9, 2)}},
               9,
               2}),
    [](const auto& info) { return std::string(info.param.name); });

// With the centre at (1,1), the cells at (80,24) and (80,1) must count as neighbours, so the
// neighbourhood has to wrap across both edges; the scripted draw 1 yields a male of culture 6 and
// power 3.
TEST_F(Welt, ParentsAcrossTheCornerOfTheWorld) {
    stelle(1, 1);
    A(80, 24) = erwachsen(WEIBLICH, 6, 1);
    A(80, 1) = erwachsen(MAENNLICH, 6, 3);
    SkriptQuelle q({1});
    DAROZA ergebnis = mitte();
    KIND(A, X, Y, ergebnis, q);
    EXPECT_EQ(ergebnis, (DAROZA{JUNGTIER, 0, MAENNLICH, 6, 3}));
}

} // namespace

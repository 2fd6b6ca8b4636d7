/*
 * Checks the four neighbourhood queries on the cells around the cursors X and Y: whether all eight
 * neighbours are empty, whether a foreign adult male is near, whether a stronger male is near, and
 * which male's culture a cell takes. Each test puts a centre cell at the cursors through the Welt
 * fixture and writes neighbours by their place index, wrapping at the edges. One parametrised
 * suite repeats the basic checks for all eight places around a middle cell and both wrapping
 * corners. Further tests cover the corners directly, the choice among several males, equal power
 * in examination order, and whether the queries change the world or the cursors.
 */
#include "tests/model/welt.h"

#include <sstream>
#include <tuple>

namespace {

using namespace testwelt;

// Every test, for every one of the eight places, around a centre in the
// middle and in both corners where the rings wrap.
class JederPlatz : public Welt,
                   public ::testing::WithParamInterface<std::tuple<std::pair<int, int>, int>> {
protected:
    // Welt::SetUp must run first: it builds the rings `stelle` walks and clears A. The centre is
    // an adult female of culture 5 and power 5, the reference for every check in this suite.
    void SetUp() override {
        Welt::SetUp();
        const auto [zentrum, platz] = GetParam();
        stelle(zentrum.first, zentrum.second);
        platz_ = platz;
        mitte() = erwachsen(WEIBLICH, 5, 5);
    }
    // Overwrites the same place on each call, so every check sees only the latest neighbour, with
    // the rest of the world empty.
    bool nurDortFremdesMaennchen(DAROZA d) {
        nachbar(platz_) = d;
        return UMGEBUNGMAENNLICHERERWACHSENER(A, X, Y);
    }
    int platz_ = 0;
};

// Only the culture has to differ: a power of 1 still counts, while a male of the centre's own
// culture, an adult female or a young male does not.
TEST_P(JederPlatz, OnlyAnAdultMaleOfAnotherCultureIsForeign) {
    EXPECT_TRUE(nurDortFremdesMaennchen(erwachsen(MAENNLICH, 6, 1)));
    EXPECT_FALSE(nurDortFremdesMaennchen(erwachsen(MAENNLICH, 5, 9)));
    EXPECT_FALSE(nurDortFremdesMaennchen(erwachsen(WEIBLICH, 6, 9)));
    EXPECT_FALSE(nurDortFremdesMaennchen(jung(MAENNLICH, 6, 9)));
}

// A young female of culture 5 is enough to end isolation; her stage and sex do not matter here.
TEST_P(JederPlatz, OneNeighbourOfTheOwnCultureEndsIsolation) {
    EXPECT_TRUE(UMGEBUNGLEER(A, X, Y));
    nachbar(platz_) = jung(WEIBLICH, 5, 1);
    EXPECT_FALSE(UMGEBUNGLEER(A, X, Y));
}

// The comparison is against the centre's power 5. An equal 5 does not count, and a 6 counts even
// from culture 2. A female or young male of power 9 never counts.
TEST_P(JederPlatz, OnlyAStrictlyStrongerAdultMaleCounts) {
    nachbar(platz_) = erwachsen(MAENNLICH, 5, 5);
    EXPECT_FALSE(STAERKERESMAENNCHEN(A, X, Y));
    nachbar(platz_) = erwachsen(MAENNLICH, 2, 6);
    EXPECT_TRUE(STAERKERESMAENNCHEN(A, X, Y));
    nachbar(platz_) = erwachsen(WEIBLICH, 5, 9);
    EXPECT_FALSE(STAERKERESMAENNCHEN(A, X, Y));
    nachbar(platz_) = jung(MAENNLICH, 5, 9);
    EXPECT_FALSE(STAERKERESMAENNCHEN(A, X, Y));
}

// 0 stands for no qualifying male. A lone adult male of power 1 is enough to pass on his culture
// 7.
TEST_P(JederPlatz, TheLoneAdultMaleGivesHisCulture) {
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 0);
    nachbar(platz_) = erwachsen(MAENNLICH, 7, 1);
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 7);
}

// Builds names from the centre and the place number counted from 1, for example centre (40, 12)
// with place index 0 gives "x40y12_platz1".
std::string platzName(const ::testing::TestParamInfo<JederPlatz::ParamType>& info) {
    const auto zentrum = std::get<0>(info.param);
    std::ostringstream name;
    name << 'x' << zentrum.first << 'y' << zentrum.second << "_platz"
         << std::get<1>(info.param) + 1;
    return name.str();
}

// Three centres times eight places make 24 instances. At [1, 1] and [80, 24] some neighbours lie
// across the opposite edges.
INSTANTIATE_TEST_SUITE_P(MitteUndEcken, JederPlatz,
                         ::testing::Combine(::testing::Values(std::pair{40, 12}, std::pair{1, 1},
                                                              std::pair{80, 24}),
                                            ::testing::Range(0, 8)),
                         platzName);

using Umgebung = Welt;

// From [1, 1], each male added has more power than the one before, so the answer switches to his
// culture: power 3 gives 1, then 4 gives 2, then 5 gives 3.
TEST_F(Umgebung, CornerNeighboursComeFromTheOppositeEdges) {
    stelle(1, 1);
    A(80, 24) = erwachsen(MAENNLICH, 1, 3); // (-1, -1)
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 1);
    A(2, 24) = erwachsen(MAENNLICH, 2, 4); // (+1, -1)
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 2);
    A(80, 2) = erwachsen(MAENNLICH, 3, 5); // (-1, +1)
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 3);
    stelle(80, 24);
    // Clears the earlier males; [80, 24] is now the centre, and [1, 1] is its (+1, +1) neighbour.
    A = {};
    A(1, 1) = erwachsen(MAENNLICH, 4, 1); // (+1, +1)
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 4);
}

// A living centre with nothing around: isolated, no foreign or stronger male, and no culture to
// take.
TEST_F(Umgebung, AllEmptyAroundALivingCentre) {
    mitte() = jung(MAENNLICH, 5, 5);
    EXPECT_TRUE(UMGEBUNGLEER(A, X, Y));
    EXPECT_FALSE(UMGEBUNGMAENNLICHERERWACHSENER(A, X, Y));
    EXPECT_FALSE(STAERKERESMAENNCHEN(A, X, Y));
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 0);
}

struct Beispiel {
    const char* name;
    std::vector<std::pair<int, DAROZA>> maenner; // place index, cell
    int kultur;
};

class StaerkstesMaennchen : public Welt, public ::testing::WithParamInterface<Beispiel> {};

// The culture of the strongest adult male wins, the earlier one on equal
// power; a weaker male never wins because his power beats a culture number.
TEST_P(StaerkstesMaennchen, TakesTheCultureOfTheStrongestAdultMale) {
    // A young female of culture 5 and power 5. Per the rows below, any male with power of at least
    // 1 qualifies, whatever the centre's power.
    mitte() = jung(WEIBLICH, 5, 5);
    for (const auto& [platz, d] : GetParam().maenner) nachbar(platz) = d;
    EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), GetParam().kultur);
}

// Only adult males with power above zero compete. Power 9 culture 4 beats power 5 culture 6, so
// the answer is 4.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, StaerkstesMaennchen,
    ::testing::Values(
        Beispiel{"LaterStrongerWins",
                 {{1, erwachsen(MAENNLICH, 7, 2)}, {4, erwachsen(MAENNLICH, 3, 9)}},
                 3},
        Beispiel{"WeakFirstDoesNotBlockStrongLater",
                 {{0, erwachsen(MAENNLICH, 9, 1)}, {7, erwachsen(MAENNLICH, 2, 9)}},
                 2},
        Beispiel{"WeakerLaterDoesNotWinOverACultureNumber",
                 {{0, erwachsen(MAENNLICH, 4, 9)}, {7, erwachsen(MAENNLICH, 6, 5)}},
                 4},
        Beispiel{"FirstWinsOnEqualPower",
                 {{2, erwachsen(MAENNLICH, 8, 6)}, {6, erwachsen(MAENNLICH, 1, 6)}},
                 8},
        Beispiel{"PowerZeroNeverQualifies", {{3, erwachsen(MAENNLICH, 4, 0)}}, 0},
        Beispiel{"AdultFemalesOnly",
                 {{0, erwachsen(WEIBLICH, 4, 9)}, {5, erwachsen(WEIBLICH, 3, 9)}},
                 0},
        Beispiel{"YoungMalesOnly", {{0, jung(MAENNLICH, 4, 9)}, {5, jung(MAENNLICH, 3, 9)}}, 0},
        Beispiel{"None", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// On equal power the male met first in examination order wins, for every
// pair of places.
TEST_F(Welt, TheFirstOfEqualMalesInExaminationOrderGivesHisCulture) {
    // All 28 pairs of places. Each male's culture is 1 plus his place index, so the answer shows
    // which place won. Both have power 6, making the earlier index the expected winner.
    for (int erster = 0; erster < 8; ++erster) {
        for (int zweiter = erster + 1; zweiter < 8; ++zweiter) {
            SCOPED_TRACE(::testing::Message() << "places " << erster << " and " << zweiter);
            // Clears the previous pair; otherwise its males would still compete.
            A = {};
            mitte() = jung(WEIBLICH, 5, 5);
            nachbar(erster) = erwachsen(MAENNLICH, static_cast<std::uint8_t>(1 + erster), 6);
            nachbar(zweiter) = erwachsen(MAENNLICH, static_cast<std::uint8_t>(1 + zweiter), 6);
            EXPECT_EQ(KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y), 1 + erster);
        }
    }
}

// Fills the world from a seeded source so that every kind of cell is likely to occur. The queries
// are then run twice.
TEST_F(Umgebung, TestsOnlyReadTheWorldAndKeepTheCursors) {
    Mt19937Quelle q(3);
    ZUFALL(A, q);
    const RAUM vorher = A;
    const ZAHL x = X, y = Y;
    const auto fragen = [&] {
        return std::tuple{UMGEBUNGLEER(A, X, Y), UMGEBUNGMAENNLICHERERWACHSENER(A, X, Y),
                          STAERKERESMAENNCHEN(A, X, Y), KULTURSTAERKSTESMAENNCHENANNEHMEN(A, X, Y)};
    };
    // The same answers twice, an unchanged world and unchanged cursors show the queries only read.
    const auto erste = fragen();
    EXPECT_EQ(fragen(), erste);
    EXPECT_EQ(A, vorher);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Y, y);
}

} // namespace

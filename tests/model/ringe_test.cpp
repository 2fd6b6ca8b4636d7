#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/model/welt.h"

// Every allocation of this test program is counted, so that a test can see
// what the rings take and give back. Kept out of line: inlined beside the
// library's allocators, they would look to the compiler like malloc paired
// with delete.
namespace {
std::atomic<long> angelegt{0};
std::atomic<long> freigegeben{0};
// While set, the number of every ring node given back, in order.
std::vector<int>* abbauFolge = nullptr;
} // namespace

[[gnu::noinline]] void* operator new(std::size_t groesse) {
    ++angelegt;
    if (void* p = std::malloc(groesse == 0 ? 1 : groesse)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p != nullptr) ++freigegeben;
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t groesse) noexcept {
    if (p != nullptr) ++freigegeben;
    if (abbauFolge != nullptr && groesse == sizeof(dezezorizari::INHALT))
        abbauFolge->push_back(static_cast<const dezezorizari::INHALT*>(p)->I);
    std::free(p);
}

namespace {

using namespace testwelt;

struct Ring {
    const char* name;
    ZAHL* anker;
    int laenge;
};

class Ringe : public ::testing::TestWithParam<Ring> {
protected:
    void SetUp() override { AUFBAU(); }
    void TearDown() override { RINGE_ABBAUEN(); }
};

TEST_P(Ringe, ForwardVisitsEveryNumberOnceAndReturnsToTheAnchor) {
    const Ring r = GetParam();
    ZAHL p = *r.anker;
    for (int i = 1; i <= r.laenge; ++i) {
        ASSERT_EQ(p->I, i);
        p = p->N;
    }
    EXPECT_EQ(p, *r.anker);
}

TEST_P(Ringe, BackwardGoesFromOneToTheHighestNumberDown) {
    const Ring r = GetParam();
    ZAHL p = *r.anker;
    std::vector<int> besucht;
    for (int i = 0; i < r.laenge; ++i, p = p->V) besucht.push_back(p->I);
    EXPECT_EQ(p, *r.anker);
    std::vector<int> erwartet{1};
    for (int i = r.laenge; i >= 2; --i) erwartet.push_back(i);
    EXPECT_EQ(besucht, erwartet);
}

TEST_P(Ringe, LinksAreMutualAndWrapAtBothEdges) {
    const Ring r = GetParam();
    ZAHL p = *r.anker;
    for (int i = 0; i < r.laenge; ++i, p = p->N) {
        EXPECT_EQ(p->N->V, p);
        EXPECT_EQ(p->V->N, p);
    }
    EXPECT_EQ((*r.anker)->V->I, r.laenge);
    EXPECT_EQ((*r.anker)->V->N, *r.anker);
}

INSTANTIATE_TEST_SUITE_P(BeideRinge, Ringe,
                         ::testing::Values(Ring{"Spalten", &XA, SPALTEN},
                                           Ring{"Zeilen", &YA, ZEILEN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RingAbbau, GivesBackEveryNodeTheRingsTook) {
    const long vorherAngelegt = angelegt, vorherFrei = freigegeben;
    AUFBAU();
    const long knoten = angelegt - vorherAngelegt;
    RINGE_ABBAUEN();
    const long frei = freigegeben - vorherFrei;
    EXPECT_EQ(knoten, SPALTEN + ZEILEN);
    EXPECT_EQ(frei, SPALTEN + ZEILEN);
}

// Each ring is freed from its far end: 80 down to 2 and the anchor last,
// then the rows, 24 down to 1.
TEST(RingAbbau, FreesEachRingDeepestNodeFirstAndItsAnchorLast) {
    AUFBAU();
    std::vector<int> folge;
    abbauFolge = &folge;
    RINGE_ABBAUEN();
    abbauFolge = nullptr;
    std::vector<int> erwartet;
    for (int i = SPALTEN; i >= 1; --i) erwartet.push_back(i);
    for (int i = ZEILEN; i >= 1; --i) erwartet.push_back(i);
    EXPECT_EQ(folge, erwartet);
}

TEST(RingAufbau, LeavesTheCursorsOnTheLastNodes) {
    AUFBAU();
    EXPECT_EQ(XA->I, 1);
    EXPECT_EQ(YA->I, 1);
    EXPECT_EQ(X->I, 80);
    EXPECT_EQ(Y->I, 24);
    EXPECT_EQ(N, Y);
    RINGE_ABBAUEN();
    // Nothing may follow a freed node: every pointer is reset.
    EXPECT_EQ(X, nullptr);
    EXPECT_EQ(Y, nullptr);
    EXPECT_EQ(XA, nullptr);
    EXPECT_EQ(YA, nullptr);
    EXPECT_EQ(N, nullptr);
    RINGE_ABBAUEN(); // a second teardown is harmless
}

TEST(Raum, IsStoredColumnByColumnAndClearedAsOneBlock) {
    RAUM r;
    r = {};
    // [x, y] and [x, y + 1] are neighbours in memory; columns are 24 cells apart.
    EXPECT_EQ(&r(1, 2) - &r(1, 1), 1);
    EXPECT_EQ(&r(2, 1) - &r(1, 1), ZEILEN);
    EXPECT_EQ(&r(80, 24) - &r(1, 1), ZELLEN - 1);
    r(80, 24) = erwachsen(WEIBLICH, 3, 4);
    RAUM kopie = r;
    EXPECT_EQ(kopie, r);
    r = {};
    EXPECT_EQ(r(80, 24), DAROZA{});
}

} // namespace

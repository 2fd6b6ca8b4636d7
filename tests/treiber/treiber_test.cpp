// The driver against the plain loop: a world stepped in the planes (Python's
// World.step) in lockstep with the reference sweep, compared after every
// piece byte for byte with the random source's state; a run kept in the
// planes against the same run with every world in A, generation by
// generation; and the rings a run finds, which stay.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/gemeinsam/zustaende.h"
#include "treiber/treiber.h"

namespace {

using namespace dezezorizari;

::testing::AssertionResult gleicheWelten(const RAUM& treiber, const RAUM& referenz) {
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y)
            if (!(treiber(x, y) == referenz(x, y)))
                return ::testing::AssertionFailure()
                       << "[" << x << ", " << y << "] " << zustaende::text(treiber(x, y))
                       << " against " << zustaende::text(referenz(x, y));
    return ::testing::AssertionSuccess();
}

// A world from a seed, settled for some generations, with one cell put in
// by hand where the case asks: a cell the plan refuses keeps the world out
// of the planes until the rules clear it.
struct Schritte {
    const char* name;
    std::uint64_t saat;
    int vorlauf;
    std::optional<DAROZA> zelle;
    std::vector<std::uint64_t> stuecke; // the n of each step
};

class WieWorldStep : public ::testing::TestWithParam<Schritte> {
protected:
    void SetUp() override { AUFBAU(); }
    void TearDown() override { RINGE_ABBAUEN(); }
};

TEST_P(WieWorldStep, StepsInThePlanesAsTheReferenceLoop) {
    const Schritte& f = GetParam();
    Mt19937Quelle wurf(f.saat);
    A = {};
    B = {};
    ZUFALL(A, wurf);
    for (int g = 0; g < f.vorlauf; ++g) {
        GENERATION_REFERENZ(A, B, wurf);
        A = B;
    }
    if (f.zelle) A(80, 24) = *f.zelle;
    auto welt = std::make_unique<RAUM>(A);
    auto referenz = std::make_unique<RAUM>(A);
    Mt19937Quelle q(f.saat + 1);
    Mt19937Quelle qr(f.saat + 1);
    std::uint64_t gefragt = 0;
    for (const std::uint64_t n : f.stuecke) {
        const std::uint64_t fertig = treiber::schritte(*welt, n, q, [&] {
            ++gefragt;
            return true;
        });
        ASSERT_EQ(fertig, n);
        A = *referenz;
        for (std::uint64_t g = 0; g < n; ++g) {
            GENERATION_REFERENZ(A, B, qr);
            A = B;
        }
        *referenz = A;
        ASSERT_TRUE(gleicheWelten(*welt, *referenz)) << "after step(" << n << ")";
        ASSERT_TRUE(q == qr) << "the random source after step(" << n << ")";
        ASSERT_EQ(X, XA);
        ASSERT_EQ(Y, YA);
    }
    // Asked between pieces of 4096 generations, never after the last.
    std::uint64_t erwartet = 0;
    for (const std::uint64_t n : f.stuecke) erwartet += n > 0 ? (n - 1) / 4096 : 0;
    EXPECT_EQ(gefragt, erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Welten, WieWorldStep,
    ::testing::Values(Schritte{"Zufall", 7, 0, std::nullopt, {1, 1, 8, 50, 0, 3}},
                      Schritte{"Eingelebt", 1, 100, std::nullopt, {1, 4096, 4097, 200}},
                      Schritte{"PlanVerweigert", 3, 0, DAROZA{3, 1, MAENNLICH, 2, 2}, {1, 5, 30}},
                      Schritte{"AltUndLeer", 5, 300, DAROZA{LEER, 250, 0, 0, 0}, {2, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// A no from `weiter` ends the step after the piece, at the generation
// reached; the world and the source are those of the loop that far.
TEST(Schritte, ANoToGoOnEndsAfterThePiece) {
    AUFBAU();
    Mt19937Quelle wurf(11);
    auto welt = std::make_unique<RAUM>();
    ZUFALL(*welt, wurf);
    const auto anfang = std::make_unique<RAUM>(*welt);
    Mt19937Quelle q(2);
    Mt19937Quelle qr(2);
    EXPECT_EQ(treiber::schritte(*welt, 10000, q, [] { return false; }), 4096u);
    A = *anfang;
    for (int g = 0; g < 4096; ++g) {
        GENERATION_REFERENZ(A, B, qr);
        A = B;
    }
    EXPECT_TRUE(gleicheWelten(*welt, A));
    EXPECT_TRUE(q == qr);
    RINGE_ABBAUEN();
}

// What a run hands on of a generation, kept for comparing.
struct Gesehen {
    std::uint64_t nummer;
    std::uint16_t kulturen;
    bool gestoppt, letzte;
    BESTAND bestand;
    std::string welt; // the world's bytes where it was looked at

    friend bool operator==(const Gesehen&, const Gesehen&) = default;
};

std::vector<Gesehen> gesehen(const treiber::Lauf& lauf, std::uint64_t saat) {
    Mt19937Quelle q(saat);
    std::vector<Gesehen> alle;
    treiber::laufen(lauf, q, [&](const treiber::Stand& s) {
        // The census and the world asked for now and then only, as a run
        // that reads them sometimes does.
        const bool ansehen = s.nummer % 61 == 0 || s.letzte;
        std::string welt;
        if (ansehen) welt.assign(reinterpret_cast<const char*>(&s.welt()), sizeof(RAUM));
        alle.push_back(
            {s.nummer, s.kulturen, s.gestoppt, s.letzte, ansehen ? s.zaehlen() : BESTAND{}, welt});
        if (s.bestand != nullptr) {
            EXPECT_EQ(*s.bestand, s.zaehlen());
        }
    });
    return alle;
}

struct Lauffall {
    const char* name;
    std::uint64_t saat, generationen;
    std::optional<unsigned> bisKulturen;
    bool zaehlen;
};

class Laufen : public ::testing::TestWithParam<Lauffall> {};

// In the planes or with every world in A, counted or not: the same
// generations, cultures, census, worlds and end.
TEST_P(Laufen, InThePlanesAsWithEveryWorld) {
    const Lauffall& f = GetParam();
    treiber::Lauf lauf;
    lauf.grenze = {f.generationen, f.bisKulturen};
    lauf.zaehlen = f.zaehlen;
    lauf.jedeWelt = true;
    const auto mitWelt = gesehen(lauf, f.saat);
    lauf.jedeWelt = false;
    const auto inEbenen = gesehen(lauf, f.saat);
    ASSERT_FALSE(mitWelt.empty());
    EXPECT_TRUE(mitWelt.back().letzte);
    EXPECT_EQ(mitWelt.back().gestoppt, mitWelt.back().nummer < f.generationen);
    ASSERT_EQ(mitWelt.size(), inEbenen.size());
    for (std::size_t i = 0; i < mitWelt.size(); ++i)
        ASSERT_TRUE(mitWelt[i] == inEbenen[i]) << "generation " << i;
    EXPECT_EQ(XA, nullptr) << "the run's rings are freed";
}

INSTANTIATE_TEST_SUITE_P(Laeufe, Laufen,
                         ::testing::Values(Lauffall{"BisZumEnde", 7, 300, std::nullopt, false},
                                           Lauffall{"Gezaehlt", 7, 300, std::nullopt, true},
                                           Lauffall{"BisZuEinerKultur", 3, 20000, 1u, false},
                                           Lauffall{"BisZuEinerKulturGezaehlt", 3, 20000, 1u, true},
                                           Lauffall{"SchonAmAnfang", 4, 100, 9u, false},
                                           Lauffall{"NullGenerationen", 4, 0, std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rings built before a run, as the window builds them, stay after it; an
// interrupted run stops before its first generation.
TEST(Ringe, ARunUsesTheRingsItFindsAndLeavesThem) {
    AUFBAU();
    const ZAHL anker = XA;
    const std::atomic<bool> abbrechen{true};
    treiber::Lauf lauf;
    lauf.grenze.generationen = 10;
    lauf.abbrechen = &abbrechen;
    Mt19937Quelle q(1);
    std::vector<std::uint64_t> nummern;
    EXPECT_FALSE(
        treiber::laufen(lauf, q, [&](const treiber::Stand& s) { nummern.push_back(s.nummer); }));
    EXPECT_EQ(nummern, std::vector<std::uint64_t>{0});
    EXPECT_EQ(XA, anker);
    RINGE_ABBAUEN();
}

} // namespace

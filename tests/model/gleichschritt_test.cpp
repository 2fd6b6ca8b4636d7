// The sweep every front end runs against its reference, NEU cell by cell:
// both in lockstep from the same world, compared after every generation byte
// for byte, with every draw and every call of the hook. The same for a run
// that keeps its world in the planes between generations, read out every so
// many generations, and for a run that goes between the planes and the world.
#include <memory>
#include <tuple>

#include "tests/gemeinsam/zustaende.h"
#include "tests/model/welt.h"

namespace {

using namespace testwelt;

// Passes every draw on to a Mersenne source and writes down the range asked
// for and the value given. Its type is not the final source's, so the sweep
// takes the path that calls a source through its interface.
class MitschriftQuelle final : public Zufallsquelle {
public:
    explicit MitschriftQuelle(std::uint64_t saat) : quelle_(saat) {}
    std::int32_t ziehe(std::int32_t n) override {
        const std::int32_t wert = quelle_.ziehe(n);
        mitschrift.emplace_back(n, wert);
        return wert;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> mitschrift;

private:
    Mt19937Quelle quelle_;
};

// What a hook sees: the coordinates, the stored cell and the cursors.
using Aufruf = std::tuple<std::int32_t, std::int32_t, DAROZA, std::int32_t, std::int32_t>;

struct Seite {
    RAUM von{};
    RAUM nach{};
    std::vector<Aufruf> aufrufe;
};

template <class Generation>
void generation(Seite& seite, Zufallsquelle& q, Generation&& generation) {
    seite.aufrufe.clear();
    generation(seite.von, seite.nach, q, [&](std::int32_t x, std::int32_t y, const DAROZA& zelle) {
        seite.aufrufe.emplace_back(x, y, zelle, X->I, Y->I);
    });
}

void schnell(Seite& seite, Zufallsquelle& q, const Parameter& p = Parameter{}) {
    generation(seite, q, [&p](RAUM& von, RAUM& nach, Zufallsquelle& quelle, auto&& hook) {
        GENERATION(von, nach, quelle, p, hook);
    });
}
void referenz(Seite& seite, Zufallsquelle& q, const Parameter& p = Parameter{}) {
    generation(seite, q, [&p](RAUM& von, RAUM& nach, Zufallsquelle& quelle, auto&& hook) {
        GENERATION_REFERENZ(von, nach, quelle, p, hook);
    });
}

::testing::AssertionResult gleicheWelten(const RAUM& schnell, const RAUM& referenz) {
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y)
            if (!(schnell(x, y) == referenz(x, y)))
                return ::testing::AssertionFailure()
                       << "[" << x << ", " << y << "] " << zustaende::text(schnell(x, y))
                       << " against " << zustaende::text(referenz(x, y));
    return ::testing::AssertionSuccess();
}

// Both sides after one generation: source and next world, draws, hooks and
// cursors.
void vergleiche(const Seite& s, const Seite& r) {
    ASSERT_TRUE(gleicheWelten(s.nach, r.nach)) << "next world";
    ASSERT_TRUE(gleicheWelten(s.von, r.von)) << "source world";
    ASSERT_EQ(s.aufrufe, r.aufrufe);
}

class Gleichschritt : public Welt, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // Both sides from one seed, with a fresh population along the way; after
    // every generation the worlds, the hooks and then `pruefe(g)` are checked.
    template <class Quelle, class Pruefung> void imGleichschritt(Pruefung&& pruefe) {
        constexpr int GENERATIONEN = 2000;
        constexpr int NEU_GEWUERFELT = 1000;
        Quelle qs(GetParam());
        Quelle qr(GetParam());
        for (int g = 0; g < GENERATIONEN; ++g) {
            if (g == 0 || g == NEU_GEWUERFELT) {
                ZUFALL(s_->von, qs);
                ZUFALL(r_->von, qr);
            }
            schnell(*s_, qs);
            referenz(*r_, qr);
            ASSERT_NO_FATAL_FAILURE(vergleiche(*s_, *r_)) << "generation " << g;
            ASSERT_NO_FATAL_FAILURE(pruefe(qs, qr)) << "generation " << g;
            s_->von = s_->nach;
            r_->von = r_->nach;
        }
    }
    std::unique_ptr<Seite> s_ = std::make_unique<Seite>();
    std::unique_ptr<Seite> r_ = std::make_unique<Seite>();
};

TEST_P(Gleichschritt, TheFinalSourceGivesTheSameWorldsAndLeavesTheEngineInTheSameState) {
    imGleichschritt<Mt19937Quelle>(
        [](const Mt19937Quelle& qs, const Mt19937Quelle& qr) { ASSERT_TRUE(qs == qr); });
}

TEST_P(Gleichschritt, AnySourceIsAskedForTheSameRangesInTheSameOrder) {
    imGleichschritt<MitschriftQuelle>([](MitschriftQuelle& qs, MitschriftQuelle& qr) {
        ASSERT_EQ(qs.mitschrift, qr.mitschrift);
        qs.mitschrift.clear();
        qr.mitschrift.clear();
    });
}

// The census the sweep makes as it goes against the count cell by cell of
// the reference's world, after every generation; through the final source
// and through any other, which take different paths; and with the hook the
// window shows the cells with, which must see what the reference's sees.
template <class Quelle>
void gezaehltImGleichschritt(const RAUM& welt, int generationen, std::uint64_t saat) {
    auto s = std::make_unique<Seite>();
    auto h = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    s->von = welt;
    h->von = welt;
    r->von = welt;
    Quelle qs(saat);
    Quelle qh(saat);
    Quelle qr(saat);
    for (int g = 0; g < generationen; ++g) {
        BESTAND bestand{}, mitHaken{};
        GENERATION_GEZAEHLT(s->von, s->nach, qs, bestand);
        generation(*h, qh, [&mitHaken](RAUM& von, RAUM& nach, Zufallsquelle& q, auto&& hook) {
            GENERATION_GEZAEHLT(von, nach, q, mitHaken, hook);
        });
        referenz(*r, qr);
        ASSERT_TRUE(gleicheWelten(s->nach, r->nach)) << "generation " << g;
        ASSERT_TRUE(bestand == ZAEHLEN(r->nach)) << "generation " << g;
        ASSERT_NO_FATAL_FAILURE(vergleiche(*h, *r)) << "with the hook, generation " << g;
        ASSERT_TRUE(mitHaken == ZAEHLEN(r->nach)) << "with the hook, generation " << g;
        s->von = s->nach;
        h->von = h->nach;
        r->von = r->nach;
    }
}

TEST_P(Gleichschritt, TheSweepsCensusIsTheCountCellByCell) {
    Mt19937Quelle wurf(GetParam());
    RAUM welt{};
    ZUFALL(welt, wurf);
    gezaehltImGleichschritt<Mt19937Quelle>(welt, 600, GetParam());
    gezaehltImGleichschritt<MitschriftQuelle>(welt, 100, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Saaten, Gleichschritt, ::testing::Values(1u, 7u, 42u, 2026u, 20261216u));

// Worlds the rules never produce, each a single cell in a random world: the
// sweep must not plan them and must give what NEU gives.
struct Fall {
    const char* name;
    DAROZA zelle;
};

class Ausreisser : public Welt, public ::testing::WithParamInterface<Fall> {};

TEST_P(Ausreisser, AWorldWithAFieldOutOfRangeIsLeftToTheReference) {
    auto s = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    Mt19937Quelle wurf(3);
    ZUFALL(s->von, wurf);
    ASSERT_TRUE(schnell::PLANEN(s->von)); // the random world itself is planned
    s->von(80, 24) = GetParam().zelle;    // at a corner, where the halo reads it too
    r->von = s->von;
    EXPECT_FALSE(schnell::PLANEN(s->von));
    for (int g = 0; g < 3; ++g) {
        MitschriftQuelle qs(11);
        MitschriftQuelle qr(11);
        schnell(*s, qs);
        referenz(*r, qr);
        ASSERT_NO_FATAL_FAILURE(vergleiche(*s, *r)) << "generation " << g;
        ASSERT_EQ(qs.mitschrift, qr.mitschrift);
        s->von = s->nach;
        r->von = r->nach;
    }
    // The census of a world left to NEU is counted cell by cell.
    gezaehltImGleichschritt<MitschriftQuelle>(r->von, 3, 11);
}

INSTANTIATE_TEST_SUITE_P(Felder, Ausreisser,
                         ::testing::Values(Fall{"Status3", {3, 1, MAENNLICH, 2, 2}},
                                           Fall{"Status255", {255, 1, WEIBLICH, 2, 2}},
                                           Fall{"LebendOhneGeschlecht", {ERWACHSEN, 1, 0, 2, 2}},
                                           Fall{"Geschlecht3", {JUNGTIER, 0, 3, 2, 2}},
                                           Fall{"LebendOhneKultur",
                                                {ERWACHSEN, 1, MAENNLICH, 0, 2}},
                                           Fall{"Kultur10", {ERWACHSEN, 1, WEIBLICH, 10, 2}},
                                           Fall{"LebendOhneMacht", {JUNGTIER, 0, MAENNLICH, 2, 0}},
                                           Fall{"Macht10", {ERWACHSEN, 1, MAENNLICH, 2, 10}},
                                           Fall{"LeerMitGeschlecht", {LEER, 4, WEIBLICH, 0, 0}},
                                           Fall{"LeerMitKultur", {LEER, 4, 0, 5, 0}},
                                           Fall{"LeerMitMacht", {LEER, 4, 0, 0, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs both sides from `welt` for `generationen` generations, a fresh
// recording source each generation, comparing everything after each.
void imGleichschrittVon(const RAUM& welt, int generationen) {
    auto s = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    s->von = welt;
    r->von = welt;
    for (int g = 0; g < generationen; ++g) {
        MitschriftQuelle qs(static_cast<std::uint64_t>(g));
        MitschriftQuelle qr(static_cast<std::uint64_t>(g));
        schnell(*s, qs);
        referenz(*r, qr);
        ASSERT_NO_FATAL_FAILURE(vergleiche(*s, *r)) << "generation " << g;
        ASSERT_EQ(qs.mitschrift, qr.mitschrift) << "generation " << g;
        s->von = s->nach;
        r->von = r->nach;
    }
}

// Rings whose nodes name the columns and rows in another order than storage:
// the sweep reads the order off the links, as NEU does. Each ring alone too,
// so that a sweep that reads one ring for the other cannot pass.
struct Ringfolge {
    const char* name;
    bool spalten, zeilen;
};

class AndereFolge : public Welt, public ::testing::WithParamInterface<Ringfolge> {};

TEST_P(AndereFolge, RingsInAnotherOrderAreFollowedAsTheReferenceFollowsThem) {
    if (GetParam().spalten) {
        ZAHL p = XA;
        for (int i = 0; i < SPALTEN; ++i, p = p->N)
            p->I = (i * 37) % SPALTEN + 1; // 37 is prime to 80
    }
    if (GetParam().zeilen) {
        ZAHL p = YA;
        for (int i = 0; i < ZEILEN; ++i, p = p->N) p->I = ZEILEN - i;
    }
    MitschriftQuelle wurf(5);
    RAUM welt{};
    ZUFALL(welt, wurf);
    imGleichschrittVon(welt, 200);
}

INSTANTIATE_TEST_SUITE_P(Ringe, AndereFolge,
                         ::testing::Values(Ringfolge{"Beide", true, true},
                                           Ringfolge{"NurSpalten", true, false},
                                           Ringfolge{"NurZeilen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Living cells of every age from 0 to 255, with sex, culture and power at
// their limits: ages the rules never produce past 8 are still the rules'
// business, and the fast path must treat them as NEU does.
class JedesAlter : public Welt, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(JedesAlter, EveryAgeAndEveryLimitGoesAsInTheReference) {
    Mt19937Quelle wurf(GetParam());
    RAUM welt{};
    ZUFALL(welt, wurf);
    int lebende = 0;
    for (int y = 1; y <= ZEILEN; ++y)
        for (int x = 1; x <= SPALTEN; ++x) {
            DAROZA& z = welt(x, y);
            if (z.STATUS == LEER) continue;
            z.ALTER = static_cast<std::uint8_t>((lebende * 7 + static_cast<int>(GetParam())) % 256);
            const bool oben = (lebende / 256) % 2 == 1;
            if (lebende % 3 == 0) z.KULTUR = oben ? 9 : 1;
            if (lebende % 5 == 0) z.MACHT = oben ? 9 : 1;
            ++lebende;
        }
    ASSERT_GE(lebende, 512) << "too few living cells for every age twice";
    ASSERT_TRUE(schnell::PLANEN(welt)) << "the fast path must take these worlds";
    imGleichschrittVon(welt, 12);
}

INSTANTIATE_TEST_SUITE_P(Saaten, JedesAlter, ::testing::Values(1u, 2u, 3u));

// A run kept in the planes against the reference and its loop
// `GENERATION_REFERENZ(A, B, Q); A = B;`: the draws after every generation,
// and, every `alle` generations, the world read out, its census and its
// cultures. Reading out leaves the planes as they are, so the run between
// two readings never leaves them.
std::uint16_t kulturenVon(const BESTAND& b) {
    std::uint16_t kulturen = 0;
    for (std::uint32_t k = 1; k <= 9; ++k)
        if (b.KULTUR[k] != 0) kulturen = static_cast<std::uint16_t>(kulturen | 1U << k);
    return kulturen;
}

::testing::AssertionResult wieDieReferenz(const RAUM& referenz) {
    auto gelesen = std::make_unique<RAUM>();
    EBENEN_AUSLESEN(*gelesen);
    if (auto r = gleicheWelten(*gelesen, referenz); !r) return r << " (world read out)";
    if (!(EBENEN_GEZAEHLT() == ZAEHLEN(referenz))) return ::testing::AssertionFailure() << "census";
    if (EBENEN_KULTUREN() != kulturenVon(ZAEHLEN(referenz)))
        return ::testing::AssertionFailure()
               << "cultures " << EBENEN_KULTUREN() << " against " << kulturenVon(ZAEHLEN(referenz));
    return ::testing::AssertionSuccess();
}

struct Ebenenlauf {
    int generationen;
    int alle; // read out every so many generations
};

template <class Quelle, class Pruefung>
void inEbenenImGleichschritt(const RAUM& anfang, std::uint64_t saat, Ebenenlauf lauf,
                             Pruefung&& pruefe, const Parameter& p = Parameter{}) {
    auto r = std::make_unique<Seite>();
    r->von = anfang;
    Quelle qs(saat);
    Quelle qr(saat);
    EBENEN_BETRETEN(anfang);
    ASSERT_TRUE(wieDieReferenz(r->von)) << "entered";
    for (int g = 1; g <= lauf.generationen; ++g) {
        GENERATION_REFERENZ(r->von, r->nach, qr, p);
        r->von = r->nach;
        X = XA->N->N; // the planes must put the cursors back
        Y = YA->V;
        EBENEN_GENERATION(qs, p);
        ASSERT_EQ(X, XA) << "generation " << g;
        ASSERT_EQ(Y, YA) << "generation " << g;
        ASSERT_NO_FATAL_FAILURE(pruefe(qs, qr)) << "generation " << g;
        if (g % lauf.alle == 0) {
            ASSERT_TRUE(wieDieReferenz(r->von)) << "generation " << g;
        }
    }
    ASSERT_TRUE(wieDieReferenz(r->von)) << "at the end";
}

void mersenneGleich(const Mt19937Quelle& qs, const Mt19937Quelle& qr) {
    ASSERT_TRUE(qs == qr);
}
void mitschriftGleich(MitschriftQuelle& qs, MitschriftQuelle& qr) {
    ASSERT_EQ(qs.mitschrift, qr.mitschrift);
    qs.mitschrift.clear();
    qr.mitschrift.clear();
}

class InEbenen : public Welt,
                 public ::testing::WithParamInterface<std::tuple<std::uint64_t, int>> {};

TEST_P(InEbenen, AWorldKeptInThePlanesGoesAsTheReferenceThroughTheFinalSource) {
    const auto [saat, alle] = GetParam();
    Mt19937Quelle wurf(saat);
    RAUM anfang{};
    ZUFALL(anfang, wurf);
    inEbenenImGleichschritt<Mt19937Quelle>(anfang, saat, {2000, alle}, mersenneGleich);
    EXPECT_TRUE(EBENEN_GEPLANT()) << "the run must have stayed in the planes";
}

TEST_P(InEbenen, AWorldKeptInThePlanesAsksAnySourceForTheSameDraws) {
    const auto [saat, alle] = GetParam();
    Mt19937Quelle wurf(saat);
    RAUM anfang{};
    ZUFALL(anfang, wurf);
    inEbenenImGleichschritt<MitschriftQuelle>(anfang, saat, {500, alle}, mitschriftGleich);
    EXPECT_TRUE(EBENEN_GEPLANT());
}

INSTANTIATE_TEST_SUITE_P(SaatenUndLesungen, InEbenen,
                         ::testing::Combine(::testing::Values(1u, 7u, 42u, 2026u, 20261216u),
                                            ::testing::Values(1, 7, 1000)));

// The worlds of every age and limit, and rings in another order, in the planes.
TEST_P(JedesAlter, EveryAgeAndEveryLimitGoesAsInTheReferenceInThePlanes) {
    Mt19937Quelle wurf(GetParam());
    RAUM welt{};
    ZUFALL(welt, wurf);
    int lebende = 0;
    for (auto& spalte : welt.Z)
        for (DAROZA& z : spalte) {
            if (z.STATUS == LEER) {
                z.ALTER = static_cast<std::uint8_t>(255 - lebende % 4); // empty ones wrap too
                continue;
            }
            z.ALTER = static_cast<std::uint8_t>((lebende * 7 + static_cast<int>(GetParam())) % 256);
            if (lebende % 3 == 0) z.KULTUR = (lebende / 256) % 2 == 1 ? 9 : 1;
            if (lebende % 5 == 0) z.MACHT = (lebende / 256) % 2 == 1 ? 9 : 1;
            ++lebende;
        }
    inEbenenImGleichschritt<MitschriftQuelle>(welt, GetParam(), {12, 1}, mitschriftGleich);
    EXPECT_TRUE(EBENEN_GEPLANT());
}

TEST_P(AndereFolge, RingsInAnotherOrderAreFollowedInThePlanes) {
    if (GetParam().spalten) {
        ZAHL p = XA;
        for (int i = 0; i < SPALTEN; ++i, p = p->N) p->I = (i * 37) % SPALTEN + 1;
    }
    if (GetParam().zeilen) {
        ZAHL p = YA;
        for (int i = 0; i < ZEILEN; ++i, p = p->N) p->I = ZEILEN - i;
    }
    MitschriftQuelle wurf(5);
    RAUM welt{};
    ZUFALL(welt, wurf);
    inEbenenImGleichschritt<MitschriftQuelle>(welt, 5, {200, 3}, mitschriftGleich);
    EXPECT_TRUE(EBENEN_GEPLANT());
}

// A world the plan refuses goes by the reference, every generation read out,
// and enters the planes once the rules have cleared the cell: a living one
// dies of age within nine generations, an empty one waits for a birth.
TEST_P(Ausreisser, AWorldThePlanRefusesGoesByTheReferenceUntilItCanEnter) {
    Mt19937Quelle wurf(3);
    RAUM welt{};
    ZUFALL(welt, wurf);
    welt(80, 24) = GetParam().zelle;
    EBENEN_BETRETEN(welt);
    EXPECT_FALSE(EBENEN_GEPLANT());
    inEbenenImGleichschritt<MitschriftQuelle>(welt, 11, {12, 1}, mitschriftGleich);
    if (GetParam().zelle.STATUS != LEER) {
        EXPECT_TRUE(EBENEN_GEPLANT());
    }
}

// A run that goes between the planes and the world: generations in the
// planes, read out every `alle`, and from generation `von` for `lang`
// generations the sweep on the world with its hook, after which the world
// enters again. Against the reference with its hook throughout: every world
// read, every draw, every call of the hook.
struct Wechsel {
    const char* name;
    int alle, von, lang;
};

class ZwischenEbenenUndWelt : public Welt, public ::testing::WithParamInterface<Wechsel> {};

TEST_P(ZwischenEbenenUndWelt, EveryWorldReadAndEveryDrawIsTheReferences) {
    const Wechsel w = GetParam();
    constexpr int GENERATIONEN = 300;
    auto s = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    MitschriftQuelle qs(9);
    MitschriftQuelle qr(9);
    ZUFALL(s->von, qs);
    ZUFALL(r->von, qr);
    EBENEN_BETRETEN(s->von);
    bool inEbenen = true;
    for (int g = 1; g <= GENERATIONEN; ++g) {
        const bool mitHaken = g >= w.von && g < w.von + w.lang;
        if (mitHaken && inEbenen) {
            EBENEN_AUSLESEN(s->von);
            inEbenen = false;
        } else if (!mitHaken && !inEbenen) {
            EBENEN_BETRETEN(s->von);
            inEbenen = true;
        }
        referenz(*r, qr);
        r->von = r->nach;
        if (inEbenen) {
            EBENEN_GENERATION(qs);
        } else {
            schnell(*s, qs);
            s->von = s->nach;
            ASSERT_EQ(s->aufrufe, r->aufrufe) << "generation " << g;
            ASSERT_TRUE(gleicheWelten(s->von, r->von)) << "generation " << g;
        }
        ASSERT_EQ(qs.mitschrift, qr.mitschrift) << "generation " << g;
        if (inEbenen && g % w.alle == 0) {
            ASSERT_TRUE(wieDieReferenz(r->von)) << "generation " << g;
        }
    }
    if (inEbenen) EBENEN_AUSLESEN(s->von);
    ASSERT_TRUE(gleicheWelten(s->von, r->von)) << "at the end";
}

INSTANTIATE_TEST_SUITE_P(Laeufe, ZwischenEbenenUndWelt,
                         ::testing::Values(Wechsel{"JedeGeneration", 1, 100, 1},
                                           Wechsel{"AlleZehnEinHakenInDerMitte", 10, 150, 1},
                                           Wechsel{"AlleSiebenZwanzigMitHaken", 7, 33, 20},
                                           Wechsel{"NurAmEndeDieErsteMitHaken", 1000, 1, 1},
                                           Wechsel{"DieLetzteMitHaken", 1000, 300, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameters drawn from a seed, each over its whole range; the age and the
// start are drawn again until the population lives long enough to tell
// something.
Parameter zufaelligeParameter(std::uint64_t saat) {
    Mt19937Quelle q(saat * 0x9E3779B97F4A7C15ULL + 1);
    Parameter p;
    p.maxAlter = static_cast<std::uint8_t>(3 + q.ziehe(253));
    p.maennchenZug = static_cast<std::uint8_t>(10 + q.ziehe(246));
    do {
        p.start = {static_cast<std::uint8_t>(q.ziehe(86)), static_cast<std::uint8_t>(q.ziehe(86)),
                   static_cast<std::uint8_t>(q.ziehe(86))};
    } while (p.start.erwachsen == 0 || p.start.summe() == 0);
    p.kulturen = static_cast<std::uint8_t>(1 + q.ziehe(9));
    p.fremdeMaennchen = q.ziehe(2) == 1;
    return p;
}

// The sweep, the reference and the planes by random parameters: the worlds,
// the hooks and the draws after every generation, through the final source
// and any other, with a fresh population along the way.
class MitParametern : public Welt, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(MitParametern, TheSweepGoesAsTheReference) {
    const Parameter p = zufaelligeParameter(GetParam());
    SCOPED_TRACE(zeile(p));
    auto s = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    MitschriftQuelle qs(GetParam());
    MitschriftQuelle qr(GetParam());
    Mt19937Quelle ms(GetParam());
    Mt19937Quelle mr(GetParam());
    for (int g = 0; g < 600; ++g) {
        if (g % 150 == 0) {
            ZUFALL(s->von, qs, p);
            ZUFALL(r->von, qr, p);
        }
        // Every other generation through the final source, which reduces the
        // draws itself.
        Zufallsquelle& zs = g % 2 == 0 ? static_cast<Zufallsquelle&>(qs) : ms;
        Zufallsquelle& zr = g % 2 == 0 ? static_cast<Zufallsquelle&>(qr) : mr;
        schnell(*s, zs, p);
        referenz(*r, zr, p);
        ASSERT_NO_FATAL_FAILURE(vergleiche(*s, *r)) << "generation " << g;
        ASSERT_EQ(qs.mitschrift, qr.mitschrift) << "generation " << g;
        ASSERT_TRUE(ms == mr) << "generation " << g;
        s->von = s->nach;
        r->von = r->nach;
    }
}

TEST_P(MitParametern, TheCensusAndThePlanesGoAsTheReference) {
    const Parameter p = zufaelligeParameter(GetParam());
    SCOPED_TRACE(zeile(p));
    Mt19937Quelle wurf(GetParam());
    RAUM anfang{};
    ZUFALL(anfang, wurf, p);
    inEbenenImGleichschritt<Mt19937Quelle>(anfang, GetParam(), {300, 7}, mersenneGleich, p);
    inEbenenImGleichschritt<MitschriftQuelle>(anfang, GetParam(), {100, 1}, mitschriftGleich, p);
    auto s = std::make_unique<Seite>();
    auto r = std::make_unique<Seite>();
    s->von = r->von = anfang;
    MitschriftQuelle qs(GetParam());
    MitschriftQuelle qr(GetParam());
    for (int g = 0; g < 100; ++g) {
        BESTAND bestand{};
        GENERATION_GEZAEHLT(s->von, s->nach, qs, bestand, p);
        referenz(*r, qr, p);
        ASSERT_TRUE(gleicheWelten(s->nach, r->nach)) << "generation " << g;
        ASSERT_TRUE(bestand == ZAEHLEN(r->nach)) << "generation " << g;
        ASSERT_EQ(qs.mitschrift, qr.mitschrift) << "generation " << g;
        s->von = s->nach;
        r->von = r->nach;
    }
}

// Each parameter alone at an edge of its range.
TEST_F(Welt, EachParameterAtAnEdgeGoesAsTheReference) {
    const Parameter faelle[] = {
        {.maxAlter = 1},       {.maxAlter = 255},          {.maennchenZug = 10},
        {.maennchenZug = 255}, {.start = {0, 0, 1}},       {.start = {0, 1, 0}},
        {.kulturen = 1},       {.fremdeMaennchen = false},
    };
    for (const Parameter& p : faelle) {
        SCOPED_TRACE(zeile(p));
        Mt19937Quelle wurf(17);
        RAUM anfang{};
        ZUFALL(anfang, wurf, p);
        inEbenenImGleichschritt<MitschriftQuelle>(anfang, 17, {60, 1}, mitschriftGleich, p);
        auto s = std::make_unique<Seite>();
        auto r = std::make_unique<Seite>();
        s->von = r->von = anfang;
        MitschriftQuelle qs(17);
        MitschriftQuelle qr(17);
        for (int g = 0; g < 60; ++g) {
            schnell(*s, qs, p);
            referenz(*r, qr, p);
            ASSERT_NO_FATAL_FAILURE(vergleiche(*s, *r)) << "generation " << g;
            ASSERT_EQ(qs.mitschrift, qr.mitschrift) << "generation " << g;
            s->von = s->nach;
            r->von = r->nach;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Saaten, MitParametern, ::testing::Range<std::uint64_t>(1, 13));

// Raw numbers from a Mersenne source with many set to zero, which a draw of
// power (n = 15) must pass over, one after another at times; its draws are
// reduced as Mt19937Quelle reduces them. The final source gives a zero once
// in 2^64 numbers, so only such a source reaches the branch-free draws'
// rejection, here through the sweep's own steps.
class NullenQuelle final : public Zufallsquelle {
public:
    explicit NullenQuelle(std::uint64_t saat) : quelle_(saat) {}
    std::uint64_t roh() {
        ++gelesen;
        const std::uint64_t wert = quelle_.roh();
        return gelesen % 5 == 0 || gelesen % 7 == 3 ? 0 : wert;
    }
    void roh(std::uint64_t* ziel, std::size_t anzahl) {
        for (std::size_t i = 0; i < anzahl; ++i) ziel[i] = roh();
    }
    std::int32_t ziehe(std::int32_t n) override {
        const auto bereich = static_cast<std::uint64_t>(n);
        std::uint64_t wert = roh();
        while (wert < Mt19937Quelle::schwelle(bereich)) {
            ++abgelehnt;
            wert = roh();
        }
        return static_cast<std::int32_t>(wert % bereich);
    }
    std::uint64_t gelesen = 0;
    int abgelehnt = 0;

private:
    Mt19937Quelle quelle_;
};
static_assert(schnell::ROHE_QUELLE<NullenQuelle>);

struct Weg {
    const char* name;
    void (*generation)(RAUM& von, RAUM& nach, NullenQuelle& q, const Parameter& p);
};

class Abgelehnt : public Welt, public ::testing::WithParamInterface<Weg> {};

// By the default draw of power and by one whose range is no constant, with
// a threshold of its own (2^64 mod 20 = 16).
TEST_P(Abgelehnt, ARawNumberRejectedIsPassedOverAsTheReferencePassesOverIt) {
    Parameter zwanzig;
    zwanzig.maennchenZug = 20;
    for (const Parameter& p : {Parameter{}, zwanzig}) {
        SCOPED_TRACE(zeile(p));
        auto s = std::make_unique<Seite>();
        auto r = std::make_unique<Seite>();
        Mt19937Quelle wurf(8);
        ZUFALL(s->von, wurf);
        r->von = s->von;
        EBENEN_BETRETEN(s->von);
        NullenQuelle qs(4);
        NullenQuelle qr(4);
        for (int g = 0; g < 60; ++g) {
            GetParam().generation(s->von, s->nach, qs, p);
            GENERATION_REFERENZ(r->von, r->nach, qr, p);
            ASSERT_TRUE(gleicheWelten(s->nach, r->nach)) << "generation " << g;
            ASSERT_EQ(qs.gelesen, qr.gelesen) << "generation " << g;
            s->von = s->nach;
            r->von = r->nach;
        }
        EXPECT_GT(qr.abgelehnt, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wege, Abgelehnt,
    ::testing::Values(Weg{"InDenEbenen",
                          [](RAUM&, RAUM& nach, NullenQuelle& q, const Parameter& p) {
                              const schnell::ZUEGE z = schnell::VERBLEIB_PLANEN(p);
                              schnell::VERBLEIB_ZIEHEN(z, q);
                              schnell::VERBLEIB_ABSCHLIESSEN();
                              schnell::VERBLEIB_AUSLESEN(nach);
                          }},
                      Weg{"UeberDieWelt",
                          [](RAUM& von, RAUM& nach, NullenQuelle& q, const Parameter& p) {
                              ASSERT_TRUE(schnell::PLANEN(von, p));
                              schnell::KEIN_HAKEN kein;
                              schnell::AUSFUEHREN(von, nach, q, kein, p);
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

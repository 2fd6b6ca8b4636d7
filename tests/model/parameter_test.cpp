// The rules by other values than the defaults, worked out by hand: the cell
// rule for each parameter that acts on it, the random population for those
// that act on it, and the parameters' text forms.
#include "tests/model/welt.h"

namespace {

using namespace testwelt;

// Runs the setter on a default Parameter and returns the copy, so each constant below differs from
// the defaults only in what its lambda sets. Capture-free lambdas convert to the plain function
// pointer taken here.
Parameter mit(void (*setzen)(Parameter&)) {
    Parameter p;
    setzen(p);
    return p;
}

// One table row. Neighbours are given by place index into PLAETZE and are written through the
// fixture's wrap-around. The scripted draws are served in order. The exact list of ranges the rule
// asks for must match, so an empty `wuerfe` with an empty `bereiche` means the rule may draw
// nothing at all.
struct ParameterRegel {
    const char* name;
    Parameter parameter;
    DAROZA zelle;
    std::vector<std::pair<int, DAROZA>> nachbarn; // place index, cell
    std::vector<std::int32_t> wuerfe;             // scripted draws
    DAROZA naechste;
    std::vector<std::int32_t> bereiche; // ranges the rule must ask for
};

class ZellregelMitParametern : public Welt, public ::testing::WithParamInterface<ParameterRegel> {};

// Neighbours are written before the centre, and the cursors stand on [40, 12] from the fixture.
// Three checks cover each row: the next cell, every range asked for in order, and an empty script,
// so a draw the rule skips fails just as an extra one does.
TEST_P(ZellregelMitParametern, FollowsTheRuleByTheseValues) {
    const ParameterRegel& r = GetParam();
    for (const auto& [platz, d] : r.nachbarn) nachbar(platz) = d;
    mitte() = r.zelle;
    SkriptQuelle q(r.wuerfe);
    EXPECT_EQ(NEU(A, X, Y, q, r.parameter), r.naechste);
    EXPECT_EQ(q.bereiche, r.bereiche);
    EXPECT_EQ(q.uebrig(), 0u);
}

// Age rows: the cell dies once its increased age reaches `maxAlter`. With 3, an adult at 1 becomes
// 2 and lives, but at 2 it dies, and so does a young one at 2. With 1, age 0 dies, while 255 wraps
// to 0 in the byte and lives. With 255, 200 becomes 201, while 254 dies.
const Parameter ALTER3 = mit([](Parameter& p) { p.maxAlter = 3; });
const Parameter ALTER1 = mit([](Parameter& p) { p.maxAlter = 1; });
const Parameter ALTER255 = mit([](Parameter& p) { p.maxAlter = 255; });
// Male-draw rows: a young male of power 3 asks for one value in [0, `maennchenZug`). With 20, a
// draw of 9 gives an adult of power 9, while 10 and 19 leave the cell empty. With 10, a draw of 0
// kills and 1 gives power 1.
const Parameter ZUG20 = mit([](Parameter& p) { p.maennchenZug = 20; });
const Parameter ZUG10 = mit([](Parameter& p) { p.maennchenZug = 10; });
// Rows with foreign males off. A young male beside an equally strong (5) foreign male grows up,
// drawing 3 of 15 for power 3; beside power 6 he dies without drawing. A young female takes the
// culture of the strongest male nearby (7, not 4), or of the earlier one on equal power (place 1
// before place 4, so 8). Beside a lone foreign male she takes his culture 1 and keeps her power 2.
// With the defaults the same female dies.
const Parameter FRIEDLICH = mit([](Parameter& p) { p.fremdeMaennchen = false; });
const std::vector<std::int32_t> KEINE{};
const DAROZA LEER0{};
// Place 6 is (0, +1), directly below the centre, and no row puts anything else there.
const std::pair<int, DAROZA> GEFAEHRTIN{6,
                                        erwachsen(WEIBLICH, 4, 2)}; // keeps a culture-4 cell alive

INSTANTIATE_TEST_SUITE_P(
    Tabelle, ZellregelMitParametern,
    ::testing::Values(
        ParameterRegel{"MaxAge3AdultAt1LivesOn",
                       ALTER3,
                       erwachsen(MAENNLICH, 4, 3, 1),
                       {GEFAEHRTIN},
                       KEINE,
                       erwachsen(MAENNLICH, 4, 3, 2),
                       KEINE},
        ParameterRegel{"MaxAge3AdultWhoseAgeReaches3Dies",
                       ALTER3,
                       erwachsen(MAENNLICH, 4, 3, 2),
                       {GEFAEHRTIN},
                       KEINE,
                       LEER0,
                       KEINE},
        ParameterRegel{"MaxAge3YoungAt2Dies",
                       ALTER3,
                       jung(WEIBLICH, 4, 3, 2),
                       {GEFAEHRTIN, {1, erwachsen(MAENNLICH, 4, 5)}},
                       KEINE,
                       LEER0,
                       KEINE},
        ParameterRegel{"MaxAge1EveryoneDiesButTheWrap",
                       ALTER1,
                       erwachsen(WEIBLICH, 4, 3, 0),
                       {GEFAEHRTIN},
                       KEINE,
                       LEER0,
                       KEINE},
        ParameterRegel{"MaxAge1AgeWrapsFrom255AndLives",
                       ALTER1,
                       erwachsen(WEIBLICH, 4, 3, 255),
                       {GEFAEHRTIN},
                       KEINE,
                       erwachsen(WEIBLICH, 4, 3, 0),
                       KEINE},
        ParameterRegel{"MaxAge255AdultAt200LivesOn",
                       ALTER255,
                       erwachsen(WEIBLICH, 4, 3, 200),
                       {GEFAEHRTIN},
                       KEINE,
                       erwachsen(WEIBLICH, 4, 3, 201),
                       KEINE},
        ParameterRegel{"MaxAge255AdultAt254Dies",
                       ALTER255,
                       erwachsen(WEIBLICH, 4, 3, 254),
                       {GEFAEHRTIN},
                       KEINE,
                       LEER0,
                       KEINE},
        ParameterRegel{"MaleDraw20PowerNine",
                       ZUG20,
                       jung(MAENNLICH, 4, 3),
                       {GEFAEHRTIN},
                       {9},
                       erwachsen(MAENNLICH, 4, 9),
                       {20}},
        ParameterRegel{
            "MaleDraw20TenKills", ZUG20, jung(MAENNLICH, 4, 3), {GEFAEHRTIN}, {10}, LEER0, {20}},
        ParameterRegel{"MaleDraw20NineteenKills",
                       ZUG20,
                       jung(MAENNLICH, 4, 3),
                       {GEFAEHRTIN},
                       {19},
                       LEER0,
                       {20}},
        ParameterRegel{
            "MaleDraw10ZeroKills", ZUG10, jung(MAENNLICH, 4, 3), {GEFAEHRTIN}, {0}, LEER0, {10}},
        ParameterRegel{"MaleDraw10PowerOne",
                       ZUG10,
                       jung(MAENNLICH, 4, 3),
                       {GEFAEHRTIN},
                       {1},
                       erwachsen(MAENNLICH, 4, 1),
                       {10}},
        ParameterRegel{"ForeignMalesOffYoungMaleBesideAWeakerForeignOneGrowsUp",
                       FRIEDLICH,
                       jung(MAENNLICH, 4, 5),
                       {GEFAEHRTIN, {0, erwachsen(MAENNLICH, 7, 5)}},
                       {3},
                       erwachsen(MAENNLICH, 4, 3),
                       {15}},
        ParameterRegel{"ForeignMalesOffYoungMaleBesideAStrongerForeignOneDies",
                       FRIEDLICH,
                       jung(MAENNLICH, 4, 5),
                       {GEFAEHRTIN, {0, erwachsen(MAENNLICH, 7, 6)}},
                       KEINE,
                       LEER0,
                       KEINE},
        ParameterRegel{
            "ForeignMalesOffYoungFemaleTakesTheStrongestMalesCulture",
            FRIEDLICH,
            jung(WEIBLICH, 4, 2),
            {GEFAEHRTIN, {0, erwachsen(MAENNLICH, 4, 3)}, {7, erwachsen(MAENNLICH, 7, 8)}},
            KEINE,
            erwachsen(WEIBLICH, 7, 2),
            KEINE},
        ParameterRegel{
            "ForeignMalesOffOnEqualPowerTheFirstInNeighbourOrder",
            FRIEDLICH,
            jung(WEIBLICH, 4, 2),
            {GEFAEHRTIN, {4, erwachsen(MAENNLICH, 2, 6)}, {1, erwachsen(MAENNLICH, 8, 6)}},
            KEINE,
            erwachsen(WEIBLICH, 8, 2),
            KEINE},
        ParameterRegel{"ForeignMalesOffYoungFemaleBesideOnlyForeignMaleLives",
                       FRIEDLICH,
                       jung(WEIBLICH, 4, 2),
                       {GEFAEHRTIN, {3, erwachsen(MAENNLICH, 1, 1)}},
                       KEINE,
                       erwachsen(WEIBLICH, 1, 2),
                       KEINE},
        ParameterRegel{"ForeignMalesOnTheSameYoungFemaleDies",
                       Parameter{},
                       jung(WEIBLICH, 4, 2),
                       {GEFAEHRTIN, {3, erwachsen(MAENNLICH, 1, 1)}},
                       KEINE,
                       LEER0,
                       KEINE}),
    [](const auto& info) { return std::string(info.param.name); });

// The random population by `start` and `cultures`: which stage each value of
// the stage draw gives, and the ranges asked for, one draw of each kind per
// cell also where a range holds a single value.
struct Wurf {
    const char* name;
    // Stage weights for empty, young and adult; the stage draw's range is their sum.
    Start start;
    // The culture draw's range; the resulting culture is 1 plus the drawn value.
    std::uint8_t kulturen;
    std::vector<std::uint8_t> stufeJeWert; // the stage the stage draw's value gives
};

class ZufallMitParametern : public ::testing::TestWithParam<Wurf> {};

// Builds the script cell by cell in row order. Each cell gets the stage value i mod the sum and
// expects that sum as its range. An occupied cell adds draws in ranges 2, 9 and `kulturen`. For
// TwoThreeFive the sum is 10: values 0–1 give empty, 2–4 young and 5–9 adult.
TEST_P(ZufallMitParametern, EachStageValueMakesItsStageAndEveryDrawIsMade) {
    const Wurf& w = GetParam();
    Parameter p;
    p.start = w.start;
    p.kulturen = w.kulturen;
    const auto werte = static_cast<std::int32_t>(w.stufeJeWert.size());
    // The table must list one stage for every unit of weight, or the value-to-stage lookup below
    // would be wrong.
    ASSERT_EQ(werte, w.start.summe());
    std::vector<std::int32_t> skript, erwartet;
    for (int i = 0; i < ZELLEN; ++i) {
        const std::int32_t wert = i % werte;
        skript.push_back(wert);
        erwartet.push_back(werte);
        // An empty cell takes only the stage draw; the next cell's draws follow directly.
        if (w.stufeJeWert[static_cast<std::size_t>(wert)] == LEER) continue;
        skript.insert(skript.end(), {i % 2, i % 9, i % w.kulturen});
        erwartet.insert(erwartet.end(), {2, 9, w.kulturen});
    }
    // The world starts cleared, so only what ZUFALL writes is seen below.
    RAUM welt{};
    SkriptQuelle q(skript);
    ZUFALL(welt, q, p);
    EXPECT_EQ(q.uebrig(), 0u);
    EXPECT_EQ(q.bereiche, erwartet);
    for (int i = 0; i < ZELLEN; ++i) {
        // Index i walks row by row: x = i mod 80 + 1 and y = i / 80 + 1, so i = 81 is [2, 2].
        const DAROZA& d = welt(i % SPALTEN + 1, i / SPALTEN + 1);
        SCOPED_TRACE(i);
        // ASSERT stops this cell's checks once the stage is wrong, so no culture is read from a
        // cell of the wrong stage.
        ASSERT_EQ(d.STATUS, w.stufeJeWert[static_cast<std::size_t>(i % werte)]);
        if (d.STATUS != LEER) {
            EXPECT_EQ(d.KULTUR, 1 + i % w.kulturen);
        }
    }
}

// OnlyYoungOfOneCulture still expects a culture draw in range 1, and NoYoung maps value 0 to empty
// and values 1–2 to adult.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, ZufallMitParametern,
    ::testing::Values(Wurf{"Defaults", {1, 1, 1}, 9, {LEER, JUNGTIER, ERWACHSEN}},
                      Wurf{"OnlyAdultsFillEveryCell", {0, 0, 1}, 9, {ERWACHSEN}},
                      Wurf{"OnlyEmpty", {1, 0, 0}, 9, {LEER}},
                      Wurf{"OnlyYoungOfOneCulture", {0, 1, 0}, 1, {JUNGTIER}},
                      Wurf{"TwoThreeFive",
                           {2, 3, 5},
                           4,
                           {LEER, LEER, JUNGTIER, JUNGTIER, JUNGTIER, ERWACHSEN, ERWACHSEN,
                            ERWACHSEN, ERWACHSEN, ERWACHSEN}},
                      Wurf{"NoYoung", {1, 0, 2}, 2, {LEER, ERWACHSEN, ERWACHSEN}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text forms: each value as written and read back, the whole line, and
// what is refused.
struct Text {
    const char* name;
    const char* parameter;
    const char* wert;
    bool gilt;
};

class ParameterText : public ::testing::TestWithParam<Text> {};

// A refused value must leave every field at its default, checked by comparing the whole Parameter.
// An accepted one must be written back by `wertText` as exactly the same text, so each accepted
// string here is already in its written form.
TEST_P(ParameterText, IsReadAsItIsWrittenOrRefusedLeavingTheValues) {
    const Text& t = GetParam();
    const auto wer = parameterNamens(t.parameter);
    ASSERT_TRUE(wer.has_value());
    Parameter p;
    EXPECT_EQ(wertSetzen(p, *wer, t.wert), t.gilt);
    if (t.gilt)
        EXPECT_EQ(wertText(p, *wer), t.wert);
    else
        EXPECT_EQ(p, Parameter{});
}

// These rows show the accepted ranges. max-age takes plain digits 1–255, with no sign, blank or
// trailing space. male-draw refuses 9 and accepts 10. start needs exactly three non-empty colon
// parts whose sum lies in 1–255. cultures accepts 1 and refuses 10. foreign-males accepts only
// "on" and "off".
INSTANTIATE_TEST_SUITE_P(
    Tabelle, ParameterText,
    ::testing::Values(
        Text{"MaxAgeLeast", "max-age", "1", true}, Text{"MaxAgeLargest", "max-age", "255", true},
        Text{"MaxAgeZero", "max-age", "0", false}, Text{"MaxAge256", "max-age", "256", false},
        Text{"MaxAgeSign", "max-age", "+9", false}, Text{"MaxAgeEmpty", "max-age", "", false},
        Text{"MaxAgeSpace", "max-age", "9 ", false}, Text{"MaleDrawLeast", "male-draw", "10", true},
        Text{"MaleDraw9", "male-draw", "9", false}, Text{"StartOnlyAdults", "start", "0:0:1", true},
        Text{"StartSum255", "start", "100:100:55", true},
        Text{"StartSum256", "start", "100:100:56", false},
        Text{"StartSumZero", "start", "0:0:0", false}, Text{"StartTwoParts", "start", "1:1", false},
        Text{"StartFourParts", "start", "1:1:1:1", false},
        Text{"StartEmptyPart", "start", "1::1", false}, Text{"CulturesOne", "cultures", "1", true},
        Text{"Cultures10", "cultures", "10", false},
        Text{"ForeignOff", "foreign-males", "off", true},
        Text{"ForeignOn", "foreign-males", "on", true},
        Text{"ForeignYes", "foreign-males", "yes", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterZeile, TheDefaultsLineAndAnotherAreReadBackAndBadLinesRefused) {
    // The default line gives every key once, in this order, separated by single spaces.
    EXPECT_EQ(zeile(Parameter{}), "max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=on");
    // Every field differs from the defaults, so the round trip proves each key is both written and
    // read.
    const Parameter p = mit([](Parameter& q) {
        q.maxAlter = 12;
        q.maennchenZug = 200;
        q.start = {0, 2, 7};
        q.kulturen = 3;
        q.fremdeMaennchen = false;
    });
    EXPECT_EQ(ausZeile(zeile(p)), p);
    EXPECT_EQ(ausZeile(zeile(Parameter{})), Parameter{});
    // Refused lines: empty, missing keys, an unknown extra key, a repeated key, a bad value, and a
    // doubled space between pairs.
    for (const char* schlecht :
         {"", "max-age=9", "max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=on x=1",
          "max-age=9 max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=on",
          "max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=maybe",
          "max-age=9  male-draw=15 start=1:1:1 cultures=9 foreign-males=on"})
        EXPECT_FALSE(ausZeile(schlecht).has_value()) << schlecht;
    // Each table entry must be found under both its names. `art` must return that very entry,
    // compared by address rather than by value.
    for (const ParameterArt& a : PARAMETER) {
        EXPECT_EQ(parameterNamens(a.name), a.wer);
        EXPECT_EQ(parameterPythonNamens(a.pythonName), a.wer);
        EXPECT_EQ(&art(a.wer), &a);
    }
    // The underscore spelling is not accepted as a text name.
    EXPECT_FALSE(parameterNamens("max_age").has_value());
}

} // namespace

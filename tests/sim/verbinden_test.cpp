// Summaries of several batches joined into one.
#include <gtest/gtest.h>

#include "dezezorizari/parameter.h"
#include "tests/sim/prueflauf.h"
#include "zaehlen/bilanz.h"

namespace {

using namespace simtest;

// Builds one summary row: the seed, then 15 more fields, 16 in all, which is the count the error
// messages below give for the header. Every field after the seed is the same in every row, so only
// the seed tells rows apart.
std::string zeile(std::uint64_t saat) {
    return std::to_string(saat) + ",20,100,3,,,,,,,,,,,,\n";
}

// A summary of the given seeds, as an ensemble writes it.
std::string summe(std::initializer_list<std::uint64_t> saaten) {
    std::string text = Bilanz::csvKopf();
    for (const std::uint64_t s : saaten) text += zeile(s);
    return text;
}

// A sweep's summary: each point by its culture parameter, with its seeds.
std::string
sweepSumme(std::initializer_list<std::pair<int, std::initializer_list<std::uint64_t>>> punkte) {
    // A sweep's summary puts the parameter columns before the summary's own. Each row repeats its
    // point's parameter values before the seed row; these are the values that PUNKT_2 and PUNKT_5
    // name, with cultures set per point.
    std::string text = dezezorizari::spaltenKopf() + Bilanz::csvKopf();
    for (const auto& [kulturen, saaten] : punkte)
        for (const std::uint64_t s : saaten)
            text += "9,15,1:1:1," + std::to_string(kulturen) + ",on," + zeile(s);
    return text;
}

// The two points as join messages name them, matching sweepSumme rows with cultures 2 and 5.
constexpr const char* PUNKT_2 = "max-age=9 male-draw=15 start=1:1:1 cultures=2 foreign-males=on";
constexpr const char* PUNKT_5 = "max-age=9 male-draw=15 start=1:1:1 cultures=5 foreign-males=on";

TEST_F(Lauf, BatchesJoinIntoTheSummaryOfOneEnsemble) {
    // Runs one ensemble with the given first seed and number of runs, writing only its summary.
    // The stats go to /dev/null, and one job keeps the work in this process.
    const auto ensemble = [&](const char* saat, const char* laeufe, const char* datei) {
        ASSERT_EQ(starte({"--seed", saat, "--runs", laeufe, "--generations", "40", "--jobs", "1",
                          "--stats", "/dev/null", "--summary", pfad(datei)}),
                  0)
            << meldung;
    };
    // The three batches take seeds 1-4, 5-9 and 10-11, which together are the 11 runs from seed 1
    // that alle.csv holds, so joining them must reproduce that file byte for byte.
    ensemble("1", "4", "b1.csv");
    ensemble("5", "5", "b2.csv");
    ensemble("10", "2", "b3.csv");
    ensemble("1", "11", "alle.csv");
    // Whatever order the files come in, to standard output or a file.
    EXPECT_EQ(starte({"--join", pfad("b3.csv"), pfad("b1.csv"), pfad("b2.csv")}), 0) << meldung;
    EXPECT_EQ(ausgabe, lies(ordner / "alle.csv"));
    EXPECT_EQ(starte({"--join", pfad("b2.csv"), pfad("b3.csv"), pfad("b1.csv"), "--summary",
                      pfad("j.csv")}),
              0);
    // With --summary the joined result goes to the file and nothing goes to standard output.
    EXPECT_EQ(ausgabe, "");
    EXPECT_EQ(lies(ordner / "j.csv"), lies(ordner / "alle.csv"));
    // Files whose seeds interleave, and one with nothing but the header.
    schreibe(ordner / "gerade.csv", summe({2, 4, 6}));
    schreibe(ordner / "ungerade.csv", summe({3, 5, 7}));
    schreibe(ordner / "leer.csv", summe({}));
    EXPECT_EQ(starte({"--join", pfad("gerade.csv"), pfad("leer.csv"), pfad("ungerade.csv")}), 0);
    // Rows are merged by seed across files, so 2, 4, 6 and 3, 5, 7 interleave into 2 to 7, and a
    // file with only the header adds no rows.
    EXPECT_EQ(ausgabe, summe({2, 3, 4, 5, 6, 7}));
}

// Seed 0 is a seed like any other: batches that start at it join, a gap
// after it is named, and it may not come twice.
TEST_F(Lauf, SummariesWhoseSeedsStartAtZeroJoin) {
    schreibe(ordner / "a.csv", summe({0, 1, 2}));
    schreibe(ordner / "b.csv", summe({3, 4}));
    // Even when b.csv comes first, the join starts at seed 0.
    EXPECT_EQ(starte({"--join", pfad("b.csv"), pfad("a.csv")}), 0) << meldung;
    EXPECT_EQ(ausgabe, summe({0, 1, 2, 3, 4}));
    schreibe(ordner / "null.csv", summe({0}));
    schreibe(ordner / "zwei.csv", summe({2}));
    // Seeds 0 and 2 leave out 1. A gap ends with status 1, while a seed that repeats, as 0 does
    // next, ends with status 2.
    EXPECT_EQ(starte({"--join", pfad("null.csv"), pfad("zwei.csv")}), 1);
    EXPECT_NE(meldung.find("missing seeds 1"), std::string::npos) << meldung;
    EXPECT_EQ(starte({"--join", pfad("null.csv"), pfad("a.csv")}), 2);
    EXPECT_NE(meldung.find("seed 0 appears twice"), std::string::npos) << meldung;
}

// One refused join: the test's name, the files as name and content, the expected exit status, and
// a piece the message must contain.
struct Verbindung {
    const char* name;
    std::vector<std::pair<const char*, std::string>> dateien;
    int status;
    std::string meldung;
};

class Verbinden : public Lauf, public ::testing::WithParamInterface<Verbindung> {};

TEST_P(Verbinden, RefusesWhatIsNotOneRangeAndWritesNothing) {
    std::vector<std::string> args{"--join"};
    for (const auto& [name, text] : GetParam().dateien) {
        // A file named fehlt.csv with empty content is not written, so it stays missing; any other
        // empty content is written as an empty file.
        if (!text.empty() || std::string(name) != "fehlt.csv") schreibe(ordner / name, text);
        args.push_back(pfad(name));
    }
    args.insert(args.end(), {"--summary", pfad("j.csv")});
    EXPECT_EQ(starte(args), GetParam().status);
    EXPECT_NE(meldung.find(GetParam().meldung), std::string::npos) << meldung;
    // A refused join creates no output file.
    EXPECT_FALSE(fs::exists(ordner / "j.csv"));
    // To standard output nothing is written either.
    args.resize(args.size() - 2);
    EXPECT_EQ(starte(args), GetParam().status);
    EXPECT_EQ(ausgabe, "");
    // After both runs, no name starting with a dot is left in the folder.
    for (const std::string& n : dateien()) EXPECT_NE(n.front(), '.') << n;
}

// The header alone, for rows written by hand that summe cannot make.
const std::string KOPF = Bilanz::csvKopf();

INSTANTIATE_TEST_SUITE_P(
    Fehler, Verbinden,
    ::testing::Values(
        Verbindung{
            "AGap", {{"a.csv", summe({1, 2})}, {"b.csv", summe({5, 6})}}, 1, "missing seeds 3-4"},
        Verbindung{"GapsAreAllNamed",
                   {{"a.csv", summe({1, 3, 10})}, {"b.csv", summe({12})}},
                   1,
                   "missing seeds 2, 4-9, 11"},
        Verbindung{"AnotherHeader",
                   {{"a.csv", summe({1})}, {"b.csv", "seed,generations\n2,3\n"}},
                   2,
                   "b.csv:1: not the header of a summary"},
        Verbindung{"AnEmptyFile", {{"a.csv", summe({1})}, {"b.csv", ""}}, 2, "b.csv:1: empty"},
        Verbindung{"AMissingFile", {{"a.csv", summe({1})}, {"fehlt.csv", ""}}, 2, "cannot read"},
        Verbindung{"TooFewFields",
                   {{"a.csv", summe({1, 2}) + "3,20,100\n"}},
                   2,
                   "a.csv:4: 3 fields where the header has 16"},
        Verbindung{"TooManyFields",
                   {{"a.csv", KOPF + "1,20,100,3,,,,,,,,,,,,,\n"}},
                   2,
                   "a.csv:2: 17 fields where the header has 16"},
        Verbindung{"ASeedTwiceInOneFile",
                   {{"a.csv", summe({1, 2, 2, 3})}},
                   2,
                   "a.csv:4: seed 2 appears twice"},
        Verbindung{"ASeedInTwoFiles",
                   {{"a.csv", summe({1, 2, 3})}, {"b.csv", summe({3, 4})}},
                   2,
                   "seed 3 appears twice, also at"},
        Verbindung{"SeedsOutOfOrder",
                   {{"a.csv", summe({1, 3, 2})}},
                   2,
                   "a.csv:4: seed 2 comes after seed 3"},
        // Every point of a sweep runs the same seeds, so that points compare
        // run for run.
        Verbindung{"APointWithFewerSeeds",
                   {{"a.csv", sweepSumme({{2, {1, 2, 3}}, {5, {1, 2}}})}},
                   1,
                   std::string("missing seeds 3 at the point ") + PUNKT_5 +
                       ", which other points have"},
        Verbindung{"PointsWithOtherSeeds",
                   {{"a.csv", sweepSumme({{2, {1, 2}}})}, {"b.csv", sweepSumme({{5, {3, 4}}})}},
                   1,
                   std::string("missing seeds 3-4 at the point ") + PUNKT_2 +
                       "; missing seeds 1-2 at the point " + PUNKT_5},
        Verbindung{"AGapInAPointComesFirst",
                   {{"a.csv", sweepSumme({{2, {1, 3}}, {5, {1}}})}},
                   1,
                   "missing seeds 2"},
        Verbindung{"ASeedThatIsNoNumber",
                   {{"a.csv", KOPF + "x1,20,100,3,,,,,,,,,,,,\n"}},
                   2,
                   "a.csv:2: the seed 'x1' is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

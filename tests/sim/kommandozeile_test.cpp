// The runner's command line: what it refuses and with which words, the
// edges of its numbers, and its help.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "dateien/ausgabe.h"
#include "dateien/weltdatei.h"
#include "ensemble/ensemble.h"
#include "sim/optionen.h"
#include "tests/sim/prueflauf.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

// One refused command line: the test's name, its arguments, the exit status expected, and a piece
// of the message that must appear somewhere in meldung.
struct Aufruf {
    const char* name;
    std::vector<std::string> args;
    // 2 for every refusal except OutputInAMissingDirectory, which fails only when writing and
    // expects 1.
    int status;
    const char* meldung;
};

// Joins the Lauf fixture, which supplies the scratch directory ordner, starte and the captured
// meldung and ausgabe, with one Aufruf per instantiated case.
class Kommandozeile : public Lauf, public ::testing::WithParamInterface<Aufruf> {};

TEST_P(Kommandozeile, RejectsWithItsOwnMessageAndWritesNothing) {
    std::vector<std::string> args;
    // The loop variable is a copy, so replacing the '@' never changes the shared parameter; only
    // the first '@' of an argument is replaced.
    for (std::string a : GetParam().args) {
        // @ stands for the scratch directory.
        if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, ordner.string());
        args.push_back(a);
    }
    // Every case starts from the same four entries: an old file that must keep its contents, a
    // directory, a file with a NUL byte, and a link to the old file.
    schreibe(ordner / "alt.csv", "old\n");
    fs::create_directory(ordner / "ordner");
    // The explicit length of 11 keeps the embedded NUL, which the C-string constructor would cut
    // at; BinaryWorld expects this file to be refused as no world file.
    schreibe(ordner / "bin.txt", std::string("0:0:0\0:0:0\n", 11));
    // The link target is relative, so it resolves to ordner/alt.csv; SameFileThroughALink relies
    // on the check seeing through it.
    fs::create_symlink("alt.csv", ordner / "zu-alt");
    EXPECT_EQ(starte(args), GetParam().status);
    EXPECT_NE(meldung.find(GetParam().meldung), std::string::npos) << meldung;
    // A refused command line writes nothing to standard output, not even the header of the counts.
    EXPECT_EQ(ausgabe, "");
    EXPECT_EQ(lies(ordner / "alt.csv"), "old\n");
    // Exactly the prepared entries remain, so no refused run leaves a new or partial file behind.
    EXPECT_EQ(dateien(), (std::vector<std::string>{"alt.csv", "bin.txt", "ordner", "zu-alt"}));
}

// Each case is named by its name field, so names must be unique and valid test identifiers.
// 18446744073709551616 is 2^64, one past the largest 64-bit seed. In SeedsBeyondTheLargest the
// three runs take seeds 18446744073709551614, …615 and …616, and the last does not fit.
INSTANTIATE_TEST_SUITE_P(
    Fehler, Kommandozeile,
    ::testing::Values(
        Aufruf{"UnknownOption", {"--bogus"}, 2, "not expected: --bogus"},
        Aufruf{"MissingValue", {"--seed"}, 2, "--seed: 1 required N missing"},
        Aufruf{"NegativeNumber", {"--generations", "-1"}, 2, "--generations: takes a whole number"},
        Aufruf{
            "NumberTooLarge", {"--seed", "18446744073709551616"}, 2, "not '18446744073709551616'"},
        Aufruf{"TrailingJunk", {"--generations", "12x"}, 2, "not '12x'"},
        Aufruf{"Hexadecimal", {"--seed", "0x10"}, 2, "--seed: takes a whole number"},
        Aufruf{"EmptyNumber", {"--seed="}, 2, "--seed: 1 required N missing"},
        Aufruf{"GivenTwice", {"--seed", "1", "--seed", "2"}, 2, "--seed: At Most 1"},
        Aufruf{"StrayArgument", {"welt.txt"}, 2, "not expected: welt.txt"},
        Aufruf{"SwitchWithValue", {"--quiet=yes"}, 2, "quiet was given a disallowed flag"},
        Aufruf{"EmptyFileName", {"--plot="}, 2, "--plot: 1 required FILE.png missing"},
        Aufruf{"NoRuns", {"--runs", "0"}, 2, "--runs: takes a whole number from 1 to 1000000"},
        Aufruf{"NegativeRuns", {"--runs", "-2"}, 2, "--runs: takes a whole number"},
        Aufruf{"RunsNotANumber", {"--runs", "many"}, 2, "--runs: takes a whole number"},
        Aufruf{"AbsurdlyManyRuns", {"--runs", "1000001"}, 2, "not '1000001'"},
        Aufruf{"NoJobs", {"--jobs", "0"}, 2, "--jobs: takes a whole number from 1 to 256"},
        Aufruf{"AbsurdlyManyJobs", {"--jobs", "257"}, 2, "--jobs: takes a whole number"},
        Aufruf{"SeedsBeyondTheLargest",
               {"--seed", "18446744073709551614", "--runs", "3"},
               2,
               "--seed 18446744073709551614 with --runs 3 goes beyond"},
        Aufruf{"DumpOfAnEnsemble",
               {"--runs", "2", "--dump", "@/d"},
               2,
               "--dump describes one run and cannot be used with --runs 2"},
        Aufruf{"TraceOfAnEnsemble",
               {"--trace-draws", "@/t", "--runs", "5"},
               2,
               "--trace-draws describes one run"},
        Aufruf{"AnimationOfAnEnsemble",
               {"--runs", "2", "--animation", "@/a.gif"},
               2,
               "--animation describes one run"},
        Aufruf{"SameOutputTwice",
               {"--dump", "@/x", "--stats", "@/x"},
               2,
               "--dump and --stats name the same file"},
        Aufruf{
            "MissingWorld", {"--load", "@/fehlt.txt"}, 2, "fehlt.txt: No such file or directory"},
        Aufruf{"WorldIsADirectory", {"--load", "@/ordner"}, 2, "ordner: it is a directory"},
        Aufruf{"BinaryWorld",
               {"--load", "@/bin.txt", "--stats", "@/alt.csv"},
               2,
               "bin.txt:1: not a world file"},
        Aufruf{"OutputInAMissingDirectory", {"--stats", "@/fehlt/s.csv"}, 1, "cannot write"},
        Aufruf{"OutputIsADirectory", {"--dump", "@/ordner"}, 2, "ordner: it is a directory"},
        Aufruf{"TwoOptionsOnStandardOutput",
               {"--stats", "-", "--summary", "/dev/stdout"},
               2,
               "options --stats and --summary both name standard output"},
        Aufruf{"AnOptionOnStandardOutputBesideTheCounts",
               {"--summary", "-"},
               2,
               "option --summary names standard output, where the counts go without --stats"},
        Aufruf{"SameFileThroughALink",
               {"--stats", "@/alt.csv", "--summary", "@/zu-alt"},
               2,
               "options --stats and --summary name the same file"},
        Aufruf{"AnEnsemblesCountsOnStandardOutputBesideItsSummary",
               {"--runs", "2", "--stats", "-"},
               2,
               "option --stats names standard output, where the summary goes without --summary"},
        Aufruf{"UnknownCondition",
               {"--until", "sometimes"},
               2,
               "--until: takes cultures<=K with K from 0 to 8, single-culture or empty, not "
               "'sometimes'"},
        Aufruf{"CulturesPastEight", {"--until", "cultures<=9"}, 2, "not 'cultures<=9'"},
        Aufruf{"NegativeCultures", {"--until", "cultures<=-1"}, 2, "not 'cultures<=-1'"},
        Aufruf{"CulturesWithoutANumber", {"--until", "cultures<="}, 2, "not 'cultures<='"},
        Aufruf{"ConditionTwice",
               {"--until", "empty", "--until", "single-culture"},
               2,
               "--until: At Most 1"},
        Aufruf{"NoCondition", {"--until="}, 2, "--until: 1 required CONDITION missing"},
        Aufruf{"JoinWithARunOption",
               {"--join", "@/alt.csv", "--generations", "5"},
               2,
               "option --join cannot be used with --generations"},
        Aufruf{"UnknownParameter",
               {"--param", "max_age=3", "--summary", "@/s.csv"},
               2,
               "--param: no parameter is called 'max_age'; the parameters are max-age, male-draw, "
               "start, cultures, foreign-males"},
        Aufruf{"ParameterWithoutValue", {"--param", "max-age"}, 2, "--param: takes NAME=VALUE"},
        Aufruf{"AgeZero", {"--param", "max-age=0"}, 2, "--param: max-age takes 1 to 255, not '0'"},
        Aufruf{"MaleDrawBelowTen",
               {"--param", "male-draw=9"},
               2,
               "--param: male-draw takes 10 to 255, not '9'"},
        Aufruf{"StartSumZero",
               {"--param", "start=0:0:0"},
               2,
               "start takes E:Y:A, each 0 to 255, sum 1 to 255, not '0:0:0'"},
        Aufruf{"TenCultures",
               {"--sweep", "cultures=2,10"},
               2,
               "--sweep: cultures takes 1 to 9, not '10'"},
        Aufruf{"ForeignMalesYes",
               {"--param", "foreign-males=yes"},
               2,
               "foreign-males takes on, off, not 'yes'"},
        Aufruf{"ParameterTwice",
               {"--param", "max-age=3", "--param", "max-age=4"},
               2,
               "--param: max-age is given twice"},
        Aufruf{"ParameterAndSweep",
               {"--param", "cultures=3", "--sweep", "cultures=3,4"},
               2,
               "--sweep: cultures is given twice"},
        Aufruf{"EmptySweep",
               {"--sweep", "max-age="},
               2,
               "--sweep: needs at least one value of max-age"},
        Aufruf{
            "EmptyValueInASweep", {"--sweep", "max-age=3,,4"}, 2, "max-age takes 1 to 255, not ''"},
        Aufruf{"ValueTwiceInASweep", {"--sweep", "max-age=3,03"}, 2, "max-age 03 is given twice"},
        Aufruf{"DumpOfASweep",
               {"--sweep", "max-age=3,4", "--dump", "@/d.txt"},
               2,
               "option --dump describes one run and cannot be used with a sweep of 2 points"},
        Aufruf{
            "TraceOfASweep",
            {"--sweep", "max-age=3,4", "--trace-draws", "@/t.txt"},
            2,
            "option --trace-draws describes one run and cannot be used with a sweep of 2 points"},
        Aufruf{"AnimationOfASweep",
               {"--sweep", "cultures=3,4", "--animation", "@/a.gif"},
               2,
               "cannot be used with a sweep of 2 points"}),
    [](const auto& info) { return std::string(info.param.name); });

// The edges of every number option: the largest value it takes and the
// smallest past it that it refuses, the seed range of an ensemble included.
struct Grenze {
    const char* name;
    std::vector<std::string> args;
    // True when the parser must accept the arguments, false when it must return a Fehler.
    bool gilt;
};

class Zahlgrenzen : public ::testing::TestWithParam<Grenze> {};

// Calls the parser directly, so nothing runs and no file is touched; on a wrong verdict the
// Fehler's text is printed.
TEST_P(Zahlgrenzen, TheLargestValueIsTakenAndTheNextRefused) {
    const auto gelesen = sim::optionenLesen(GetParam().args);
    EXPECT_EQ(std::holds_alternative<sim::Optionen>(gelesen), GetParam().gilt)
        << (std::holds_alternative<sim::Fehler>(gelesen) ? std::get<sim::Fehler>(gelesen).text
                                                         : "");
}

// The ensemble edges follow from run k taking seed + k. Seed 18446744073709551606 with 10 runs
// ends at …615, the largest value, but …607 would need …616. Likewise 18446744073708551616 +
// 999999 = 18446744073709551615 for the most runs. NoGenerations checks that 0 is a valid limit.
INSTANTIATE_TEST_SUITE_P(
    Optionen, Zahlgrenzen,
    ::testing::Values(
        Grenze{"LargestSeed", {"--seed", "18446744073709551615"}, true},
        Grenze{"SeedPastTheLargest", {"--seed", "18446744073709551616"}, false},
        Grenze{"LargestGenerations", {"--generations", "18446744073709551615"}, true},
        Grenze{"GenerationsPastTheLargest", {"--generations", "18446744073709551616"}, false},
        Grenze{"NoGenerations", {"--generations", "0"}, true},
        Grenze{"MostRuns", {"--runs", "1000000"}, true},
        Grenze{"RunsPastTheMost", {"--runs", "1000001"}, false},
        Grenze{"MostJobs", {"--jobs", "256"}, true},
        Grenze{"JobsPastTheMost", {"--jobs", "257"}, false},
        Grenze{"OneJob", {"--jobs", "1"}, true},
        Grenze{"SeedRangeEndingAtTheLargest",
               {"--seed", "18446744073709551606", "--runs", "10"},
               true},
        Grenze{
            "SeedRangePastTheLargest", {"--seed", "18446744073709551607", "--runs", "10"}, false},
        Grenze{"MostRunsEndingAtTheLargest",
               {"--seed", "18446744073708551616", "--runs", "1000000"},
               true},
        Grenze{"MostRunsPastTheLargest",
               {"--seed", "18446744073708551617", "--runs", "1000000"},
               false}),
    [](const auto& info) { return std::string(info.param.name); });

// No two output options may name one file, whichever two they are.
TEST_F(Lauf, EveryPairOfOutputOptionsOnOneFileIsRefused) {
    // Every option that names an output file; each of them must clash with each other one.
    const char* optionen[] = {"--dump", "--trace-draws", "--stats",
                              "--plot", "--animation",   "--summary"};
    // Each unordered pair is tried once, 15 in all. Option b is given first on the line, yet the
    // message must name a before b, so the message's order does not follow the command line's.
    for (std::size_t a = 0; a < std::size(optionen); ++a)
        for (std::size_t b = a + 1; b < std::size(optionen); ++b) {
            // --generations 1 keeps the run short in case a pair were wrongly accepted.
            EXPECT_EQ(
                starte({optionen[b], pfad("x"), optionen[a], pfad("x"), "--generations", "1"}), 2)
                << optionen[a] << " " << optionen[b];
            EXPECT_NE(meldung.find(std::string("options ") + optionen[a] + " and " + optionen[b] +
                                   " name the same file"),
                      std::string::npos)
                << meldung;
            // Not even the shared file x may be created when the pair is refused.
            EXPECT_EQ(dateien(), std::vector<std::string>{});
        }
}

TEST(Hilfe, TheReadmeTableListsEveryOptionOfTheHelp) {
    // Collects option names from the lines of a text that begin with a given prefix.
    const auto namen = [](const std::string& text, const std::string& anfang) {
        std::set<std::string> n;
        for (const std::string& zeile : zeilen(text)) {
            // rfind with position 0 only matches at the start, so it is a prefix test.
            if (zeile.rfind(anfang, 0) != 0) continue;
            // A name ends at the first space or backtick. For "  --seed N" with prefix "  --" (4
            // characters), ende is 8, and substr(2, 6) gives "--seed". Starting two back keeps the
            // dashes. Without a space or backtick, ende is npos and the rest of the line is taken.
            const std::size_t ende = zeile.find_first_of(" `", anfang.size());
            n.insert(zeile.substr(anfang.size() - 2, ende - anfang.size() + 2));
        }
        return n;
    };
    const std::set<std::string> hilfe = namen(sim::hilfeText(), "  --");
    // The README's table rows start with "| `--", so both texts yield names in the same "--name"
    // form.
    EXPECT_EQ(namen(lies(DAZODIZI_README), "| `--"), hilfe);
    // Guards against both sets being empty or missing these options, which would still compare
    // equal.
    EXPECT_TRUE(hilfe.count("--runs") && hilfe.count("--jobs") && hilfe.count("--help"))
        << hilfe.size();
}

// Help and version both end with status 0 and write to standard output, not to the message stream.
TEST_F(Lauf, HelpAndVersion) {
    EXPECT_EQ(starte({"--help"}), 0);
    // The help shows each option with the name of its value.
    EXPECT_NE(ausgabe.find("--trace-draws FILE"), std::string::npos);
    EXPECT_EQ(starte({"--version"}), 0);
    // The version line starts with the program's name followed by a space.
    EXPECT_EQ(ausgabe.rfind("dazodizi-sim ", 0), 0u);
}

} // namespace

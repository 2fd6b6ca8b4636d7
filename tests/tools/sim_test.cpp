// The headless runner: its command line and world files, what it writes, and
// that a failed run leaves nothing behind.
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

#include "ausgabe.h"
#include "ensemble.h"
#include "optionen.h"
#include "prueflauf.h"
#include "weltdatei.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

// One refused command line: its arguments, the exit status it must give, and a fragment that its
// error message must contain.
struct Aufruf {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* meldung;
};

// Combines the scratch-directory fixture with one Aufruf per instantiated test.
class Kommandozeile : public Lauf, public ::testing::WithParamInterface<Aufruf> {};

TEST_P(Kommandozeile, RejectsWithItsOwnMessageAndWritesNothing) {
    // Only the first '@' of an argument is replaced, which is all any case uses.
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        // @ stands for the scratch directory.
        if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, ordner.string());
        args.push_back(a);
    }
    // The prepared entries give the error cases something to trip on: an existing output that must
    // survive, a directory, a file with a NUL byte, and a link for the same-file check. The
    // explicit length 11 keeps the NUL, which would otherwise end the string after five
    // characters.
    schreibe(ordner / "alt.csv", "old\n");
    fs::create_directory(ordner / "ordner");
    schreibe(ordner / "bin.txt", std::string("0:0:0\0:0:0\n", 11));
    // The link target is relative, so it resolves inside the scratch directory and zu-alt reaches
    // alt.csv.
    fs::create_symlink("alt.csv", ordner / "zu-alt");
    EXPECT_EQ(starte(args), GetParam().status);
    EXPECT_NE(meldung.find(GetParam().meldung), std::string::npos) << meldung;
    // A refused call writes nothing to standard output, and the directory must still hold exactly
    // the four prepared entries: no new output, no temporary file left behind.
    EXPECT_EQ(ausgabe, "");
    EXPECT_EQ(lies(ordner / "alt.csv"), "old\n");
    EXPECT_EQ(dateien(), (std::vector<std::string>{"alt.csv", "bin.txt", "ordner", "zu-alt"}));
}

// The last lambda turns each case's name into the test's name. Every case expects status 2 except
// OutputInAMissingDirectory, which expects 1 with a cannot-write message.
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
        Aufruf{"JoinWithARunOption",
               {"--join", "@/alt.csv", "--generations", "5"},
               2,
               "option --join cannot be used with --generations"}),
    [](const auto& info) { return std::string(info.param.name); });

// The edges of every number option: the largest value it takes and the
// smallest past it that it refuses, the seed range of an ensemble included.
struct Grenze {
    const char* name;
    std::vector<std::string> args;
    // Whether optionenLesen must return sim::Optionen (true) or an error string (false).
    bool gilt;
};

// Parsing touches no files, so these tests need no scratch directory.
class Zahlgrenzen : public ::testing::TestWithParam<Grenze> {};

TEST_P(Zahlgrenzen, TheLargestValueIsTakenAndTheNextRefused) {
    // optionenLesen returns a variant of sim::Optionen or an error string; on a mismatch the
    // string is printed to show the reason.
    const auto gelesen = sim::optionenLesen(GetParam().args);
    EXPECT_EQ(std::holds_alternative<sim::Optionen>(gelesen), GetParam().gilt)
        << (std::holds_alternative<std::string>(gelesen) ? std::get<std::string>(gelesen) : "");
}

// 18446744073709551615 is 2^64 − 1, the largest 64-bit value. An ensemble uses seeds S to S + runs
// − 1, so with 10 runs the largest start is 18446744073709551615 − 9 = 18446744073709551606, and
// with 1000000 runs it is 18446744073709551615 − 999999 = 18446744073708551616; one more is
// refused in each case.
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
    // Six options give 15 pairs; each pair is tried once.
    const char* optionen[] = {"--dump", "--trace-draws", "--stats",
                              "--plot", "--animation",   "--summary"};
    for (std::size_t a = 0; a < std::size(optionen); ++a)
        for (std::size_t b = a + 1; b < std::size(optionen); ++b) {
            // The later option of the list comes first on the command line, yet the expected
            // message names the two in list order. --generations 1 keeps the run short should the
            // refusal not happen.
            EXPECT_EQ(
                starte({optionen[b], pfad("x"), optionen[a], pfad("x"), "--generations", "1"}), 2)
                << optionen[a] << " " << optionen[b];
            EXPECT_NE(meldung.find(std::string("options ") + optionen[a] + " and " + optionen[b] +
                                   " name the same file"),
                      std::string::npos)
                << meldung;
            // Even a refused pair must not create x or any temporary file.
            EXPECT_EQ(dateien(), std::vector<std::string>{});
        }
}

// A malformed world text and a fragment of the error it must produce, which begins with the file
// name and a line number.
struct Weltfehler {
    const char* name;
    std::string text;
    const char* meldung;
};

// Joins zellen copies of one cell text with single blanks and ends the row with a line end; the
// defaults give a row of 80 empty cells.
std::string reihe(const std::string& zelle = "0:0:0:0:0", int zellen = 80) {
    std::string r;
    for (int i = 0; i < zellen; ++i) r += (i ? " " : "") + zelle;
    return r + "\n";
}
// With the default of 24 rows this is a readable world of empty cells; other counts make worlds
// with too few or too many rows.
std::string welt(int reihen = 24) {
    std::string w;
    for (int i = 0; i < reihen; ++i) w += reihe();
    return w;
}
// The world with one cell of row 3 (line 4 of the file) replaced.
std::string mitZelle(const std::string& zelle, int spalte = 7) {
    std::string r;
    for (int i = 1; i <= 80; ++i)
        r += (i > 1 ? " " : "") + (i == spalte ? zelle : std::string("0:0:0:0:0"));
    return "# comment\n" + reihe() + reihe() + r + "\n" + welt(21);
}

// A world file with the given cells at [x, y] and every other cell empty.
std::string mitZellen(const std::vector<std::tuple<int, int, std::string>>& zellen) {
    // Rows run over ZEILEN and columns over SPALTEN, both from 1. When a position is given twice,
    // the later entry wins; positions outside the world are never reached and are ignored.
    std::string w;
    for (int y = 1; y <= ZEILEN; ++y) {
        for (int x = 1; x <= SPALTEN; ++x) {
            std::string zelle = "0:0:0:0:0";
            for (const auto& [zx, zy, text] : zellen)
                if (zx == x && zy == y) zelle = text;
            w += (x > 1 ? " " : "") + zelle;
        }
        w += "\n";
    }
    return w;
}

// World files are parsed from memory, so no scratch directory is needed.
class Weltdatei : public ::testing::TestWithParam<Weltfehler> {};

TEST_P(Weltdatei, NamesTheFileLineAndColumn) {
    RAUM w{};
    // A marked cell in the target lets the last check show that a failed read leaves the world
    // exactly as it was, not partly overwritten.
    w(1, 1).ALTER = 77;
    const RAUM vorher = w;
    // lesen returns an empty optional on success and an error text otherwise.
    const auto fehler = weltdatei::lesen(GetParam().text, "w.txt", w);
    ASSERT_TRUE(fehler.has_value());
    EXPECT_NE(fehler->find(GetParam().meldung), std::string::npos) << *fehler;
    EXPECT_EQ(w, vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Fehler, Weltdatei,
    ::testing::Values(
        Weltfehler{"Empty", "", "w.txt:0: the file ends after 0 rows; a world has exactly 24"},
        Weltfehler{"TooFewRows", "# c\n" + welt(23), "w.txt:24: the file ends after 23 rows"},
        Weltfehler{"TooManyRows", welt(24) + "\n" + reihe(), "w.txt:26: a 25th row"},
        Weltfehler{"TooFewCells", reihe() + reihe("0:0:0:0:0", 79) + welt(22),
                   "w.txt:2: row 2 has 79 cells"},
        Weltfehler{"TooManyCells", reihe("0:0:0:0:0", 81) + welt(23), "w.txt:1: column 81"},
        Weltfehler{"NotACell", mitZelle("2:3:1:5"),
                   "w.txt:4: column 7, cell \"2:3:1:5\": expected"},
        Weltfehler{"Junk", mitZelle("2:3:1:5:7x"),
                   "w.txt:4: column 7, cell \"2:3:1:5:7x\": expected"},
        Weltfehler{"SignedNumber", mitZelle("2:+3:1:5:7"),
                   "column 7, cell \"2:+3:1:5:7\": expected"},
        Weltfehler{"HugeNumber", mitZelle("2:99999999999:1:5:7"), "more than three digits"},
        Weltfehler{"FourDigits", mitZelle("2:1000:1:5:7"), "more than three digits"},
        Weltfehler{"FourDigitsWithALeadingZero", mitZelle("2:0255:1:5:7"),
                   "cell \"2:0255:1:5:7\": a number has more than three digits"},
        Weltfehler{"EmptyField", mitZelle("2::1:5:7"), "cell \"2::1:5:7\": expected"},
        Weltfehler{"EmptyLastField", mitZelle("2:3:1:5:"), "cell \"2:3:1:5:\": expected"},
        Weltfehler{"EmptyCellWithAPower", mitZelle("0:5:0:0:3"),
                   "cell \"0:5:0:0:3\": an empty cell (STATUS 0) must have"},
        Weltfehler{"EndNamesTheLastRowNotTheTrailingLines", welt(23) + "# more\n\n  \t\n",
                   "w.txt:23: the file ends after 23 rows"},
        Weltfehler{"StatusOutOfRange", mitZelle("3:0:1:1:1", 80),
                   "w.txt:4: column 80, cell \"3:0:1:1:1\": STATUS 3 is outside 0..2"},
        Weltfehler{"AgeOutOfRange", mitZelle("1:256:1:1:1"), "ALTER 256 is outside 0..255"},
        Weltfehler{"EmptyCellWithASex", mitZelle("0:5:1:0:0"),
                   "an empty cell (STATUS 0) must have"},
        Weltfehler{"LivingWithoutSex", mitZelle("2:1:0:3:3"),
                   "GESCHLECHT 0 is outside 1..2 for a living cell"},
        Weltfehler{"CultureOutOfRange", mitZelle("2:1:1:10:3"), "KULTUR 10 is outside 1..9"},
        Weltfehler{"SexOutOfRange", mitZelle("1:1:3:3:3"),
                   "GESCHLECHT 3 is outside 1..2 for a living cell"},
        Weltfehler{"PowerOutOfRange", mitZelle("2:1:2:3:10"), "MACHT 10 is outside 1..9"},
        Weltfehler{"PowerZero", mitZelle("1:1:1:3:0", 1),
                   "column 1, cell \"1:1:1:3:0\": MACHT 0 is outside 1..9"},
        Weltfehler{"ControlCharacter", "\x01" + welt(),
                   "w.txt:1: not a world file: byte 0x01 at character 1"},
        Weltfehler{"NotUtf8Text", welt(3) + "\xff\xfe" + welt(21),
                   "w.txt:4: not a world file: byte 0xFF"},
        Weltfehler{"CutUtf8Sequence", "# M\xC3\n" + welt(),
                   "w.txt:1: not a world file: byte 0xC3 at character 4"},
        Weltfehler{"OverlongUtf8", "# \xC0\xAF\n" + welt(), "w.txt:1: not a world file: byte 0xC0"},
        Weltfehler{"NulByte", welt(2) + std::string("0:0:0:0:0\0\n", 11) + welt(21),
                   "w.txt:3: not a world file: byte 0x00 at character 10"}),
    [](const auto& info) { return std::string(info.param.name); });

// UTF-8 in a comment on both sides of every boundary: what is text passes,
// anything else marks a binary file at its first byte.
struct Kommentar {
    // bytes is placed between "# a" and "b" in a comment line, and text says whether the file must
    // then be accepted.
    const char* name;
    std::string bytes;
    bool text;
};

class KommentarText : public ::testing::TestWithParam<Kommentar> {};

TEST_P(KommentarText, TextPassesAndAnythingElseIsNamedAtItsFirstByte) {
    RAUM w{};
    const std::string datei = "# a" + GetParam().bytes + "b\n" + welt();
    const auto fehler = weltdatei::lesen(datei, "w.txt", w);
    if (GetParam().text) {
        EXPECT_EQ(fehler, std::nullopt);
        return;
    }
    ASSERT_TRUE(fehler.has_value());
    char byte[8];
    // The expected message names the first inserted byte as two uppercase hex digits, even when a
    // later byte is the one that breaks the sequence.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(GetParam().bytes[0]));
    EXPECT_NE(
        fehler->find(std::string("w.txt:1: not a world file: byte ") + byte + " at character 4"),
        std::string::npos)
        << *fehler;
}

// Cases come in pairs on either side of one edge, as their names say, plus sequences cut short or
// with a continuation byte missing.
INSTANTIATE_TEST_SUITE_P(
    Grenzen, KommentarText,
    ::testing::Values(Kommentar{"Tilde", "~", true}, Kommentar{"Del", "\x7F", false},
                      Kommentar{"LoneContinuation", "\x80", false},
                      Kommentar{"LastContinuation", "\xBF", false},
                      Kommentar{"OverlongTwoBytes", "\xC1\xBF", false},
                      Kommentar{"SmallestTwoBytes", "\xC2\x80", true},
                      Kommentar{"LargestTwoBytes", "\xDF\xBF", true},
                      Kommentar{"OverlongThreeBytes", "\xE0\x9F\xBF", false},
                      Kommentar{"SmallestThreeBytes", "\xE0\xA0\x80", true},
                      Kommentar{"BeforeTheSurrogates", "\xED\x9F\xBF", true},
                      Kommentar{"FirstSurrogate", "\xED\xA0\x80", false},
                      Kommentar{"LastSurrogate", "\xED\xBF\xBF", false},
                      Kommentar{"AfterTheSurrogates", "\xEE\x80\x80", true},
                      Kommentar{"LargestThreeBytes", "\xEF\xBF\xBF", true},
                      Kommentar{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false},
                      Kommentar{"SmallestFourBytes", "\xF0\x90\x80\x80", true},
                      Kommentar{"LargestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      Kommentar{"BeyondTheLargest", "\xF4\x90\x80\x80", false},
                      Kommentar{"LeadByteF5", "\xF5\x80\x80\x80", false},
                      Kommentar{"TruncatedThreeBytes", "\xE2\x82", false},
                      Kommentar{"TruncatedFourBytes", "\xF0\x9F\x98", false},
                      Kommentar{"BrokenContinuation", "\xE2\x28\xA1", false},
                      Kommentar{"NoContinuationAfterATwoByteLead", "\xC3\x41", false},
                      Kommentar{"NoLastContinuationOfFourBytes", "\xF0\x9F\x98\x41", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The last cell of the file ends where the file ends, with no line end.
TEST(WeltdateiLesen, ACellMayEndWhereTheFileEnds) {
    // mitZellen always ends the last row with a line end, and pop_back removes it.
    std::string text = mitZellen({{80, 24, "2:3:1:5:7"}});
    text.pop_back();
    RAUM w{};
    EXPECT_EQ(weltdatei::lesen(text, "w.txt", w), std::nullopt);
    // The single cell text lands at [80, 24], the last cell of the file.
    EXPECT_EQ(w(80, 24), (DAROZA{ERWACHSEN, 3, WEIBLICH, 5, 7}));
}

TEST(WeltdateiLesen, SkipsIndentedCommentsAndLinesOfOnlyBlanksAndTabs) {
    RAUM w{};
    // Blank and comment lines appear before the first row, between rows 12 and 13 and after the
    // last row, each mixing blanks and tabs.
    const std::string text = "  # indented\n\t# after a tab\n \t \n\t\n" + welt(12) +
                             "   \n \t# between rows\n" + welt(12) + "\t \n";
    EXPECT_EQ(weltdatei::lesen(text, "w.txt", w), std::nullopt);
}

TEST(WeltdateiSchreiben, WritesEveryRowWithoutALeadingBlank) {
    // Non-empty cells at the first and last position check both ends of the first and last row.
    RAUM w{};
    w(1, 1) = DAROZA{2, 8, 2, 9, 9};
    w(80, 24) = DAROZA{1, 0, 1, 3, 4};
    std::string text;
    weltdatei::schreiben(w, text);
    const std::string leer = " 0:0:0:0:0";
    std::string erwartet = "2:8:2:9:9";
    // Every cell after the first of a row is preceded by one blank; the last row also ends with a
    // line end.
    for (int x = 2; x <= 80; ++x) erwartet += leer;
    erwartet += "\n";
    for (int y = 2; y <= 23; ++y) erwartet += reihe();
    erwartet += "0:0:0:0:0";
    for (int x = 2; x <= 79; ++x) erwartet += leer;
    erwartet += " 1:0:1:3:4\n";
    EXPECT_EQ(text, erwartet);
}

TEST(Verlauf, MoreGenerationsThanPointsAreAveragedEvenly) {
    // Ten generations into four points: 0..2, 3..4, 5..7 and 8..9.
    Verlauf v(9, 4);
    for (std::uint64_t g = 0; g <= 9; ++g) {
        Zaehlung z;
        // kultur[k] = g × k, so a point's average for culture k is its mean generation times k;
        // for example, the point over 0..2 has mean 1 and culture 3 averages 3.
        for (int k = 1; k <= 9; ++k) z.kultur[k] = static_cast<std::uint32_t>(g * k);
        v.hinzu(g, z);
    }
    const auto punkte = v.punkte();
    ASSERT_EQ(punkte.size(), 4u);
    const double mitten[4] = {1.0, 3.5, 6.0, 8.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(punkte[i].generation, mitten[i]);
        for (int k = 1; k <= 9; ++k) EXPECT_DOUBLE_EQ(punkte[i].kultur[k], mitten[i] * k);
    }
    Verlauf kurz(4, 10); // fewer generations than points: one point each
    for (std::uint64_t g = 0; g <= 4; ++g) kurz.hinzu(g, Zaehlung{});
    EXPECT_EQ(kurz.punkte().size(), 5u);
}

TEST_F(Lauf, AWorldFileMayHaveSixteenMebibytesAndNotOneByteMore) {
    // 16 × 1024 × 1024 = 16777216 bytes.
    constexpr std::size_t GRENZE = std::size_t{16} * 1024 * 1024;
    std::string text = welt() + "#";
    // A valid world, then a comment line padded with 'x' so that with its line end the file is
    // exactly GRENZE bytes; the − 1 leaves room for that "\n". One more line end makes the second
    // file one byte too large.
    text += std::string(GRENZE - text.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), GRENZE);
    schreibe(ordner / "grenze.txt", text);
    RAUM w{};
    // laden reads from a path and checks the size, where lesen takes text already in memory.
    EXPECT_EQ(weltdatei::laden(pfad("grenze.txt"), w), std::nullopt);
    schreibe(ordner / "zu_gross.txt", text + "\n");
    const auto fehler = weltdatei::laden(pfad("zu_gross.txt"), w);
    ASSERT_TRUE(fehler.has_value());
    EXPECT_NE(fehler->find("zu_gross.txt: larger than 16 MiB"), std::string::npos) << *fehler;
}

TEST(WeltdateiLesen, TakesTabsCrLfCommentsAndBlankLines) {
    std::string text =
        "# a world of M\xC3\xA4nnchen and Weibchen \xE2\x80\x94 UTF-8 in a comment\n\n";
    for (int y = 1; y <= 24; ++y) {
        // Rows start with two blanks, cells are separated by a tab and a blank, and each row ends
        // with a blank and CR LF; the diagonal x == y puts one non-empty cell in each row.
        for (int x = 1; x <= 80; ++x)
            text += (x > 1 ? "\t " : "  ") + std::string(x == y ? "2:8:2:9:9" : "0:0:0:0:0");
        text += " \r\n";
    }
    RAUM w{};
    ASSERT_EQ(weltdatei::lesen(text + "# end\n", "w.txt", w), std::nullopt);
    EXPECT_EQ(w(5, 5), (DAROZA{2, 8, 2, 9, 9}));
    // [6, 5] lies off the diagonal, so it must read as an empty DAROZA.
    EXPECT_EQ(w(6, 5), DAROZA{});
}

TEST_F(Lauf, AFixedSeedGivesTheSameOutputsTwice) {
    // Both rounds use seed 42 and write to files with the prefixes a and b, so the second round's
    // files can be compared byte for byte with the first's.
    for (const char* runde : {"a", "b"}) {
        const std::string p = pfad(runde);
        ASSERT_EQ(starte({"--seed", "42", "--generations", "30", "--stats", p + ".csv", "--dump",
                          p + ".dump", "--trace-draws", p + ".draws", "--plot", p + ".png"}),
                  0)
            << meldung;
        // Standard error carries only the chosen seed, with no other report.
        EXPECT_EQ(meldung, "dazodizi-sim: seed 42\n");
    }
    for (const char* endung : {".csv", ".dump", ".draws", ".png"}) {
        const std::string a = lies(pfad("a") + endung);
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, lies(pfad("b") + endung)) << endung;
    }
    // The draws start with the random fill: a stage for cell [1, 1] first.
    EXPECT_EQ(zeilen(lies(pfad("a") + ".draws")).front().substr(0, 2), "3 ");
}

TEST_F(Lauf, TheStatsGoToStandardOutputAndAddUpToTheWorld) {
    // Without --stats the counts go to standard output: a header and one row for each of
    // generations 0 to 50, 52 lines.
    ASSERT_EQ(starte({"--seed", "5", "--generations", "50"}), 0);
    const auto z = zeilen(ausgabe);
    ASSERT_EQ(z.size(), 52u);
    EXPECT_EQ(
        z[0],
        "generation,empty,young_female,young_male,adult_female,adult_male,culture_1,culture_2,"
        "culture_3,culture_4,culture_5,culture_6,culture_7,culture_8,culture_9");
    for (std::size_t g = 1; g < z.size(); ++g) {
        std::stringstream s(z[g]);
        std::vector<long> werte;
        // std::stol throws on a non-numeric field, which fails the test.
        for (std::string feld; std::getline(s, feld, ',');) werte.push_back(std::stol(feld));
        ASSERT_EQ(werte.size(), 15u);
        EXPECT_EQ(werte[0], static_cast<long>(g - 1));
        // 1920 is 80 × 24 cells; the empty column and the four stage columns together cover every
        // cell.
        EXPECT_EQ(werte[1] + werte[2] + werte[3] + werte[4] + werte[5], 1920);
        long kulturen = 0;
        // Columns 6 to 14 are the nine culture columns.
        for (int k = 6; k < 15; ++k) kulturen += werte[static_cast<std::size_t>(k)];
        EXPECT_EQ(kulturen, 1920 - werte[1]); // every living individual has a culture
    }
}

TEST_F(Lauf, ALoadedWorldHasItsKnownNextGeneration) {
    // DAZODIZI_WELTEN is a directory path given to the build; kleine_welt.txt is read from there.
    const std::string kleineWelt = std::string(DAZODIZI_WELTEN) + "/kleine_welt.txt";
    ASSERT_EQ(starte({"--seed", "1", "--generations", "1", "--load", kleineWelt, "--dump",
                      pfad("d"), "--trace-draws", pfad("z"), "--stats", pfad("s")}),
              0)
        << meldung;
    // Four births around the pair, nothing else draws: no fill, no young male's power.
    const auto wuerfe = zeilen(lies(pfad("z")));
    ASSERT_EQ(wuerfe.size(), 4u);
    const auto d = lies(pfad("d"));
    // The dump holds generation 0 followed by a "# generation 1" block; the text before that
    // marker must equal the loaded file, and the text after it must be the expected next world.
    const auto teil = d.find("# generation 1\n");
    ASSERT_NE(teil, std::string::npos);
    RAUM null{}, eins{};
    ASSERT_EQ(weltdatei::lesen(d.substr(0, teil), "gen0", null), std::nullopt);
    ASSERT_EQ(weltdatei::lesen(d.substr(teil), "gen1", eins), std::nullopt);
    RAUM geladen{};
    ASSERT_EQ(weltdatei::laden(kleineWelt, geladen), std::nullopt);
    EXPECT_EQ(null, geladen);

    RAUM erwartet{};
    for (auto& spalte : erwartet.Z)
        for (auto& zelle : spalte) zelle.ALTER = 1; // the empty cells age
    erwartet(10, 5) = {2, 2, 1, 3, 2};              // the parents live on
    erwartet(11, 5) = {2, 2, 2, 3, 4};
    const std::pair<int, int> geburten[] = {{10, 4}, {11, 4}, {10, 6}, {11, 6}}; // in sweep order
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(wuerfe[i].substr(0, 2), "2 ");
        // Each draw line is "2 " and a number; the expected sex is 1 plus that number, so "2 0"
        // gives GESCHLECHT 1.
        const auto geschlecht = static_cast<std::uint8_t>(1 + std::stoi(wuerfe[i].substr(2)));
        erwartet(geburten[i].first, geburten[i].second) = {1, 0, geschlecht, 3, 4};
    }
    erwartet(40, 12) = {}; // the lone adult dies of isolation
    erwartet(60, 20) = {}; // the young male gives way to the stronger one
    erwartet(61, 20) = {2, 3, 2, 7, 8};
    EXPECT_EQ(eins, erwartet);
    // Seven living cells (two parents, four births and the survivor at [61, 20]) leave 1920 − 7 =
    // 1913 empty. Culture 3 holds the parents and four births, 6, and culture 7 the survivor; the
    // draws "2 0" decide how the four births split into young females and young males.
    int jungeWeibchen = 0;
    for (const auto& w : wuerfe) jungeWeibchen += w == "2 0";
    EXPECT_EQ(zeilen(lies(pfad("s")))[2], "1,1913," + std::to_string(jungeWeibchen) + "," +
                                              std::to_string(4 - jungeWeibchen) +
                                              ",1,2,0,0,6,0,0,0,1,0,0");
}

TEST_F(Lauf, ADumpLoadsAndDumpsAgainAsItWas) {
    // Generation 0 only: the dump holds the starting world, which is then loaded and dumped again.
    ASSERT_EQ(starte({"--seed", "9", "--generations", "0", "--dump", pfad("eins")}), 0);
    ASSERT_EQ(starte({"--load", pfad("eins"), "--generations", "0", "--dump", pfad("zwei")}), 0)
        << meldung;
    EXPECT_EQ(lies(pfad("eins")), lies(pfad("zwei")));
    // One generation gives 24 rows and one further line.
    EXPECT_EQ(zeilen(lies(pfad("eins"))).size(), 25u);
}

// The animation decoded back with giflib: a looping GIF of the window's
// colours, a frame per generation at 40 ms, each frame composed over the
// ones before showing exactly the dumped world of its generation.
TEST_F(Lauf, TheAnimationShowsEveryDumpedWorldInTheWindowsColours) {
    // --stats writes the counts to a file, leaving standard output empty.
    ASSERT_EQ(starte({"--seed", "3", "--generations", "20", "--dump", pfad("w.dump"), "--animation",
                      pfad("a.gif"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    std::vector<RAUM> welten;
    std::istringstream dump(lies(ordner / "w.dump"));
    std::string zeile, block;
    // Each "# generation" line closes the block gathered so far; fertig skips an empty block, so
    // the marker before generation 0 adds no world. Generations 0 to 20 give 21 worlds.
    const auto fertig = [&] {
        if (block.empty()) return;
        RAUM w{};
        ASSERT_EQ(weltdatei::lesen(block, "w.dump", w), std::nullopt);
        welten.push_back(w);
        block.clear();
    };
    while (std::getline(dump, zeile)) {
        if (zeile.rfind("# generation", 0) == 0)
            fertig();
        else
            block += zeile + "\n";
    }
    fertig();
    ASSERT_EQ(welten.size(), 21u);

    int fehler = 0;
    GifFileType* gif = DGifOpenFileName(pfad("a.gif").c_str(), &fehler);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // 800 is 80 cells of 10 pixels; the height is two panels of 240 pixels with 8 pixels between
    // them.
    EXPECT_EQ(gif->SWidth, 800);
    EXPECT_EQ(gif->SHeight, 2 * 240 + 8);
    ASSERT_EQ(gif->ImageCount, 21);
    const ColorMapObject* palette = gif->SColorMap;
    ASSERT_NE(palette, nullptr);
    // Turns a palette index into 0xRRGGBB for comparison with the expected colours.
    const auto rgb = [&](int index) {
        const GifColorType& c = palette->Colors[index];
        return static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
    };
    // The loop block: NETSCAPE2.0, then sub-block 1 with a count of 0, forever.
    bool schleife = false;
    // Looks through every frame's extension blocks for the loop block and the sub-block after it;
    // it must appear exactly once.
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        for (int e = 0; e + 1 < frame.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = frame.ExtensionBlocks[e];
            const ExtensionBlock& weiter = frame.ExtensionBlocks[e + 1];
            if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11 ||
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) != 0)
                continue;
            EXPECT_FALSE(schleife) << "a second loop block";
            schleife = true;
            ASSERT_EQ(weiter.Function, CONTINUE_EXT_FUNC_CODE);
            ASSERT_EQ(weiter.ByteCount, 3);
            EXPECT_EQ(weiter.Bytes[0], 1);
            // The loop count is stored as two bytes, low byte first.
            EXPECT_EQ(weiter.Bytes[1] | weiter.Bytes[2] << 8, 0) << "the loop count";
        }
    }
    EXPECT_TRUE(schleife);

    // The window's colours, as the window's tests know them.
    const auto spielfeld = [](const DAROZA& d) -> std::uint32_t {
        if (d.STATUS == 1) return d.GESCHLECHT == 1 ? 0x00FF00 : 0xFF00FF;
        if (d.STATUS == 2) return d.GESCHLECHT == 1 ? 0x008000 : 0xFF0000;
        return 0xFFFFFF;
    };
    constexpr std::uint32_t KULTUR[10] = {0xFFFFFF, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xFF0000, 0x00FF00, 0xFFFF00};
    // The composed picture: each frame paints its non-transparent pixels over what earlier frames
    // left, and −1 marks a pixel nothing has painted yet.
    std::vector<int> bild(std::size_t{800} * 488, -1);
    const auto bei = [](int x, int y) {
        return static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x);
    };
    for (int g = 0; g < gif->ImageCount; ++g) {
        const SavedImage& frame = gif->SavedImages[g];
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, g, &gcb), GIF_OK);
        // GIF delays count hundredths of a second, so 4 is 40 ms; DISPOSE_DO_NOT keeps each frame
        // under the next, which is what the compositing below assumes.
        EXPECT_EQ(gcb.DelayTime, 4);
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
        const GifImageDesc& d = frame.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = frame.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
                if (index != gcb.TransparentColor) bild[bei(d.Left + x, d.Top + y)] = index;
            }
        const RAUM& w = welten[static_cast<std::size_t>(g)];
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 24; ++y) {
                // The pixel at offset 4, 4 inside a cell's 10 × 10 square; for cell [1, 1] that is
                // 4 × 800 + 4 = 3204. The lower panel's matching pixel lies 248 rows further down,
                // and offsets 9 across and 9 down reach the grid lines.
                const int oben = ((y - 1) * 10 + 4) * 800 + (x - 1) * 10 + 4;
                const int unten = oben + (240 + 8) * 800;
                ASSERT_EQ(rgb(bild[oben]), spielfeld(w(x, y))) << "frame " << g;
                ASSERT_EQ(rgb(bild[unten]), KULTUR[w(x, y).KULTUR]) << "frame " << g;
                ASSERT_EQ(rgb(bild[oben + 5]), 0xC0C0C0u);       // the line right of the cell
                ASSERT_EQ(rgb(bild[oben + 5 * 800]), 0xC0C0C0u); // and below it
            }
        }
    }
    DGifCloseFile(gif, &fehler);
}

// The header of the summary file; each row has seed, generations, alive, cultures_alive, nine
// extinction generations, single_culture and two further generations.
const char* const BILANZ_KOPF =
    "seed,generations,alive,cultures_alive,extinct_1,extinct_2,extinct_3,extinct_4,"
    "extinct_5,extinct_6,extinct_7,extinct_8,extinct_9,single_culture,"
    "single_culture_generation,empty_generation\n";

// The summary row of a run, recomputed from its counts of every generation.
std::string bilanzAus(const std::string& saat, const std::string& statistik) {
    // Reads every count row, keeping for each culture the first generation with no members, the
    // first generation with exactly one culture and which culture it was, and the first generation
    // with nobody alive. A value still −1 at the end becomes an empty field; the last row supplies
    // the generation count and the living and culture counts.
    std::istringstream zaehlung(statistik);
    std::string zeile;
    std::getline(zaehlung, zeile); // the header
    long ausgestorben[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    long allein = -1, alleinSeit = -1, leerSeit = -1, lebende = 0, kulturen = 0, g = -1;
    while (std::getline(zaehlung, zeile)) {
        std::vector<long> f;
        std::istringstream felder(zeile);
        for (std::string wert; std::getline(felder, wert, ',');) f.push_back(std::stol(wert));
        EXPECT_EQ(f.size(), 15u);
        if (f.size() != 15u) return {};
        g = f[0];
        lebende = kulturen = 0;
        long eine = 0;
        for (int k = 1; k <= 9; ++k) {
            // Culture k sits in column 5 + k, so culture 1 is column 6.
            const long n = f[5 + static_cast<std::size_t>(k)];
            lebende += n;
            if (n > 0) ++kulturen, eine = k;
            // A culture absent in generation 0 is counted as extinct at generation 0.
            if (n == 0 && ausgestorben[k] < 0) ausgestorben[k] = g;
        }
        if (kulturen == 1 && alleinSeit < 0) alleinSeit = g, allein = eine;
        if (lebende == 0 && leerSeit < 0) leerSeit = g;
    }
    const auto feld = [](long w) {
        std::string t(1, ',');
        if (w >= 0) t += std::to_string(w);
        return t;
    };
    std::string erwartet = saat + feld(g) + feld(lebende) + feld(kulturen);
    for (int k = 1; k <= 9; ++k) erwartet += feld(ausgestorben[k]);
    return erwartet + feld(allein) + feld(alleinSeit) + feld(leerSeit) + "\n";
}

TEST_F(Lauf, TheSummaryAgreesWithTheCountsOfEveryGeneration) {
    // 1500 generations give the summary's first-occurrence fields many generations to come from.
    ASSERT_EQ(starte({"--seed", "5", "--generations", "1500", "--summary", pfad("b.csv"), "--stats",
                      pfad("s.csv")}),
              0)
        << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), BILANZ_KOPF + bilanzAus("5", lies(ordner / "s.csv")));
}

// Run k of an ensemble is the single run with seed S+k: its counts behind the
// seed, and its summary row.
TEST_F(Lauf, AnEnsembleIsItsSingleRunsInSeedOrder) {
    ASSERT_EQ(starte({"--seed", "20", "--runs", "4", "--jobs", "2", "--generations", "400",
                      "--summary", pfad("b.csv"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    // An ensemble names its seed range instead of a single seed.
    EXPECT_EQ(meldung, "dazodizi-sim: seeds 20 to 23\n");
    // The ensemble's counts carry a leading seed column, so its header gains "seed," before the
    // single run's header.
    std::string statistik = "seed," + std::string(Zaehlung::csvKopf()), bilanz = BILANZ_KOPF;
    for (int saat = 20; saat < 24; ++saat) {
        ASSERT_EQ(starte({"--seed", std::to_string(saat), "--generations", "400", "--stats",
                          pfad("allein.csv")}),
                  0);
        const std::string allein = lies(ordner / "allein.csv");
        // Each single run's header is dropped, and its rows are prefixed with its seed in
        // ascending seed order, although two workers ran them.
        for (const std::string& zeile : zeilen(allein.substr(allein.find('\n') + 1)))
            statistik += std::to_string(saat) + "," + zeile + "\n";
        bilanz += bilanzAus(std::to_string(saat), allein);
    }
    EXPECT_EQ(lies(ordner / "s.csv"), statistik);
    EXPECT_EQ(lies(ordner / "b.csv"), bilanz);
}

// Whatever the number of workers, and however the runs fall to them, every
// output is the same byte for byte; a loaded world starts every run.
TEST_F(Lauf, EveryNumberOfJobsGivesTheSameBytes) {
    // Dumps generation 0 of seed 3 to w.txt, the world that the second pass loads.
    ASSERT_EQ(starte({"--seed", "3", "--generations", "0", "--dump", pfad("w.txt"), "--stats",
                      pfad("x.csv")}),
              0);
    for (const std::vector<std::string>& anfang :
         {std::vector<std::string>{}, std::vector<std::string>{"--load", pfad("w.txt")}}) {
        std::string erste;
        // 5 jobs give each of the 5 runs a worker of its own.
        for (const char* jobs : {"1", "2", "3", "5"}) {
            std::vector<std::string> args{"--seed",        "7",           "--runs",  "5",
                                          "--generations", "150",         "--jobs",  jobs,
                                          "--summary",     pfad("b.csv"), "--stats", pfad("s.csv"),
                                          "--plot",        pfad("p.png"), "--quiet"};
            args.insert(args.end(), anfang.begin(), anfang.end());
            ASSERT_EQ(starte(args), 0) << meldung;
            const std::string alle =
                lies(ordner / "s.csv") + lies(ordner / "b.csv") + lies(ordner / "p.png");
            // The first job count's bytes are the reference for the others.
            if (erste.empty())
                erste = alle;
            else
                EXPECT_EQ(alle, erste) << "--jobs " << jobs;
        }
        QImage bild;
        // The ensemble chart is a PNG of the same size as a single run's chart.
        ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(lies(ordner / "p.png")), "PNG"));
        EXPECT_EQ(bild.size(), QSize(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE));
    }
}

// Runs long enough that each worker sends its counts in several pieces, and
// three workers at once, so that the collector holds later runs back.
TEST_F(Lauf, CountsInManyPiecesGiveTheSameBytesForEveryNumberOfJobs) {
    std::string erste;
    for (const char* jobs : {"1", "2", "3"}) {
        ASSERT_EQ(starte({"--seed", "11", "--runs", "7", "--generations", "4000", "--jobs", jobs,
                          "--summary", pfad("b.csv"), "--stats", pfad("s.csv"), "--plot",
                          pfad("p.png"), "--quiet"}),
                  0)
            << meldung;
        const std::string zaehlung = lies(ordner / "s.csv");
        // 7 × 3 × 65536 = 1376256 bytes; the counts must exceed this for the pieces the test is
        // about to occur.
        ASSERT_GT(zaehlung.size(), 7 * 3 * 65536u) << "each run's counts fill three pieces";
        const std::string alle = zaehlung + lies(ordner / "b.csv") + lies(ordner / "p.png");
        if (erste.empty())
            erste = alle;
        else
            EXPECT_TRUE(alle == erste) << "--jobs " << jobs;
    }
}

// A worker that ends with a status of its own, not by a signal: the whole
// ensemble fails, naming the seed and the status, and leaves no file.
TEST_F(Lauf, AWorkerThatExitsWithAStatusFailsTheEnsemble) {
    // vorLauf receives a run's index from the first seed: with ersteSaat 10, index 3 is seed 13
    // and index 2 is seed 12. An exception ends its worker with status 1; _exit(7) ends it with
    // status 7.
    const std::pair<std::function<void(std::uint64_t)>, std::string> faelle[] = {
        {[](std::uint64_t lauf) {
             if (lauf == 3) throw std::runtime_error("no room");
         },
         "the run with seed 13 failed: its worker exited with status 1"},
        {[](std::uint64_t lauf) {
             if (lauf == 2) ::_exit(7);
         },
         "the run with seed 12 failed: its worker exited with status 7"}};
    for (const auto& [vorLauf, text] : faelle) {
        std::string fehler;
        // Ziel::von returns a variant, and std::get throws if it holds anything other than a Ziel.
        const Ziel ziel = std::get<Ziel>(Ziel::von(pfad("b.csv")));
        auto bilanz =
            Ausgabe::oeffnen(ziel, stdout, "the summary", Ausgabe::Inhalt::ZeilenMitKopf, fehler);
        ASSERT_TRUE(bilanz);
        sim::ScharAuftrag auftrag;
        auftrag.generationen = 50;
        auftrag.ersteSaat = 10;
        auftrag.laeufe = 5;
        auftrag.jobs = 2;
        auftrag.vorLauf = vorLauf;
        // Only the summary is collected; the null arguments leave the other outputs out.
        sim::Sammler sammler(nullptr, *bilanz, nullptr);
        // Progress goes to a throwaway file; the inner block ends the Fortschritt before that file
        // is closed.
        std::FILE* leer = std::tmpfile();
        {
            sim::Fortschritt fortschritt(leer, false, 5, 50, std::chrono::milliseconds(1000));
            EXPECT_EQ(sim::scharLaufen(auftrag, sammler, fortschritt, fehler), 1);
        }
        std::fclose(leer);
        EXPECT_EQ(fehler, text);
        // Closing the summary after a failed ensemble must leave neither b.csv nor a temporary
        // file.
        bilanz.reset();
        EXPECT_EQ(dateien(), std::vector<std::string>{});
    }
}

// A world that empties stops changing; every generation is still a frame.
TEST_F(Lauf, AnAnimationOfAWorldThatEmptiesHasAFrameForEveryGeneration) {
    // mitZelle puts the lone adult at column 7 of row 3 of an otherwise empty world.
    schreibe(ordner / "allein.txt", mitZelle("2:1:1:4:1"));
    ASSERT_EQ(starte({"--seed", "1", "--generations", "6", "--load", pfad("allein.txt"),
                      "--animation", pfad("a.gif"), "--stats", "/dev/null"}),
              0)
        << meldung;
    int fehler = 0;
    GifFileType* gif = DGifOpenFileName(pfad("a.gif").c_str(), &fehler);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    // Generations 0 to 6 give 7 frames, though the world is empty after the first.
    EXPECT_EQ(gif->ImageCount, 7);
    DGifCloseFile(gif, &fehler);
}

// Culture k on k cells, in each of the four stages: every column of the
// counts against numbers the test knows.
TEST_F(Lauf, TheCountsHaveEveryCultureAndStageInItsOwnColumn) {
    // Culture k goes on row 2k, in columns 1, 3, 5 and so on; 1 + 2 + … + 9 makes 45 cells, and
    // the stage cycles with the cell's index.
    std::vector<std::tuple<int, int, std::string>> zellen;
    const char* arten[] = {"1:0:1", "1:0:2", "2:0:1", "2:0:2"}; // young f, young m, adult f, m
    unsigned stufen[4] = {};
    for (int k = 1; k <= 9; ++k)
        for (int i = 0; i < k; ++i) {
            const int n = static_cast<int>(zellen.size());
            ++stufen[n % 4];
            zellen.emplace_back(2 * i + 1, 2 * k,
                                std::string(arten[n % 4]) + ":" + std::to_string(k) + ":" +
                                    std::to_string(k));
        }
    schreibe(ordner / "kulturen.txt", mitZellen(zellen));
    ASSERT_EQ(starte({"--seed", "1", "--generations", "0", "--load", pfad("kulturen.txt")}), 0)
        << meldung;
    const auto z = zeilen(ausgabe);
    ASSERT_EQ(z.size(), 2u);
    // 1920 − 45 = 1875 empty cells; the four stage counts follow, and culture k has exactly k
    // members.
    EXPECT_EQ(z[1], "0," + std::to_string(SPALTEN * ZEILEN - 45) + "," + std::to_string(stufen[0]) +
                        "," + std::to_string(stufen[1]) + "," + std::to_string(stufen[2]) + "," +
                        std::to_string(stufen[3]) + ",1,2,3,4,5,6,7,8,9");
}

// A world empty from the start, and one whose last two cultures die in the
// same generation: no generation ever has exactly one culture.
TEST_F(Lauf, TheSummaryWhenNoCultureIsEverAlone) {
    // The empty world has every culture extinct at generation 0, none alone and no one alive from
    // generation 0. In the second world cultures 2 and 5 each hold one adult, and both die in
    // generation 1, so they are extinct at 1, never alone, and the world is empty from 1.
    const std::pair<std::string, std::string> faelle[] = {
        {mitZellen({}), "1,3,0,0,0,0,0,0,0,0,0,0,0,,,0\n"},
        {mitZellen({{10, 5, "2:1:1:2:3"}, {60, 15, "2:1:2:5:3"}}),
         "1,3,0,0,0,1,0,0,1,0,0,0,0,,,1\n"}};
    for (const auto& [welt, zeile] : faelle) {
        schreibe(ordner / "w.txt", welt);
        // --stats /dev/null keeps the counts off standard output.
        ASSERT_EQ(starte({"--seed", "1", "--generations", "3", "--load", pfad("w.txt"), "--summary",
                          pfad("b.csv"), "--stats", "/dev/null"}),
                  0)
            << meldung;
        EXPECT_EQ(lies(ordner / "b.csv"), Bilanz::csvKopf() + zeile);
    }
}

// A lone female of culture 4: one culture from the start, none of the others
// ever there, and she dies of loneliness in the first generation.
TEST_F(Lauf, TheSummaryOfAWorldThatEmpties) {
    schreibe(ordner / "allein.txt", mitZelle("2:1:1:4:1"));
    ASSERT_EQ(starte({"--seed", "1", "--generations", "3", "--load", pfad("allein.txt"),
                      "--summary", pfad("b.csv"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    const std::string bilanz = lies(ordner / "b.csv");
    // Culture 4 alone from generation 0, every other culture extinct at 0, culture 4 extinct and
    // the world empty at 1.
    EXPECT_EQ(bilanz.substr(bilanz.find('\n') + 1), "1,3,0,0,0,0,0,1,0,0,0,0,0,4,0,1\n");
}

TEST_F(Lauf, TheChartIsAPngOfTheStatedSize) {
    ASSERT_EQ(starte({"--seed", "3", "--generations", "200", "--plot", pfad("bild.png"), "--stats",
                      pfad("s")}),
              0);
    const std::string png = lies(pfad("bild.png"));
    ASSERT_GT(png.size(), 8u);
    // The file must open with the standard eight-byte PNG signature.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                  static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(bild.size(), QSize(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE));
    // Culture 9's yellow shows, and so does its dark outline.
    bool gelb = false;
    for (int y = 0; y < bild.height() && !gelb; ++y)
        for (int x = 0; x < 820 && !gelb; ++x) gelb = bild.pixel(x, y) == 0xFFFFFF00u;
    EXPECT_TRUE(gelb);
}

// "-" is standard output; an image goes there only when it is no terminal.
TEST_F(Lauf, AnImageOnStandardOutputButNotOnATerminal) {
    ASSERT_EQ(
        starte({"--seed", "3", "--generations", "5", "--stats", pfad("s.csv"), "--plot", "-"}), 0);
    // With "-" the PNG goes to standard output, here a temporary file and not a terminal.
    EXPECT_EQ(ausgabe.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A pseudo-terminal's slave side, opened as the runner's output, makes standard output a
    // terminal.
    const int haupt = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(haupt, 0);
    ASSERT_EQ(::grantpt(haupt), 0);
    ASSERT_EQ(::unlockpt(haupt), 0);
    std::FILE* terminal = std::fopen(::ptsname(haupt), "w");
    ASSERT_NE(terminal, nullptr);
    for (const char* option : {"--plot", "--animation"}) {
        sim::Umgebung u{terminal,
                        std::tmpfile(),
                        false,
                        diagrammZeichnen,
                        std::chrono::milliseconds(1000),
                        scharDiagrammZeichnen};
        // Both options are refused with status 2 before any run.
        EXPECT_EQ(sim::laufen({"--seed", "3", "--stats", pfad("t.csv"), option, "-"}, u), 2);
        std::rewind(u.fehler);
        char zeile[200] = {};
        EXPECT_NE(std::fgets(zeile, sizeof zeile, u.fehler), nullptr);
        EXPECT_NE(std::string(zeile).find(std::string("option ") + option +
                                          " would write an image to the terminal"),
                  std::string::npos)
            << zeile;
        std::fclose(u.fehler);
    }
    std::fclose(terminal);
    ::close(haupt);
    // Only the first call's s.csv remains; the refused calls created t.csv and nothing else.
    EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
}

TEST_F(Lauf, AFailedOrInterruptedRunLeavesNoOutput) {
    schreibe(ordner / "s.csv", "old\n");
    // Writing fails at the end: nothing takes its place, the old file stays.
    EXPECT_EQ(starte({"--seed", "1", "--generations", "5", "--stats", pfad("s.csv"), "--animation",
                      pfad("a.gif"), "--dump", "/dev/full"}),
              1);
    EXPECT_NE(meldung.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << meldung;
    EXPECT_EQ(lies(ordner / "s.csv"), "old\n");
    EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
    // An interrupted run stops and removes what it had begun.
    sim::abbrechen = true;
    // With sim::abbrechen set before the start, the run reports an interruption and ends with
    // status 130.
    EXPECT_EQ(starte({"--seed", "1", "--generations", "5", "--stats", pfad("s.csv"), "--dump",
                      pfad("d"), "--animation", pfad("a.gif")}),
              130);
    EXPECT_NE(meldung.find("interrupted"), std::string::npos);
    EXPECT_EQ(lies(ordner / "s.csv"), "old\n");
    EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
    // So does an ensemble, in this process or in workers.
    for (const char* jobs : {"1", "2"}) {
        sim::abbrechen = false;
        EXPECT_EQ(starte({"--runs", "3", "--jobs", jobs, "--stats", pfad("s.csv"), "--plot",
                          pfad("p.png"), "--summary", "/dev/full"}),
                  1);
        EXPECT_NE(meldung.find("cannot write /dev/full"), std::string::npos) << meldung;
        EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
        sim::abbrechen = true;
        EXPECT_EQ(starte({"--runs", "3", "--jobs", jobs, "--stats", pfad("s.csv"), "--summary",
                          pfad("b.csv")}),
                  130);
        EXPECT_NE(meldung.find("interrupted; no output was written"), std::string::npos);
        EXPECT_EQ(lies(ordner / "s.csv"), "old\n");
        EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
        // What went down a stream stays there, and the message says so.
        EXPECT_EQ(
            starte({"--runs", "3", "--jobs", jobs, "--stats", pfad("s.csv"), "--summary", "-"}),
            130);
        EXPECT_NE(meldung.find("interrupted; standard output holds only the header of the "
                               "summary and is incomplete; no other output was written"),
                  std::string::npos)
            << meldung;
        EXPECT_EQ(ausgabe, Bilanz::csvKopf());
        EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
    }
    // Without --stats the counts go to standard output: the header and one row before the stop, 2
    // lines.
    EXPECT_EQ(starte({"--seed", "1", "--summary", pfad("b.csv")}), 130);
    EXPECT_NE(meldung.find("interrupted; standard output holds 1 row of the counts and is "
                           "incomplete; no other output was written"),
              std::string::npos)
        << meldung;
    EXPECT_EQ(zeilen(ausgabe).size(), 2u);
}

TEST_F(Lauf, ALongRunOnATerminalShowsProgressUnlessQuiet) {
    std::FILE* fehler = std::tmpfile();
    sim::Umgebung u{std::tmpfile(), fehler, true, nullptr, std::chrono::milliseconds(0),
                    nullptr}; // as if long
    // Of one run the generation, of an ensemble the runs done; the pace and
    // the time left of both.
    for (const auto& [laeufe, zeichen] :
         {std::pair{"1", "\rgeneration 2048 of 3000 ("}, std::pair{"3", "\r3 of 3 runs done, "}}) {
        for (const bool leise : {false, true}) {
            std::vector<std::string> args{"--seed",  "1",          "--generations", "3000",
                                          "--runs",  laeufe,       "--jobs",        "2",
                                          "--stats", pfad("s.csv")};
            if (leise) args.emplace_back("--quiet");
            // Each call writes from the start of the shared file; ftell then gives the length of
            // this call's output, so bytes left over from a longer earlier call are not read.
            std::rewind(fehler);
            ASSERT_EQ(sim::laufen(args, u), 0);
            const long laenge = std::ftell(fehler);
            std::rewind(fehler);
            std::string text(static_cast<std::size_t>(laenge), '\0');
            ASSERT_EQ(std::fread(text.data(), 1, text.size(), fehler), text.size());
            // Progress lines start with '\r', so each overwrites the last; --quiet must suppress
            // all three parts.
            EXPECT_EQ(text.find(zeichen) != std::string::npos, !leise) << text;
            EXPECT_EQ(text.find(" generations/s, ") != std::string::npos, !leise) << text;
            EXPECT_EQ(text.find(" left ") != std::string::npos, !leise) << text;
        }
    }
    std::fclose(u.aus);
    std::fclose(fehler);
}

// The README's table of options and --help list the same options.
// Progress against a clock the test sets: the pace counts every generation
// reported, and the time left reads as minutes and seconds, or hours.
struct Stand {
    // laeufe and generationen are given to the Fortschritt; fertig generations are reported in two
    // halves, with laeufeFertig runs finished between them.
    const char* name;
    std::uint64_t laeufe, generationen, fertig, laeufeFertig;
    const char* text;
};

class Fortschrittstext : public ::testing::TestWithParam<Stand> {};

TEST_P(Fortschrittstext, PaceAndTimeLeft) {
    const Stand& st = GetParam();
    // The clock starts one hour past the epoch and moves only when the test moves it, so the pace
    // and time left are exact.
    auto jetzt = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    std::FILE* ziel = std::tmpfile();
    {
        sim::Fortschritt f(ziel, true, st.laeufe, st.generationen, std::chrono::milliseconds(1000),
                           [&jetzt] { return jetzt; });
        // Both halves are reported: the first at the start time, which shows nothing, and the rest
        // two seconds later.
        f.generationen(st.fertig / 2); // too early to show
        for (std::uint64_t i = 0; i < st.laeufeFertig; ++i) f.laufFertig();
        jetzt += std::chrono::seconds(2);
        f.generationen(st.fertig - st.fertig / 2);
    }
    // The inner block ends the Fortschritt before the file is read; the expected text ends with a
    // line end.
    std::rewind(ziel);
    std::string text;
    for (int c; (c = std::fgetc(ziel)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(ziel);
    EXPECT_EQ(text, std::string("\r") + st.text + "\n");
}

// 1000 generations in 2 s is 500 per second. With 3000 that leaves 2000, 4 s, "0:04"; with 100000,
// 99000 left take 198 s, "3:18"; with 10000000, 9999000 left take 19998 s, "5:33:18".
INSTANTIATE_TEST_SUITE_P(
    Uhr, Fortschrittstext,
    ::testing::Values(Stand{"Seconds", 1, 3000, 1000, 0,
                            "generation 1000 of 3000 (33%), 500 generations/s, 0:04 left "},
                      Stand{"Minutes", 1, 100000, 1000, 0,
                            "generation 1000 of 100000 (1%), 500 generations/s, 3:18 left "},
                      Stand{"OverAnHour", 1, 10000000, 1000, 0,
                            "generation 1000 of 10000000 (0%), 500 generations/s, 5:33:18 left "},
                      Stand{"Runs", 4, 1000, 1001, 1,
                            "1 of 4 runs done, 500 generations/s, 0:06 left "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hilfe, TheReadmeTableListsEveryOptionOfTheHelp) {
    // Collects the option names from lines that begin with anfang: the name starts at the "--" two
    // characters before the prefix ends and runs to the next blank or backquote. "  --seed N" and
    // "| `--seed` |" both give "--seed"; if neither follows, the rest of the line is taken.
    const auto namen = [](const std::string& text, const std::string& anfang) {
        std::set<std::string> n;
        for (const std::string& zeile : zeilen(text)) {
            if (zeile.rfind(anfang, 0) != 0) continue;
            const std::size_t ende = zeile.find_first_of(" `", anfang.size());
            n.insert(zeile.substr(anfang.size() - 2, ende - anfang.size() + 2));
        }
        return n;
    };
    const std::set<std::string> hilfe = namen(sim::hilfeText(), "  --");
    EXPECT_EQ(namen(lies(DAZODIZI_README), "| `--"), hilfe);
    // Guards against both sets being empty or missing the ensemble options, which would make the
    // equality pass trivially.
    EXPECT_TRUE(hilfe.count("--runs") && hilfe.count("--jobs") && hilfe.count("--help"))
        << hilfe.size();
}

// What a worker may send of its run's course: its last generation and
// whether its stop condition ended it, then nine cultures and a full world at
// most, four bytes for every point it reached and no other.
TEST(Schar, TheTraceFromAWorkerTakesValuesUpToTheirLimitsAndNoFurther) {
    // Last generation 1 and two points.
    const Einteilung zwei(1, 2);
    // The byte layout: eight bytes of the last generation, low byte first, one stop byte, then
    // 16-bit values low byte first, two per point.
    const auto bytes = [](std::uint64_t letzte, char gestoppt,
                          std::initializer_list<std::uint16_t> werte) {
        std::string b;
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(letzte >> (8 * i) & 0xFF));
        b.push_back(gestoppt);
        for (const std::uint16_t w : werte) {
            b.push_back(static_cast<char>(w & 0xFF));
            b.push_back(static_cast<char>(w >> 8));
        }
        return b;
    };
    Spur spur(zwei);
    // Per point the culture value comes first and then the living count; 900 and 1920 are the
    // largest accepted, 901 and 1921 are refused.
    ASSERT_TRUE(Spur::ausBytes(bytes(1, 0, {900, 1920, 0, 0}), spur));
    EXPECT_EQ(spur.kulturen(), (std::vector<std::uint16_t>{900, 0}));
    EXPECT_EQ(spur.lebende(), (std::vector<std::uint16_t>{1920, 0}));
    EXPECT_EQ(Spur::ausBytes(spur.alsBytes(), spur), true);
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {901, 0, 0, 0}), spur));
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0, 1921}), spur));
    // Three values are half a point short, and six are a point too many.
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0}), spur));
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {0, 0, 0, 0, 0, 0}), spur));
    // A run stopped at generation 0 reached one point.
    ASSERT_TRUE(Spur::ausBytes(bytes(0, 1, {300, 12}), spur));
    EXPECT_EQ(spur.kulturen(), std::vector<std::uint16_t>{300});
    EXPECT_TRUE(spur.gestoppt());
    EXPECT_EQ(spur.letzte(), 0u);
    EXPECT_FALSE(Spur::ausBytes(bytes(0, 0, {300, 12}), spur)) << "short of the limit unstopped";
    EXPECT_FALSE(Spur::ausBytes(bytes(0, 1, {300, 12, 0, 0}), spur)) << "a point not reached";
    EXPECT_FALSE(Spur::ausBytes(bytes(2, 1, {0, 0, 0, 0}), spur)) << "beyond the limit";
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 2, {0, 0, 0, 0}), spur)) << "neither stopped nor not";
    // Only the eight generation bytes, without the stop byte.
    EXPECT_FALSE(Spur::ausBytes(bytes(1, 0, {}).substr(0, 8), spur));
}

TEST(Schar, PercentilesAcrossTheRunsInterpolateBetweenRanks) {
    // One generation, one point; run r has r individuals of culture 1 and
    // one each of r % 3 other cultures.
    Schar schar(0, 1000);
    for (std::uint32_t r = 0; r < 10; ++r) {
        Zaehlung z;
        z.kultur[1] = r;
        // Adds r % 3 cultures after culture 1, each with one member.
        for (std::uint32_t k = 2; k <= r % 3 + 1; ++k) z.kultur[k] = 1;
        Spur spur(schar.einteilung());
        spur.hinzu(0, z.lage());
        schar.hinzu(spur);
    }
    ASSERT_EQ(schar.laeufe(), 10u);
    const Schar::Band lebende = schar.lebende(0);
    // r + r % 3 for r = 0..9, sorted: 0 2 4 3 5 7 6 8 10 9 -> 0 2 3 4 5 6 7 8 9 10
    EXPECT_DOUBLE_EQ(lebende.unten, 1.8);
    EXPECT_DOUBLE_EQ(lebende.mitte, 5.5);
    EXPECT_DOUBLE_EQ(lebende.oben, 9.1);
    // Cultures: 0 (r = 0 has nobody), then 2 3 1 2 3 1 2 3 1.
    const Schar::Band kulturen = schar.kulturen(0);
    // Sorted cultures 0 1 1 1 2 2 2 3 3 3: rank 0.9 lies between 0 and 1, giving 0.9; ranks 4.5
    // and 8.1 fall between equal values, 2 and 3.
    EXPECT_DOUBLE_EQ(kulturen.unten, 0.9);
    EXPECT_DOUBLE_EQ(kulturen.mitte, 2);
    EXPECT_DOUBLE_EQ(kulturen.oben, 3);
}

TEST(Schar, ARunIsAveragedOverTheGenerationsOfEachPoint) {
    // Ten generations in four points: 0-2, 3-4, 5-7, 8-9.
    Schar schar(9, 4);
    const Einteilung& e = schar.einteilung();
    ASSERT_EQ(e.anzahl(), 4u);
    EXPECT_EQ((std::vector<double>{e.mitte(0), e.mitte(1), e.mitte(2), e.mitte(3)}),
              (std::vector<double>{1, 3.5, 6, 8.5}));
    Spur spur(e);
    for (std::uint64_t g = 0; g <= 9; ++g) {
        Zaehlung z;
        // Culture 5 adds one member in generations 0 to 3, so the living counts are 101, 202, 101,
        // 202, then 100, 201, 100, 201, 100, 201.
        z.kultur[2] = g % 2 == 0 ? 100 : 201; // a population that swings
        z.kultur[5] = g < 4 ? 1 : 0;          // a culture gone after generation 3
        spur.hinzu(g, z.lage());
        EXPECT_EQ(spur.vollstaendig(), g == 9);
    }
    // Point 0 averages 404 / 3 ≈ 134.7, rounded to 135; point 1 averages 302 / 2 = 151; point 2
    // averages 502 / 3 ≈ 167.3, giving 167; point 3 averages 150.5, rounded up to 151. Culture
    // values are in hundredths: two cultures give 200, and generations 3 and 4 average 1.5, giving
    // 150.
    EXPECT_EQ(spur.lebende(), (std::vector<std::uint16_t>{135, 151, 167, 151}));
    EXPECT_EQ(spur.kulturen(), (std::vector<std::uint16_t>{200, 150, 100, 100}));
    Spur zurueck(e);
    ASSERT_TRUE(Spur::ausBytes(spur.alsBytes(), zurueck));
    EXPECT_EQ(zurueck.lebende(), spur.lebende());
    EXPECT_EQ(zurueck.kulturen(), spur.kulturen());
    // One byte short of the full encoding is refused.
    EXPECT_FALSE(Spur::ausBytes(spur.alsBytes().substr(1), zurueck));
}

// A point's average lies halfway: it is rounded up, in hundredths of a
// culture and in whole individuals, the same in every process.
TEST(Schar, AHalfwayAverageIsRoundedUp) {
    Schar schar(1, 1);
    Spur spur(schar.einteilung());
    Zaehlung z;
    z.kultur[1] = 3;
    // Generation 0 has 3 members of one culture and generation 1 has 4 members of two cultures, so
    // the averages are 3.5 and 1.5.
    spur.hinzu(0, z.lage());
    z.kultur[1] = 2;
    z.kultur[2] = 2;
    spur.hinzu(1, z.lage());
    EXPECT_EQ(spur.lebende(), std::vector<std::uint16_t>{4});    // 3.5
    EXPECT_EQ(spur.kulturen(), std::vector<std::uint16_t>{150}); // 1.5
}

// The ensemble chart read back: ten runs with 0 to 9 cultures alive
// throughout; the band spans the 10th to the 90th percentile, 0.9 to 8.1,
// and the median line runs at 4.5.
TEST(Schar, TheChartShowsTheBandAndTheMedianWhereTheyLie) {
    Schar schar(99, 1000);
    for (std::uint32_t r = 0; r < 10; ++r) {
        Spur spur(schar.einteilung());
        Zaehlung z;
        // Run r has cultures 1 to r alive, five members each, in every one of generations 0 to 99.
        for (std::uint32_t k = 1; k <= r; ++k) z.kultur[k] = 5;
        for (std::uint64_t g = 0; g <= 99; ++g) spur.hinzu(g, z.lage());
        schar.hinzu(spur);
    }
    const std::string png = scharDiagrammZeichnen(schar);
    QImage bild;
    ASSERT_TRUE(bild.loadFromData(QByteArray::fromStdString(png), "PNG"));
    // The upper panel: 230 pixels high from y = 50, cultures 0 to 9.
    const auto hoehe = [](double kulturen) { return 280 - kulturen / 9 * 230; };
    const QRgb band = qRgb(0xB4, 0xBC, 0xE4);
    for (const int x : {200, 450, 700}) {
        int dunkelste = -1, dunkelWert = 256 * 3;
        for (int y = 52; y < 279; ++y) {
            const QRgb c = bild.pixel(x, y);
            // One pixel of slack at either edge allows for rounding of the band's boundary.
            const bool imBand = y >= hoehe(8.1) - 1 && y <= hoehe(0.9) + 1;
            if (c == band) {
                EXPECT_TRUE(imBand) << x << ", " << y;
            }
            // Strictly inside the band and more than 3 pixels from the median line, every pixel
            // must have the band's colour.
            if (y > hoehe(8.1) + 1 && y < hoehe(0.9) - 1 && std::abs(y - hoehe(4.5)) > 3) {
                EXPECT_EQ(c, band) << x << ", " << y;
            }
            const int wert = qRed(c) + qGreen(c) + qBlue(c);
            if (wert < dunkelWert) {
                dunkelWert = wert;
                dunkelste = y;
            }
        }
        // The darkest pixel of the column must be the median line, within one pixel of its height.
        EXPECT_NEAR(dunkelste, hoehe(4.5), 1.0) << "the median at x = " << x;
    }
}

TEST_F(Lauf, HelpAndVersion) {
    EXPECT_EQ(starte({"--help"}), 0);
    EXPECT_NE(ausgabe.find("--trace-draws FILE"), std::string::npos);
    EXPECT_EQ(starte({"--version"}), 0);
    // The version text starts with the program's name and a blank.
    EXPECT_EQ(ausgabe.rfind("dazodizi-sim ", 0), 0u);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

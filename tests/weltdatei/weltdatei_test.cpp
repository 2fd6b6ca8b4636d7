// World files: what the loader refuses, naming file, line and column, and
// what it takes; what a dump writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <variant>

#include "dateien/weltdatei.h"
#include "tests/gemeinsam/weltdateien.h"

namespace {

using namespace dezezorizari;
using namespace weltdateien;
namespace fs = std::filesystem;

// The error reading `text` gives, or nothing where it gives a world.
std::optional<std::string> fehlerVon(std::string_view text) {
    // lesen returns either an Inhalt or an aufruf::Fehler, and get_if yields a pointer only for
    // the Fehler. Every refusal must carry status FALSCH; the text checked is the one worte builds
    // for Stimme::Laeufer, so the expected messages below are in that wording.
    const auto gelesen = weltdatei::lesen(text, "w.txt");
    if (const auto* f = std::get_if<aufruf::Fehler>(&gelesen)) {
        EXPECT_EQ(f->status, aufruf::FALSCH);
        return aufruf::worte(*f, aufruf::Stimme::Laeufer);
    }
    return std::nullopt;
}

// On a refused text the EXPECT marks the test as failed, but the function still returns an empty
// RAUM that a caller can index; std::get on the wrong alternative would throw instead.
RAUM weltVon(std::string_view text) {
    const auto gelesen = weltdatei::lesen(text, "w.txt");
    EXPECT_TRUE(std::holds_alternative<weltdatei::Inhalt>(gelesen));
    return std::holds_alternative<weltdatei::Inhalt>(gelesen)
               ? std::get<weltdatei::Inhalt>(gelesen).welt
               : RAUM{};
}

// One refused file: name for the case's name, text as the whole file, and meldung as a piece that
// must appear somewhere in the worded error.
struct Weltfehler {
    const char* name;
    std::string text;
    const char* meldung;
};

class Weltdatei : public ::testing::TestWithParam<Weltfehler> {};

TEST_P(Weltdatei, NamesTheFileLineAndColumn) {
    // fehlerVon has already checked the status; here only the words count, matched as a substring.
    const auto fehler = fehlerVon(GetParam().text);
    ASSERT_TRUE(fehler.has_value());
    EXPECT_NE(fehler->find(GetParam().meldung), std::string::npos) << *fehler;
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
    const char* name;
    std::string bytes;
    // Whether the loader must take the whole file.
    bool text;
};

class KommentarText : public ::testing::TestWithParam<Kommentar> {};

TEST_P(KommentarText, TextPassesAndAnythingElseIsNamedAtItsFirstByte) {
    // A text case passes only if the whole file is taken, so welt() has to give a good world and
    // these bytes alone decide.
    const std::string datei = "# a" + GetParam().bytes + "b\n" + welt();
    const auto fehler = fehlerVon(datei);
    if (GetParam().text) {
        EXPECT_EQ(fehler, std::nullopt);
        return;
    }
    ASSERT_TRUE(fehler.has_value());
    // "0x", two hex digits and the NUL need five characters.
    char byte[8];
    // unsigned char keeps bytes above 0x7F from being sign-extended under %02X. The error names
    // the sequence's first byte even where a later byte breaks it.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(GetParam().bytes[0]));
    EXPECT_NE(
        fehler->find(std::string("w.txt:1: not a world file: byte ") + byte + " at character 4"),
        std::string::npos)
        << *fehler;
}

// Names tell which side of its boundary each case is on. The last cases put a byte that cannot
// continue a lead byte after it, another lead byte included, and behind a truncated sequence the
// "b" is what cuts it.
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
                      Kommentar{"ALeadByteAfterALeadByte", "\xC3\xC3", false},
                      Kommentar{"ALeadByteAfterAThreeByteLead", "\xE2\xC3\xA4", false},
                      Kommentar{"NoLastContinuationOfFourBytes", "\xF0\x9F\x98\x41", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The last cell of the file ends where the file ends, with no line end.
TEST(WeltdateiLesen, ACellMayEndWhereTheFileEnds) {
    // The text from mitZellen ends in a line end; pop_back drops it, so the cell at column 80 of
    // row 24 ends the file.
    std::string text = mitZellen({{80, 24, "2:3:1:5:7"}});
    text.pop_back();
    // Fields read as STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, so "2:3:1:5:7" must be ERWACHSEN, ALTER
    // 3, WEIBLICH, KULTUR 5, MACHT 7.
    EXPECT_EQ(weltVon(text)(80, 24), (DAROZA{ERWACHSEN, 3, WEIBLICH, 5, 7}));
}

// A file that stops inside a character, with no line end after it: the
// bytes lie at the very end of their memory, so that a look past the last
// byte is a read of memory the file does not own (AddressSanitizer says so).
TEST(WeltdateiLesen, AFileThatEndsInsideACharacterIsRefusedWithoutReadingPastIt) {
    for (const std::string schluss : {"\xC3", "\xE2\x82", "\xF0\x9F\x98"}) {
        const std::string text = welt() + "# M" + schluss;
        // A std::string keeps a NUL after its last character, so a read one past its end would
        // stay inside its own memory; this array holds exactly text.size() bytes and nothing after
        // them.
        const auto bytes = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), bytes.get());
        const auto fehler = fehlerVon(std::string_view(bytes.get(), text.size()));
        ASSERT_TRUE(fehler.has_value());
        EXPECT_NE(fehler->find("w.txt:25: not a world file: byte 0x"), std::string::npos)
            << *fehler;
        EXPECT_NE(fehler->find("at character 4"), std::string::npos) << *fehler;
    }
}

TEST(WeltdateiLesen, SkipsIndentedCommentsAndLinesOfOnlyBlanksAndTabs) {
    // Indented comments and lines of blanks and tabs stand before the first row, between rows 12
    // and 13, and after the last; welt(12) twice makes the 24 rows.
    const std::string text = "  # indented\n\t# after a tab\n \t \n\t\n" + welt(12) +
                             "   \n \t# between rows\n" + welt(12) + "\t \n";
    EXPECT_EQ(fehlerVon(text), std::nullopt);
}

TEST(WeltdateiSchreiben, WritesEveryRowWithoutALeadingBlank) {
    RAUM w{};
    // Cells at the two far corners pin the first cell of the first row and the last cell of the
    // last.
    w(1, 1) = DAROZA{2, 8, 2, 9, 9};
    w(80, 24) = DAROZA{1, 0, 1, 3, 4};
    std::string text;
    weltdatei::schreiben(w, text);
    const std::string leer = " 0:0:0:0:0";
    std::string erwartet = "2:8:2:9:9";
    // Columns 2 to 80 add 79 empty cells, each led by a blank: one blank between cells and none
    // before the first.
    for (int x = 2; x <= 80; ++x) erwartet += leer;
    erwartet += "\n";
    // Rows 2 to 23 hold only value-initialized cells, so reihe() must match what schreiben writes
    // for such a row.
    for (int y = 2; y <= 23; ++y) erwartet += reihe();
    erwartet += "0:0:0:0:0";
    for (int x = 2; x <= 79; ++x) erwartet += leer;
    erwartet += " 1:0:1:3:4\n";
    EXPECT_EQ(text, erwartet);
}

// A scratch directory for the files of a test.
class Lauf : public ::testing::Test {
protected:
    void SetUp() override {
        // The path joins the process id and the test's name, so two runs of the binary at once, or
        // two tests, do not share a directory; remove_all first clears anything left under that
        // name before create_directories builds it anew.
        ordner = fs::temp_directory_path() /
                 ("weltdatei_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(ordner);
        fs::create_directories(ordner);
    }
    // Removes the directory together with every file the test wrote into it.
    void TearDown() override { fs::remove_all(ordner); }
    fs::path ordner;
};

TEST_F(Lauf, AWorldFileMayHaveSixteenMebibytesAndNotOneByteMore) {
    // 16 * 1024 * 1024 = 16777216 bytes.
    constexpr std::size_t GRENZE = std::size_t{16} * 1024 * 1024;
    std::string text = welt() + "#";
    // One comment line of 'x' fills the file to exactly GRENZE, and the - 1 leaves a byte for its
    // line end; only a comment grows, so the limit is on the file's bytes, not on its rows.
    text += std::string(GRENZE - text.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), GRENZE);
    schreibe(ordner / "grenze.txt", text);
    EXPECT_TRUE(std::holds_alternative<weltdatei::Inhalt>(
        weltdatei::laden((ordner / "grenze.txt").string())));
    // A single extra line end makes GRENZE + 1 bytes, which is refused with the file's name in the
    // words.
    schreibe(ordner / "zu_gross.txt", text + "\n");
    const auto gelesen = weltdatei::laden((ordner / "zu_gross.txt").string());
    ASSERT_TRUE(std::holds_alternative<aufruf::Fehler>(gelesen));
    const std::string fehler =
        aufruf::worte(std::get<aufruf::Fehler>(gelesen), aufruf::Stimme::Laeufer);
    EXPECT_NE(fehler.find("zu_gross.txt: larger than 16 MiB"), std::string::npos) << fehler;
}

TEST(WeltdateiLesen, TakesTabsCrLfCommentsAndBlankLines) {
    std::string text =
        "# a world of M\xC3\xA4nnchen and Weibchen \xE2\x80\x94 UTF-8 in a comment\n\n";
    for (int y = 1; y <= 24; ++y) {
        for (int x = 1; x <= 80; ++x)
            text += (x > 1 ? "\t " : "  ") + std::string(x == y ? "2:8:2:9:9" : "0:0:0:0:0");
        // Every row ends in a trailing blank, a carriage return and a line end.
        text += " \r\n";
    }
    // The UTF-8 in the first comment and the comment after the last row are both taken.
    const RAUM w = weltVon(text + "# end\n");
    EXPECT_EQ(w(5, 5), (DAROZA{2, 8, 2, 9, 9}));
    EXPECT_EQ(w(6, 5), DAROZA{});
}

// The first line names the seed and the generation in the window's form,
// the generation and what the world is where no seed gives it, or the
// generation alone in a dump's; any other first line, or such a line further
// down, is a comment that names nothing.
struct KopfFall {
    const char* name;
    // The file's first line or lines, each with its line end; a good world follows them.
    std::string zeile;
    // The header lesen must return; {} is a Kopf that names nothing.
    weltdatei::Kopf kopf;
};

class Kopfzeile : public ::testing::TestWithParam<KopfFall> {};

TEST_P(Kopfzeile, IsReadWithTheWorld) {
    // The header stands before a good world, so every case is a file that lesen takes whatever its
    // first line says; only the returned kopf differs.
    const auto gelesen = weltdatei::lesen(GetParam().zeile + welt(), "w.txt");
    ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(gelesen));
    EXPECT_EQ(std::get<weltdatei::Inhalt>(gelesen).kopf, GetParam().kopf);
}

// A first line that only looks like a header is a comment, not an error: a generation past
// UINT64_MAX, text after the generation, a seed that is no number, an unknown origin, or
// "Dazodizi, generation" with no origin all give {}. The dump's "# generation N" form also takes
// trailing blanks, a tab and a carriage return.
INSTANTIATE_TEST_SUITE_P(
    Formen, Kopfzeile,
    ::testing::Values(
        KopfFall{"TheWindows", "# Dazodizi, seed 42, generation 17\n", {42, 17}},
        KopfFall{"TheLargestNumbers",
                 "# Dazodizi, seed 18446744073709551615, generation 18446744073709551615\n",
                 {UINT64_MAX, UINT64_MAX}},
        KopfFall{"ASeedAlone", "# Dazodizi, seed 0\n", {0, std::nullopt}},
        KopfFall{"ADumps", "# generation 12\n", {std::nullopt, 12}},
        KopfFall{"WithACarriageReturnAndBlanks", "# generation 12 \t\r\n", {std::nullopt, 12}},
        KopfFall{"AnotherComment", "# two cultures face to face\n", {}},
        KopfFall{"NotOnTheFirstLine", "# a world\n# generation 12\n", {}},
        KopfFall{"ASignedGeneration", "# generation -1\n", {}},
        KopfFall{"AGenerationPast64Bits", "# generation 18446744073709551616\n", {}},
        KopfFall{"MoreAfterTheGeneration", "# Dazodizi, seed 4, generation 5 of 9\n", {}},
        KopfFall{"NoSeedNumber", "# Dazodizi, seed x, generation 5\n", {}},
        KopfFall{"AfterZufall",
                 "# Dazodizi, generation 5, after \"Zufall\"\n",
                 {std::nullopt, 5, weltdatei::Herkunft::Zufall}},
        KopfFall{"FromAFile",
                 "# Dazodizi, generation 0, from a file\n",
                 {std::nullopt, 0, weltdatei::Herkunft::Datei}},
        KopfFall{"AnUnknownOrigin", "# Dazodizi, generation 5, from the moon\n", {}},
        KopfFall{"AGenerationWithoutOrigin", "# Dazodizi, generation 5\n", {}},
        KopfFall{"NoHeaderAtAll", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Kopfzeile, IsWrittenInTheFormItIsReadIn) {
    // Each Kopf is paired with the exact line kopfSchreiben must write for it; the empty Kopf
    // writes nothing, and Hand and Leer add origin words that the reading cases do not cover.
    const std::pair<weltdatei::Kopf, std::string> faelle[] = {
        {{42, 17}, "# Dazodizi, seed 42, generation 17\n"},
        {{42, std::nullopt}, "# Dazodizi, seed 42\n"},
        {{std::nullopt, 0}, "# generation 0\n"},
        {{std::nullopt, 9, weltdatei::Herkunft::Hand},
         "# Dazodizi, generation 9, shaped by hand\n"},
        {{std::nullopt, 3, weltdatei::Herkunft::Leer},
         "# Dazodizi, generation 3, from an empty world\n"},
        {{}, ""}};
    for (const auto& [kopf, zeile] : faelle) {
        std::string text;
        weltdatei::kopfSchreiben(kopf, text);
        EXPECT_EQ(text, zeile);
        // schreiben appends the world after the header already in text, so lesen sees both and
        // must give back the Kopf that was written.
        weltdatei::schreiben(RAUM{}, text);
        const auto gelesen = weltdatei::lesen(text, "w.txt");
        ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(gelesen));
        EXPECT_EQ(std::get<weltdatei::Inhalt>(gelesen).kopf, kopf) << zeile;
    }
}

// The random source's state in its line after the first: read back as it
// was written, at every place in a block, also where it is the only header.
TEST(Zustandszeile, KeepsTheStateAsItWasWritten) {
    // The draw counts leave the state at several places in its block, whose places run 0..312 as
    // APlacePastTheBlock below shows, and one count lies far later.
    for (const int gezogen : {0, 1, 311, 312, 5000}) {
        Mt19937Quelle q(7);
        for (int i = 0; i < gezogen; ++i) q.roh();
        // Once after a seed and generation, and once as the only header, with no seed, generation
        // or origin.
        for (const weltdatei::Kopf& kopf : {weltdatei::Kopf{7, 30, std::nullopt, q.stand()},
                                            weltdatei::Kopf{{}, {}, std::nullopt, q.stand()}}) {
            std::string text;
            weltdatei::kopfSchreiben(kopf, text);
            // With a seed, a first line carries seed and generation and the state line follows,
            // giving two line ends; without one, the state line stands alone.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kopf.saat ? 2 : 1);
            weltdatei::schreiben(RAUM{}, text);
            const auto gelesen = weltdatei::lesen(text, "w.txt");
            ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(gelesen)) << gezogen;
            EXPECT_EQ(std::get<weltdatei::Inhalt>(gelesen).kopf, kopf) << gezogen;
        }
    }
}

// The line with its character at `i` replaced by `statt`, or by `sonst` where
// it is `statt` already.
std::string anders(std::string z, std::size_t i, char statt, char sonst = '0') {
    // The new character always differs from the old one, so the line is always altered: anders(z,
    // 40, 'A', 'B') puts 'A' at 40 unless an 'A' is already there, and then 'B'. at() throws
    // std::out_of_range where i lies past the end.
    return z.replace(i, 1, 1, z.at(i) == statt ? sonst : statt);
}

std::string zustandszeile(const Mt19937Quelle::Stand& stand) {
    std::string text;
    // With only the state set, kopfSchreiben writes the state line alone, as the header-less case
    // above counts a single line end.
    weltdatei::kopfSchreiben({std::nullopt, std::nullopt, std::nullopt, stand}, text);
    return text;
}

// A state line that is cut, altered, of another form or there twice is
// refused with the file and its line.
struct Zustandsfall {
    const char* name;
    std::function<std::string(const std::string& zeile)> aendern; // of a good line
    const char* meldung;
};

class Zufallszeile : public ::testing::TestWithParam<Zustandsfall> {};

TEST_P(Zufallszeile, IsRefusedWithTheFileAndLine) {
    Mt19937Quelle q(7);
    // 1000 draws move the state away from the freshly seeded one.
    for (int i = 0; i < 1000; ++i) q.roh();
    const std::string zeile = GetParam().aendern(zustandszeile(q.stand()));
    const auto fehler = fehlerVon("# Dazodizi, seed 7, generation 4\n" + zeile + welt());
    ASSERT_TRUE(fehler.has_value());
    EXPECT_EQ(*fehler, std::string("w.txt:") + GetParam().meldung);
}

INSTANTIATE_TEST_SUITE_P(
    Fehler, Zufallszeile,
    ::testing::Values(
        Zustandsfall{
            "CutInTheMiddle", [](const std::string& z) { return z.substr(0, 1000) + "\n"; },
            "2: the random state line is cut off or altered: four fields expected, 3 found"},
        Zustandsfall{
            "CutBeforeItsChecksum",
            [](const std::string& z) { return z.substr(0, z.rfind(' ')) + "\n"; },
            "2: the random state line is cut off or altered: four fields expected, 3 found"},
        Zustandsfall{"ANumberAltered", [](const std::string& z) { return anders(z, 40, 'A', 'B'); },
                     "2: the random state line is cut off or altered: its checksum does not match"},
        Zustandsfall{"ItsPlaceAltered",
                     [](const std::string& z) { return anders(z, z.find(" 64 ") + 2, '5'); },
                     "2: the random state line is cut off or altered: its checksum does not match"},
        Zustandsfall{"ItsChecksumAltered",
                     [](const std::string& z) { return anders(z, z.size() - 2, '1'); },
                     "2: the random state line is cut off or altered: its checksum does not match"},
        Zustandsfall{"NothingAfterTheColon", [](const std::string&) { return "# random state:\n"; },
                     "2: the random state line is cut off or altered: nothing after the colon"},
        Zustandsfall{"NoForm",
                     [](const std::string& z) { return "# random state: " + z.substr(19); },
                     "2: the random state line is cut off or altered: no form such as v1 in front"},
        Zustandsfall{"AnotherForm", [](const std::string& z) { return anders(z, 17, '2'); },
                     "2: the random state line is of form v2, which this version does not read"},
        Zustandsfall{"APlacePastTheBlock",
                     [](const std::string&) {
                         // Seed 1's starting state with its place set one past 312; zustandszeile
                         // writes it with the header writer, and the expected error names the
                         // place, not the checksum.
                         Mt19937Quelle::Stand s = Mt19937Quelle(1).stand();
                         s.stelle = 313;
                         return zustandszeile(s);
                     },
                     "2: the random state line is cut off or altered: place 313 is outside 0..312"},
        Zustandsfall{"NumbersTheSourceNeverReaches",
                     [](const std::string&) { return zustandszeile(Mt19937Quelle::Stand{}); },
                     "2: the random state line is cut off or altered: numbers the random source "
                     "never reaches"},
        Zustandsfall{"TwoLines", [](const std::string& z) { return z + z; },
                     "3: the random state line is there a second time"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window words the form it does not read from the error's parts.
TEST(Zustandszeile, AnotherFormIsNamedInTheErrorsParts) {
    // Character 17 of a state line is its form's number, so '7' makes form v7.
    const std::string zeile = anders(zustandszeile(Mt19937Quelle(3).stand()), 17, '7');
    const auto gelesen = weltdatei::lesen(zeile + welt(), "w.txt");
    const auto* f = std::get_if<aufruf::Fehler>(&gelesen);
    ASSERT_NE(f, nullptr);
    // The form comes as grund and wert, not only inside the text, so the window can word it
    // itself; zeile is 1 because here the state line is the file's first.
    EXPECT_EQ(f->grund, aufruf::Fehler::Grund::ZustandFremd);
    EXPECT_EQ(f->wert, "v7");
    EXPECT_EQ(f->zeile, 1u);
}

// The parameters' line after the first: read back as written, and refused
// where it is not all five with values of their ranges; the same words
// further down are a comment.
TEST(Parameterzeile, IsReadAsWrittenAndRefusedWhereItIsNoParameters) {
    dezezorizari::Parameter p;
    // Two values set by hand; the expected line shows the rest as a default Parameter writes them.
    p.maxAlter = 12;
    p.fremdeMaennchen = false;
    std::string text;
    weltdatei::kopfSchreiben({.saat = std::nullopt, .generation = 3, .parameter = p}, text);
    EXPECT_EQ(text, "# generation 3\n# parameters: max-age=12 male-draw=15 start=1:1:1 cultures=9 "
                    "foreign-males=off\n");
    weltdatei::schreiben(RAUM{}, text);
    const auto gelesen = weltdatei::lesen(text, "w.txt");
    ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(gelesen));
    EXPECT_EQ(std::get<weltdatei::Inhalt>(gelesen).kopf,
              (weltdatei::Kopf{.saat = std::nullopt, .generation = 3, .parameter = p}));
    // One name alone, then all five with max-age=0: both are refused with the same words, whether
    // a name is missing or a value lies outside its range.
    for (const char* schlecht : {"max-age=12", "max-age=0 male-draw=15 start=1:1:1 cultures=9 "
                                               "foreign-males=on"}) {
        const auto falsch = weltdatei::lesen(
            "# generation 3\n# parameters: " + std::string(schlecht) + "\n" + welt(), "w.txt");
        ASSERT_TRUE(std::holds_alternative<aufruf::Fehler>(falsch)) << schlecht;
        const auto& f = std::get<aufruf::Fehler>(falsch);
        // f.zeile counts lines of the file, and the parameters line is the second.
        EXPECT_EQ(f.zeile, 2u);
        EXPECT_NE(f.text.find("a parameters line names each of max-age, male-draw, start, "
                              "cultures, foreign-males once"),
                  std::string::npos)
            << f.text;
    }
    const auto spaeter =
        weltdatei::lesen("# generation 3\n#\n# parameters: max-age=0\n" + welt(), "w.txt");
    ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(spaeter));
    EXPECT_FALSE(std::get<weltdatei::Inhalt>(spaeter).kopf.parameter.has_value());
}

} // namespace

// A world made elsewhere is held to the loader's rule for a cell, named by
// row and column; a world the loader takes passes.
struct Zellfehler {
    const char* name;
    // Column and row, counted from 1, as RAUM is indexed.
    int x, y;
    DAROZA zelle;
    const char* text; // empty: no error
};
class WeltPruefen : public testing::TestWithParam<Zellfehler> {};

TEST_P(WeltPruefen, NamesTheFirstCellTheRulesCannotRunOn) {
    // A living cell at (10, 5) keeps the world from being all empty; the Macht case puts its bad
    // cell on that very place.
    RAUM welt{};
    welt(10, 5) = {ERWACHSEN, 3, WEIBLICH, 2, 4};
    welt(GetParam().x, GetParam().y) = GetParam().zelle;
    // pruefen checks a RAUM built without the loader; "the world" stands where a file name would
    // begin the message.
    const auto fehler = weltdatei::pruefen(welt, "the world");
    if (*GetParam().text == '\0') {
        // gtest builds the streamed text only when the expectation fails, that is when fehler
        // holds an error, so fehler->text is there to read.
        EXPECT_FALSE(fehler.has_value()) << fehler->text;
        return;
    }
    ASSERT_TRUE(fehler.has_value());
    EXPECT_EQ(fehler->status, aufruf::FALSCH);
    // The whole text must match: the name, the row before the column, the cell as
    // STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, then the rule.
    EXPECT_EQ(fehler->text, GetParam().text);
}

// Gueltig puts ALTER 255, KULTUR 9 and MACHT 9, each at the top of its range, into the last corner
// and must pass. The others are refused by the loader's cell rules, with the KULTUR and MACHT
// errors worded for a living cell.
INSTANTIATE_TEST_SUITE_P(
    Zellen, WeltPruefen,
    testing::Values(
        Zellfehler{"Gueltig", 80, 24, {JUNGTIER, 255, MAENNLICH, 9, 9}, ""},
        Zellfehler{"Status",
                   1,
                   1,
                   {3, 0, 0, 0, 0},
                   "the world: row 1, column 1, cell \"3:0:0:0:0\": STATUS 3 is outside 0..2"},
        Zellfehler{"LeerMitKultur",
                   80,
                   24,
                   {LEER, 0, 0, 4, 0},
                   "the world: row 24, column 80, cell \"0:0:0:4:0\": an empty cell (STATUS 0) "
                   "must have GESCHLECHT, KULTUR and MACHT 0"},
        Zellfehler{"Kultur",
                   7,
                   3,
                   {ERWACHSEN, 1, MAENNLICH, 10, 1},
                   "the world: row 3, column 7, cell \"2:1:2:10:1\": KULTUR 10 is outside 1..9 "
                   "for a living cell"},
        Zellfehler{"Macht",
                   10,
                   5,
                   {JUNGTIER, 1, WEIBLICH, 1, 0},
                   "the world: row 5, column 10, cell \"1:1:1:1:0\": MACHT 0 is outside 1..9 "
                   "for a living cell"}),
    [](const testing::TestParamInfo<Zellfehler>& info) { return info.param.name; });

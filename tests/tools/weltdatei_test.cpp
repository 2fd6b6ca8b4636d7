// World files: what the loader refuses, naming file, line and column, and
// what it takes; what a dump writes.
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

// One refused file: name becomes the case's name in the test list, text is the whole file handed
// to the loader, and meldung is a piece the error must contain somewhere, so a case may give only
// the part that matters.
struct Weltfehler {
    const char* name;
    std::string text;
    const char* meldung;
};

class Weltdatei : public ::testing::TestWithParam<Weltfehler> {};

// lesen fills the RAUM it is given and returns an error text, or nullopt where it takes the file.
// ALTER 77 at (1, 1) makes the world differ from a fresh one, so the last check shows that a
// refused file leaves it as it was, even where the rows before the bad one were good.
TEST_P(Weltdatei, NamesTheFileLineAndColumn) {
    RAUM w{};
    w(1, 1).ALTER = 77;
    const RAUM vorher = w;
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
    const char* name;
    std::string bytes;
    // True where the loader must take the whole file, false where it must refuse it at the first
    // of these bytes.
    bool text;
};

class KommentarText : public ::testing::TestWithParam<Kommentar> {};

TEST_P(KommentarText, TextPassesAndAnythingElseIsNamedAtItsFirstByte) {
    RAUM w{};
    // The rows come from welt(), and the cases marked text expect no error, so these bytes alone
    // decide the outcome.
    const std::string datei = "# a" + GetParam().bytes + "b\n" + welt();
    const auto fehler = weltdatei::lesen(datei, "w.txt", w);
    if (GetParam().text) {
        EXPECT_EQ(fehler, std::nullopt);
        return;
    }
    ASSERT_TRUE(fehler.has_value());
    // "0x", two hex digits and the NUL need five characters; eight leave room.
    char byte[8];
    // The cast keeps a byte above 0x7F from being sign-extended where char is signed, which %02X
    // would print as eight digits. The expected byte is bytes[0] even where the sequence only goes
    // wrong at a later byte.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(GetParam().bytes[0]));
    EXPECT_NE(
        fehler->find(std::string("w.txt:1: not a world file: byte ") + byte + " at character 4"),
        std::string::npos)
        << *fehler;
}

// Each name says which side of its boundary the bytes are on; in the truncated cases the "b" after
// the bytes is what cuts the sequence short.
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
    std::string text = mitZellen({{80, 24, "2:3:1:5:7"}});
    // The text ends in a line end, which pop_back removes, so the cell at column 80 of row 24 is
    // the last thing in the file.
    text.pop_back();
    RAUM w{};
    EXPECT_EQ(weltdatei::lesen(text, "w.txt", w), std::nullopt);
    // The fields read as STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, so "2:3:1:5:7" must equal
    // ERWACHSEN, ALTER 3, WEIBLICH, KULTUR 5, MACHT 7.
    EXPECT_EQ(w(80, 24), (DAROZA{ERWACHSEN, 3, WEIBLICH, 5, 7}));
}

TEST(WeltdateiLesen, SkipsIndentedCommentsAndLinesOfOnlyBlanksAndTabs) {
    RAUM w{};
    // Indented comments and lines of blanks and tabs stand before the first row, between rows 12
    // and 13, and after the last; welt(12) twice gives the 24 rows.
    const std::string text = "  # indented\n\t# after a tab\n \t \n\t\n" + welt(12) +
                             "   \n \t# between rows\n" + welt(12) + "\t \n";
    EXPECT_EQ(weltdatei::lesen(text, "w.txt", w), std::nullopt);
}

TEST(WeltdateiSchreiben, WritesEveryRowWithoutALeadingBlank) {
    RAUM w{};
    // Cells at opposite corners, so the expected text pins the first cell of the first row and the
    // last cell of the last.
    w(1, 1) = DAROZA{2, 8, 2, 9, 9};
    w(80, 24) = DAROZA{1, 0, 1, 3, 4};
    std::string text;
    weltdatei::schreiben(w, text);
    const std::string leer = " 0:0:0:0:0";
    std::string erwartet = "2:8:2:9:9";
    // Columns 2 to 80 each add a blank and an empty cell, 79 in all: one blank between cells and
    // none before the first.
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

TEST_F(Lauf, AWorldFileMayHaveSixteenMebibytesAndNotOneByteMore) {
    // 16 * 1024 * 1024 = 16777216 bytes.
    constexpr std::size_t GRENZE = std::size_t{16} * 1024 * 1024;
    std::string text = welt() + "#";
    // One comment line of 'x' fills the file to GRENZE, and the - 1 keeps a byte for its line end.
    // Only a comment grows, so the limit is on the file's bytes, not on its rows.
    text += std::string(GRENZE - text.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), GRENZE);
    schreibe(ordner / "grenze.txt", text);
    RAUM w{};
    EXPECT_EQ(weltdatei::laden(pfad("grenze.txt"), w), std::nullopt);
    // One more line end makes GRENZE + 1 bytes, refused with the file's name even though the world
    // in it is the same.
    schreibe(ordner / "zu_gross.txt", text + "\n");
    const auto fehler = weltdatei::laden(pfad("zu_gross.txt"), w);
    ASSERT_TRUE(fehler.has_value());
    EXPECT_NE(fehler->find("zu_gross.txt: larger than 16 MiB"), std::string::npos) << *fehler;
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
    RAUM w{};
    ASSERT_EQ(weltdatei::lesen(text + "# end\n", "w.txt", w), std::nullopt);
    EXPECT_EQ(w(5, 5), (DAROZA{2, 8, 2, 9, 9}));
    // Column 6 of row 5 lies off the diagonal, so it is read as the empty cell.
    EXPECT_EQ(w(6, 5), DAROZA{});
}

} // namespace

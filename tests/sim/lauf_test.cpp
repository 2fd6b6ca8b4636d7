// Single runs of the runner end to end: the same seed gives the same
// outputs, what each output holds, a stop condition, images on standard
// output, a failed or interrupted run leaves nothing behind, and progress.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <variant>

#include "bilder/animation.h"
#include "dateien/ausgabe.h"
#include "dateien/weltdatei.h"
#include "ensemble/ensemble.h"
#include "ensemble/gezaehlt.h"
#include "sim/optionen.h"
#include "tests/gemeinsam/zustaende.h"
#include "tests/sim/prueflauf.h"
#include "zaehlen/bilanz.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

TEST_F(Lauf, AFixedSeedGivesTheSameOutputsTwice) {
    for (const char* runde : {"a", "b"}) {
        const std::string p = pfad(runde);
        ASSERT_EQ(starte({"--seed", "42", "--generations", "30", "--stats", p + ".csv", "--dump",
                          p + ".dump", "--trace-draws", p + ".draws", "--plot", p + ".png"}),
                  0)
            << meldung;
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
        for (std::string feld; std::getline(s, feld, ',');) werte.push_back(std::stol(feld));
        ASSERT_EQ(werte.size(), 15u);
        EXPECT_EQ(werte[0], static_cast<long>(g - 1));
        EXPECT_EQ(werte[1] + werte[2] + werte[3] + werte[4] + werte[5], 1920);
        long kulturen = 0;
        for (int k = 6; k < 15; ++k) kulturen += werte[static_cast<std::size_t>(k)];
        EXPECT_EQ(kulturen, 1920 - werte[1]); // every living individual has a culture
    }
}

TEST_F(Lauf, ALoadedWorldHasItsKnownNextGeneration) {
    const std::string kleineWelt = std::string(DAZODIZI_WELTEN) + "/kleine_welt.txt";
    ASSERT_EQ(starte({"--seed", "1", "--generations", "1", "--load", kleineWelt, "--dump",
                      pfad("d"), "--trace-draws", pfad("z"), "--stats", pfad("s")}),
              0)
        << meldung;
    // Four births around the pair, nothing else draws: no fill, no young male's power.
    const auto wuerfe = zeilen(lies(pfad("z")));
    ASSERT_EQ(wuerfe.size(), 4u);
    const auto d = lies(pfad("d"));
    const auto teil = d.find("# generation 1\n");
    ASSERT_NE(teil, std::string::npos);
    const auto null = gelesen(d.substr(0, teil), "gen0");
    const auto eins = gelesen(d.substr(teil), "gen1");
    ASSERT_TRUE(null && eins);
    const auto geladenAusDatei = geladen(kleineWelt);
    ASSERT_TRUE(geladenAusDatei);
    EXPECT_EQ(*null, *geladenAusDatei);

    RAUM erwartet{};
    for (auto& spalte : erwartet.Z)
        for (auto& zelle : spalte) zelle.ALTER = 1; // the empty cells age
    erwartet(10, 5) = {2, 2, 1, 3, 2};              // the parents live on
    erwartet(11, 5) = {2, 2, 2, 3, 4};
    const std::pair<int, int> geburten[] = {{10, 4}, {11, 4}, {10, 6}, {11, 6}}; // in sweep order
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(wuerfe[i].substr(0, 2), "2 ");
        const auto geschlecht = static_cast<std::uint8_t>(1 + std::stoi(wuerfe[i].substr(2)));
        erwartet(geburten[i].first, geburten[i].second) = {1, 0, geschlecht, 3, 4};
    }
    erwartet(40, 12) = {}; // the lone adult dies of isolation
    erwartet(60, 20) = {}; // the young male gives way to the stronger one
    erwartet(61, 20) = {2, 3, 2, 7, 8};
    EXPECT_EQ(*eins, erwartet);
    int jungeWeibchen = 0;
    for (const auto& w : wuerfe) jungeWeibchen += w == "2 0";
    EXPECT_EQ(zeilen(lies(pfad("s")))[2], "1,1913," + std::to_string(jungeWeibchen) + "," +
                                              std::to_string(4 - jungeWeibchen) +
                                              ",1,2,0,0,6,0,0,0,1,0,0");
}

TEST_F(Lauf, ADumpLoadsAndDumpsAgainAsItWas) {
    ASSERT_EQ(starte({"--seed", "9", "--generations", "0", "--dump", pfad("eins")}), 0);
    ASSERT_EQ(starte({"--load", pfad("eins"), "--generations", "0", "--dump", pfad("zwei")}), 0)
        << meldung;
    EXPECT_EQ(lies(pfad("eins")), lies(pfad("zwei")));
    EXPECT_EQ(zeilen(lies(pfad("eins"))).size(), 25u);
}

// A run that nobody looks at keeps its world in the fast sweep's planes; one
// with a dump, an animation or a trace of the draws looks at every world.
// Their counts, summary and chart are the same bytes, also from a loaded
// world and with a stop condition.
TEST_F(Lauf, EveryOutputIsTheSameWhetherTheWorldIsLookedAtOrNot) {
    const std::vector<std::vector<std::string>> laeufe = {
        {"--seed", "11", "--generations", "300"},
        {"--seed", "12", "--generations", "600", "--until", "cultures<=6"},
        {"--load", std::string(DAZODIZI_WELTEN) + "/kleine_welt.txt", "--seed", "5",
         "--generations", "60"}};
    for (const auto& lauf : laeufe) {
        std::vector<std::string> eigene = lauf;
        eigene.insert(eigene.end(), {"--stats", pfad("a.csv"), "--summary", pfad("a.sum"), "--plot",
                                     pfad("a.png")});
        ASSERT_EQ(starte(eigene), 0) << meldung;
        for (const char* schauen : {"--dump", "--trace-draws", "--animation"}) {
            std::vector<std::string> mit = lauf;
            mit.insert(mit.end(), {"--stats", pfad("b.csv"), "--summary", pfad("b.sum"), "--plot",
                                   pfad("b.png"), schauen, pfad("x")});
            ASSERT_EQ(starte(mit), 0) << meldung;
            EXPECT_EQ(lies(ordner / "a.csv"), lies(ordner / "b.csv")) << schauen;
            EXPECT_EQ(lies(ordner / "a.sum"), lies(ordner / "b.sum")) << schauen;
            EXPECT_EQ(lies(ordner / "a.png"), lies(ordner / "b.png")) << schauen;
        }
    }
}

// A run saved with --save goes on, loaded again, draw for draw as the run
// without a break, its generations counted on from the file's: in the
// planes and with every world looked at, from a random start, a loaded world
// and after a stop condition, and saved again as the same file.
struct Fortsetzung {
    const char* name;
    std::vector<std::string> anfang; // the run before the break, without --generations
    std::uint64_t bis, dann;         // generations before the break, and after it
    std::vector<std::string> dazu;   // options of the run after it
};

class Weiterlaufen : public Lauf, public ::testing::WithParamInterface<Fortsetzung> {};

TEST_P(Weiterlaufen, GoesOnAsTheRunWithoutABreak) {
    const Fortsetzung& f = GetParam();
    const auto lauf = [&f](std::uint64_t generationen, std::vector<std::string> mehr) {
        std::vector<std::string> args = f.anfang;
        args.insert(args.end(), {"--generations", std::to_string(generationen)});
        args.insert(args.end(), mehr.begin(), mehr.end());
        return args;
    };
    ASSERT_EQ(starte(lauf(f.bis + f.dann, {"--stats", pfad("ganz.csv"), "--save", pfad("ganz")})),
              0)
        << meldung;
    ASSERT_EQ(starte(lauf(f.bis, {"--save", pfad("halb")})), 0) << meldung;
    std::vector<std::string> weiter = {
        "--load",  pfad("halb"),     "--generations", std::to_string(f.dann),
        "--stats", pfad("rest.csv"), "--save",        pfad("rest")};
    weiter.insert(weiter.end(), f.dazu.begin(), f.dazu.end());
    ASSERT_EQ(starte(weiter), 0) << meldung;
    EXPECT_EQ(meldung, "dazodizi-sim: the random state of " + pfad("halb") + " at generation " +
                           std::to_string(f.bis) + "\n");
    const auto ganz = zeilen(lies(pfad("ganz.csv")));
    std::vector<std::string> erwartet = {ganz[0]};
    erwartet.insert(erwartet.end(), ganz.begin() + 1 + static_cast<std::ptrdiff_t>(f.bis),
                    ganz.end());
    EXPECT_EQ(zeilen(lies(pfad("rest.csv"))), erwartet);
    EXPECT_EQ(lies(pfad("rest")), lies(pfad("ganz")));
}

INSTANTIATE_TEST_SUITE_P(
    Laeufe, Weiterlaufen,
    ::testing::Values(
        Fortsetzung{"TheReadmesRun", {"--seed", "7"}, 100, 50, {}},
        Fortsetzung{"EveryWorldLookedAt", {"--seed", "7"}, 100, 50, {"--dump", "/dev/null"}},
        Fortsetzung{"BeforeTheFirstGeneration", {"--seed", "3"}, 0, 20, {}},
        Fortsetzung{"FromALoadedWorld",
                    {"--seed", "5", "--load", std::string(DAZODIZI_WELTEN) + "/kleine_welt.txt"},
                    10,
                    30,
                    {"--trace-draws", "/dev/null"}},
        Fortsetzung{"ManyBlocksOfDraws", {"--seed", "11"}, 777, 333, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With --seed the kept world draws from that seed instead, and still counts
// on from its generation; a file without a state line counts from 0, as a
// loaded world always did, whatever its first line names. An ensemble starts
// every run from the kept world and generation, run k from seed + k.
TEST_F(Lauf, AKeptWorldWithASeedOrWithoutItsStateDrawsFromTheSeed) {
    ASSERT_EQ(starte({"--seed", "7", "--generations", "40", "--save", pfad("w")}), 0);
    std::string ohne = lies(pfad("w"));
    const std::size_t zustand = ohne.find("# random state:");
    ASSERT_NE(zustand, std::string::npos);
    ohne.erase(zustand, ohne.find('\n', zustand) + 1 - zustand);
    schreibe(ordner / "ohne", ohne);

    ASSERT_EQ(starte({"--load", pfad("ohne"), "--seed", "3", "--generations", "5", "--stats",
                      pfad("ohne.csv")}),
              0);
    ASSERT_EQ(starte({"--load", pfad("w"), "--seed", "3", "--generations", "5", "--stats",
                      pfad("mit.csv"), "--save", pfad("mit")}),
              0);
    EXPECT_EQ(meldung, "dazodizi-sim: seed 3\n");
    const auto ohneZeilen = zeilen(lies(pfad("ohne.csv")));
    const auto mitZeilen = zeilen(lies(pfad("mit.csv")));
    ASSERT_EQ(ohneZeilen.size(), 7u);
    ASSERT_EQ(mitZeilen.size(), 7u);
    for (std::size_t g = 1; g < 7; ++g) {
        EXPECT_EQ(ohneZeilen[g].substr(0, ohneZeilen[g].find(',')), std::to_string(g - 1));
        EXPECT_EQ(mitZeilen[g],
                  std::to_string(40 + g - 1) + ohneZeilen[g].substr(ohneZeilen[g].find(',')));
    }
    EXPECT_EQ(zeilen(lies(pfad("mit"))).front(), "# Dazodizi, generation 45, from a file");

    ASSERT_EQ(starte({"--load", pfad("w"), "--seed", "20", "--runs", "3", "--generations", "5",
                      "--stats", pfad("schar.csv"), "--summary", pfad("schar.sum"), "--jobs", "2"}),
              0)
        << meldung;
    const auto schar = zeilen(lies(pfad("schar.csv")));
    ASSERT_EQ(schar.size(), 1u + 3 * 6);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(starte({"--load", pfad("w"), "--seed", std::to_string(20 + k), "--generations",
                          "5", "--stats", pfad("einer.csv")}),
                  0);
        const auto einer = zeilen(lies(pfad("einer.csv")));
        for (std::size_t g = 1; g < einer.size(); ++g)
            EXPECT_EQ(schar[static_cast<std::size_t>(k) * 6 + g],
                      std::to_string(20 + k) + "," + einer[g]);
    }
    EXPECT_EQ(zeilen(lies(pfad("schar.sum")))[1].substr(0, 6), "20,45,");
}

// A state line that is altered is refused before anything is written; one
// run's --save is refused with an ensemble.
TEST_F(Lauf, AnAlteredStateLineIsRefusedAndNothingWritten) {
    ASSERT_EQ(starte({"--seed", "7", "--generations", "4", "--save", pfad("w")}), 0);
    std::string text = lies(pfad("w"));
    const std::size_t stelle = text.find("# random state: v1 ") + 30;
    text[stelle] = text[stelle] == 'A' ? 'B' : 'A';
    schreibe(ordner / "w", text);
    EXPECT_EQ(starte({"--load", pfad("w"), "--stats", pfad("s.csv"), "--save", pfad("x")}), 2);
    EXPECT_EQ(meldung, "dazodizi-sim: " + pfad("w") +
                           ":2: the random state line is cut off or altered: its checksum does "
                           "not match\n");
    EXPECT_EQ(dateien(), std::vector<std::string>{"w"});
    EXPECT_EQ(starte({"--runs", "2", "--save", pfad("x")}), 2);
    EXPECT_NE(meldung.find("option --save describes one run and cannot be used with --runs 2"),
              std::string::npos)
        << meldung;
}

// The animation decoded back with giflib: a looping GIF of the window's
// colours, a frame per generation at 40 ms, each frame composed over the
// ones before showing exactly the dumped world of its generation.
TEST_F(Lauf, TheAnimationShowsEveryDumpedWorldInTheWindowsColours) {
    ASSERT_EQ(starte({"--seed", "3", "--generations", "20", "--dump", pfad("w.dump"), "--animation",
                      pfad("a.gif"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    std::vector<RAUM> welten;
    std::istringstream dump(lies(ordner / "w.dump"));
    std::string zeile, block;
    const auto fertig = [&] {
        if (block.empty()) return;
        const auto w = gelesen(block, "w.dump");
        ASSERT_TRUE(w);
        welten.push_back(*w);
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
    EXPECT_EQ(gif->SWidth, 800);
    EXPECT_EQ(gif->SHeight, 2 * 240 + 8);
    ASSERT_EQ(gif->ImageCount, 21);
    const ColorMapObject* palette = gif->SColorMap;
    ASSERT_NE(palette, nullptr);
    const auto rgb = [&](int index) {
        const GifColorType& c = palette->Colors[index];
        return static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
    };
    // The loop block: NETSCAPE2.0, then sub-block 1 with a count of 0, forever.
    bool schleife = false;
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
    std::vector<int> bild(std::size_t{800} * 488, -1);
    const auto bei = [](int x, int y) {
        return static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x);
    };
    for (int g = 0; g < gif->ImageCount; ++g) {
        const SavedImage& frame = gif->SavedImages[g];
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, g, &gcb), GIF_OK);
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

// The animation paints every cell by the window's rule, over every value a
// field can hold; where the window leaves a cell as its grid prepared it,
// the animation paints what an unselected cell shows, white. Age and power,
// which take every value beside, never change a colour.
TEST(Animation, EveryFieldValueHasTheColourOfTheWindowsRule) {
    constexpr std::uint32_t WEISS = 0xFFFFFF;
    constexpr std::uint32_t KULTUR[10] = {0xFFFFFF, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xFF0000, 0x00FF00, 0xFFFF00};
    const auto rgb = [](std::uint8_t index) {
        return index == 0 ? 0x1000000u : farben::ALLE[index - 1u];
    };
    for (unsigned erstes = 0; erstes < 256 * 256; erstes += ZELLEN) {
        RAUM w{};
        for (int x = 1; x <= SPALTEN; ++x)
            for (int y = 1; y <= ZEILEN; ++y) {
                const unsigned n = erstes + static_cast<unsigned>((y - 1) * SPALTEN + x - 1);
                w(x, y) =
                    DAROZA{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n * 13 + 5),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n * 7),
                           static_cast<std::uint8_t>(n * 31 + 11)};
            }
        const std::vector<std::uint8_t> bild = animation::bild(w);
        for (int x = 1; x <= SPALTEN; ++x)
            for (int y = 1; y <= ZEILEN; ++y) {
                const DAROZA& d = w(x, y);
                std::uint32_t spielfeld = WEISS;
                if (d.STATUS == 1 && (d.GESCHLECHT == 1 || d.GESCHLECHT == 2))
                    spielfeld = d.GESCHLECHT == 1 ? 0x00FF00 : 0xFF00FF;
                if (d.STATUS == 2 && (d.GESCHLECHT == 1 || d.GESCHLECHT == 2))
                    spielfeld = d.GESCHLECHT == 1 ? 0x008000 : 0xFF0000;
                const std::size_t oben = (static_cast<std::size_t>(y - 1) * 10 + 4) * 800 +
                                         static_cast<std::size_t>(x - 1) * 10 + 4;
                const std::size_t unten = oben + std::size_t{240 + 8} * 800;
                ASSERT_EQ(rgb(bild[oben]), spielfeld) << zustaende::text(d);
                ASSERT_EQ(rgb(bild[unten]), d.KULTUR <= 9 ? KULTUR[d.KULTUR] : WEISS)
                    << zustaende::text(d);
            }
    }
}

// A world that empties stops changing; every generation is still a frame.
TEST_F(Lauf, AnAnimationOfAWorldThatEmptiesHasAFrameForEveryGeneration) {
    schreibe(ordner / "allein.txt", mitZelle("2:1:1:4:1"));
    ASSERT_EQ(starte({"--seed", "1", "--generations", "6", "--load", pfad("allein.txt"),
                      "--animation", pfad("a.gif"), "--stats", "/dev/null"}),
              0)
        << meldung;
    int fehler = 0;
    GifFileType* gif = DGifOpenFileName(pfad("a.gif").c_str(), &fehler);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 7);
    DGifCloseFile(gif, &fehler);
}

// Culture k on k cells, in each of the four stages: every column of the
// counts against numbers the test knows.
TEST_F(Lauf, TheCountsHaveEveryCultureAndStageInItsOwnColumn) {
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
    EXPECT_EQ(z[1], "0," + std::to_string(SPALTEN * ZEILEN - 45) + "," + std::to_string(stufen[0]) +
                        "," + std::to_string(stufen[1]) + "," + std::to_string(stufen[2]) + "," +
                        std::to_string(stufen[3]) + ",1,2,3,4,5,6,7,8,9");
}

TEST_F(Lauf, TheChartIsAPngOfTheStatedSize) {
    ASSERT_EQ(starte({"--seed", "3", "--generations", "200", "--plot", pfad("bild.png"), "--stats",
                      pfad("s")}),
              0);
    const std::string png = lies(pfad("bild.png"));
    ASSERT_GT(png.size(), 8u);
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

// A world whose cultures die out at known generations, with nobody born
// (females only): a lone one of culture 3 dies at once, two of culture 1 aged
// 7 at generation 2, two of culture 2 aged 5 at generation 4. Cultures alive
// from generation 0: 3, 2, 1, 1, 0.
std::string aussterbendeWelt() {
    return mitZellen({{10, 5, "2:7:1:1:5"},
                      {11, 5, "2:7:1:1:5"},
                      {30, 10, "2:5:1:2:5"},
                      {31, 10, "2:5:1:2:5"},
                      {50, 20, "2:0:1:3:5"}});
}

struct Stopp {
    const char* name;
    const char* bedingung;
    unsigned hoechstens; // the most cultures alive the condition allows
    bool geladen;        // from the world above, or a random population
    std::uint64_t saat, grenze;
    std::uint64_t letzte; // the run's last generation
};

class Bedingung : public Lauf, public ::testing::WithParamInterface<Stopp> {};

// The last generation is the first at which the condition holds in the
// counts of the same run without it (or the limit), and every output of
// the stopped run is byte for byte that of the run given that generation
// as its limit.
TEST_P(Bedingung, ARunEndsAtTheFirstGenerationAtWhichItsConditionHolds) {
    const Stopp& f = GetParam();
    std::vector<std::string> anfang{"--seed", std::to_string(f.saat), "--quiet"};
    if (f.geladen) {
        schreibe(ordner / "w.txt", aussterbendeWelt());
        anfang.insert(anfang.end(), {"--load", pfad("w.txt")});
    }
    const auto mit = [&](std::vector<std::string> dazu) {
        dazu.insert(dazu.begin(), anfang.begin(), anfang.end());
        return dazu;
    };
    ASSERT_EQ(starte(mit({"--generations", std::to_string(f.grenze), "--stats", pfad("voll.csv")})),
              0)
        << meldung;
    std::uint64_t erste = f.grenze;
    const auto voll = zeilen(lies(ordner / "voll.csv"));
    for (std::size_t g = 1; g < voll.size(); ++g) {
        std::stringstream zeile(voll[g]);
        unsigned kulturen = 0, spalte = 0;
        for (std::string feld; std::getline(zeile, feld, ',');)
            kulturen += spalte++ >= 6 && feld != "0" ? 1 : 0;
        if (kulturen <= f.hoechstens) {
            erste = g - 1;
            break;
        }
    }
    EXPECT_EQ(erste, f.letzte) << "in the counts without the condition";

    // Every output there is; the animation of the short runs from the world
    // above, as hundreds of frames take a while.
    const auto ausgaben = [&](const std::string& name) {
        std::vector<std::string> a{"--stats",       pfad((name + ".csv").c_str()),
                                   "--dump",        pfad((name + ".dump").c_str()),
                                   "--trace-draws", pfad((name + ".draws").c_str()),
                                   "--summary",     pfad((name + ".sum").c_str()),
                                   "--plot",        pfad((name + ".png").c_str())};
        if (f.geladen) a.insert(a.end(), {"--animation", pfad((name + ".gif").c_str())});
        return a;
    };
    auto bis = mit({"--generations", std::to_string(f.grenze), "--until", f.bedingung});
    for (const std::string& a : ausgaben("bis")) bis.push_back(a);
    ASSERT_EQ(starte(bis), 0) << meldung;
    auto kurz = mit({"--generations", std::to_string(f.letzte)});
    for (const std::string& a : ausgaben("kurz")) kurz.push_back(a);
    ASSERT_EQ(starte(kurz), 0) << meldung;
    EXPECT_EQ(zeilen(lies(ordner / "bis.csv")).size(), f.letzte + 2);
    for (const char* endung : {".csv", ".dump", ".draws", ".sum", ".png", ".gif"})
        EXPECT_TRUE(lies(pfad("bis") + endung) == lies(pfad("kurz") + endung)) << endung;
    EXPECT_EQ(fs::exists(ordner / "bis.gif"), f.geladen);
}

INSTANTIATE_TEST_SUITE_P(
    Bis, Bedingung,
    ::testing::Values(Stopp{"ThreeAtTheStart", "cultures<=3", 3, true, 1, 6, 0},
                      Stopp{"EightAtTheStart", "cultures<=8", 8, true, 1, 6, 0},
                      Stopp{"TwoCultures", "cultures<=2", 2, true, 1, 6, 1},
                      Stopp{"SingleCulture", "single-culture", 1, true, 1, 6, 2},
                      Stopp{"OneCulture", "cultures<=1", 1, true, 1, 6, 2},
                      Stopp{"Empty", "empty", 0, true, 1, 6, 4},
                      Stopp{"NoCulture", "cultures<=0", 0, true, 1, 6, 4},
                      Stopp{"EmptyAtTheLimit", "empty", 0, true, 1, 4, 4},
                      Stopp{"NotWithinTheLimit", "empty", 0, true, 1, 3, 3},
                      Stopp{"RandomEightCultures", "cultures<=8", 8, false, 12, 3000, 68},
                      Stopp{"RandomSevenCultures", "cultures<=7", 7, false, 8, 3000, 306},
                      Stopp{"RandomFiveCultures", "cultures<=5", 5, false, 8, 3000, 449}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that hands its counts on gives the rows --stats writes, with the
// stop condition and from a loaded world too, and stops when interrupted.
TEST_F(Lauf, ACountedRunHandsOnTheRowsOfStats) {
    schreibe(ordner / "w.txt", aussterbendeWelt());
    const auto welt = weltdatei::laden(pfad("w.txt"));
    ASSERT_TRUE(std::holds_alternative<weltdatei::Inhalt>(welt));
    struct Fall {
        std::uint64_t saat, grenze;
        std::optional<unsigned> bis;
        bool geladen;
    };
    for (const Fall& f : {Fall{7, 200, std::nullopt, false}, Fall{8, 3000, 7, false},
                          Fall{1, 50, 0, true}, Fall{0, 0, std::nullopt, false}}) {
        std::vector<std::string> args{"--seed",        std::to_string(f.saat),
                                      "--generations", std::to_string(f.grenze),
                                      "--stats",       pfad("z.csv")};
        if (f.bis) args.insert(args.end(), {"--until", "cultures<=" + std::to_string(*f.bis)});
        if (f.geladen) args.insert(args.end(), {"--load", pfad("w.txt")});
        ASSERT_EQ(starte(args), 0) << meldung;
        std::string text = Zaehlung::csvKopf();
        dezezorizari::Mt19937Quelle q(f.saat);
        const auto* start = f.geladen ? &std::get<weltdatei::Inhalt>(welt).welt : nullptr;
        EXPECT_TRUE(
            gezaehltLaufen(start, f.grenze, f.bis, q,
                           [&](std::uint64_t g, const Zaehlung& z) { z.csvZeile(g, text); }));
        EXPECT_EQ(text, lies(ordner / "z.csv")) << "seed " << f.saat;
    }
    sim::abbrechen = true;
    dezezorizari::Mt19937Quelle q(1);
    std::uint64_t zuletzt = 0;
    EXPECT_FALSE(gezaehltLaufen(nullptr, 100, std::nullopt, q,
                                [&](std::uint64_t g, const Zaehlung&) { zuletzt = g; }));
    EXPECT_EQ(zuletzt, 0u);
    sim::abbrechen = false;
}

// "-" is standard output; an image goes there only when it is no terminal.
TEST_F(Lauf, AnImageOnStandardOutputButNotOnATerminal) {
    ASSERT_EQ(
        starte({"--seed", "3", "--generations", "5", "--stats", pfad("s.csv"), "--plot", "-"}), 0);
    EXPECT_EQ(ausgabe.substr(0, 8), "\x89PNG\r\n\x1a\n");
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
                        scharDiagrammZeichnen,
                        {},
                        sweepDiagrammZeichnen};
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
    EXPECT_EQ(dateien(), (std::vector<std::string>{"s.csv", "s.csv-metadata.json"}));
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
                    nullptr,        {},     {}}; // as if long
    // Of one run the generation, of an ensemble the runs done; the pace and
    // the time left of both.
    for (const auto& [laeufe, zeichen] :
         {std::pair{"1", "\rgeneration 2048 of 3000 ("}, std::pair{"3", "\r3 of 3 runs done, "}}) {
        for (const bool leise : {false, true}) {
            std::vector<std::string> args{"--seed",  "1",          "--generations", "3000",
                                          "--runs",  laeufe,       "--jobs",        "2",
                                          "--stats", pfad("s.csv")};
            if (leise) args.emplace_back("--quiet");
            std::rewind(fehler);
            ASSERT_EQ(sim::laufen(args, u), 0);
            const long laenge = std::ftell(fehler);
            std::rewind(fehler);
            std::string text(static_cast<std::size_t>(laenge), '\0');
            ASSERT_EQ(std::fread(text.data(), 1, text.size(), fehler), text.size());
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
    const char* name;
    std::uint64_t laeufe, generationen, fertig, laeufeFertig;
    const char* text;
};

class Fortschrittstext : public ::testing::TestWithParam<Stand> {};

TEST_P(Fortschrittstext, PaceAndTimeLeft) {
    const Stand& st = GetParam();
    auto jetzt = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    std::FILE* ziel = std::tmpfile();
    {
        sim::Fortschritt f(ziel, true, st.laeufe, st.generationen, std::chrono::milliseconds(1000),
                           [&jetzt] { return jetzt; });
        f.generationen(st.fertig / 2); // too early to show
        for (std::uint64_t i = 0; i < st.laeufeFertig; ++i) f.laufFertig();
        jetzt += std::chrono::seconds(2);
        f.generationen(st.fertig - st.fertig / 2);
    }
    std::rewind(ziel);
    std::string text;
    for (int c; (c = std::fgetc(ziel)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(ziel);
    EXPECT_EQ(text, std::string("\r") + st.text + "\n");
}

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

} // namespace

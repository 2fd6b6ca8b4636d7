// Single runs of the runner end to end: the same seed gives the same
// outputs, what each output holds, images on standard output, a failed or
// interrupted run leaves nothing behind, and progress.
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

// Two rounds with seed 42 write every output to a.* and then to b.*. Each file must be non-empty
// and equal its twin, so the seed alone decides them.
TEST_F(Lauf, AFixedSeedGivesTheSameOutputsTwice) {
    for (const char* runde : {"a", "b"}) {
        const std::string p = pfad(runde);
        ASSERT_EQ(starte({"--seed", "42", "--generations", "30", "--stats", p + ".csv", "--dump",
                          p + ".dump", "--trace-draws", p + ".draws", "--plot", p + ".png"}),
                  0)
            << meldung;
        // The only message of a successful run is the seed it used.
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

// Without --stats the counts go to standard output: a header and 51 rows, for generations 0 to 50.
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
        // Fifteen fields: the generation, the count of empty cells, four counts of living cells by
        // age and sex, and nine culture counts.
        ASSERT_EQ(werte.size(), 15u);
        EXPECT_EQ(werte[0], static_cast<long>(g - 1));
        // The five state counts cover all 1920 cells of the world.
        EXPECT_EQ(werte[1] + werte[2] + werte[3] + werte[4] + werte[5], 1920);
        long kulturen = 0;
        for (int k = 6; k < 15; ++k) kulturen += werte[static_cast<std::size_t>(k)];
        EXPECT_EQ(kulturen, 1920 - werte[1]); // every living individual has a culture
    }
}

TEST_F(Lauf, ALoadedWorldHasItsKnownNextGeneration) {
    // The small world from the test data is loaded and run for one generation, with the dump, the
    // draws and the counts written to files.
    const std::string kleineWelt = std::string(DAZODIZI_WELTEN) + "/kleine_welt.txt";
    ASSERT_EQ(starte({"--seed", "1", "--generations", "1", "--load", kleineWelt, "--dump",
                      pfad("d"), "--trace-draws", pfad("z"), "--stats", pfad("s")}),
              0)
        << meldung;
    // Four births around the pair, nothing else draws: no fill, no young male's power.
    const auto wuerfe = zeilen(lies(pfad("z")));
    ASSERT_EQ(wuerfe.size(), 4u);
    const auto d = lies(pfad("d"));
    // The dump holds one block per generation. Splitting at the header of generation 1 gives
    // generation 0 before that point and generation 1 from it.
    const auto teil = d.find("# generation 1\n");
    ASSERT_NE(teil, std::string::npos);
    RAUM null{}, eins{};
    ASSERT_EQ(weltdatei::lesen(d.substr(0, teil), "gen0", null), std::nullopt);
    ASSERT_EQ(weltdatei::lesen(d.substr(teil), "gen1", eins), std::nullopt);
    RAUM geladen{};
    ASSERT_EQ(weltdatei::laden(kleineWelt, geladen), std::nullopt);
    // Generation 0 in the dump is exactly the world as loaded.
    EXPECT_EQ(null, geladen);

    RAUM erwartet{};
    // Every cell of the expected world starts empty except for ALTER 1; the living cells are set
    // over it below.
    for (auto& spalte : erwartet.Z)
        for (auto& zelle : spalte) zelle.ALTER = 1; // the empty cells age
    erwartet(10, 5) = {2, 2, 1, 3, 2};              // the parents live on
    erwartet(11, 5) = {2, 2, 2, 3, 4};
    const std::pair<int, int> geburten[] = {{10, 4}, {11, 4}, {10, 6}, {11, 6}}; // in sweep order
    // Each draw line reads "2 " followed by 0 or 1, and the newborn's sex is 1 plus that number.
    // So "2 0" gives sex 1, which the count of young females below takes as a female.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(wuerfe[i].substr(0, 2), "2 ");
        const auto geschlecht = static_cast<std::uint8_t>(1 + std::stoi(wuerfe[i].substr(2)));
        erwartet(geburten[i].first, geburten[i].second) = {1, 0, geschlecht, 3, 4};
    }
    erwartet(40, 12) = {}; // the lone adult dies of isolation
    erwartet(60, 20) = {}; // the young male gives way to the stronger one
    erwartet(61, 20) = {2, 3, 2, 7, 8};
    EXPECT_EQ(eins, erwartet);
    int jungeWeibchen = 0;
    for (const auto& w : wuerfe) jungeWeibchen += w == "2 0";
    // Row 2 is generation 1. There are 7 living cells: the two parents, four newborns and the one
    // at [61, 20], so 1920 − 7 = 1913 cells are empty. The young split as the draws fell, and the
    // cultures read 6 in culture 3 and 1 in culture 7.
    EXPECT_EQ(zeilen(lies(pfad("s")))[2], "1,1913," + std::to_string(jungeWeibchen) + "," +
                                              std::to_string(4 - jungeWeibchen) +
                                              ",1,2,0,0,6,0,0,0,1,0,0");
}

TEST_F(Lauf, ADumpLoadsAndDumpsAgainAsItWas) {
    // With 0 generations only the starting world is dumped; loading it and dumping it again must
    // give the same bytes.
    ASSERT_EQ(starte({"--seed", "9", "--generations", "0", "--dump", pfad("eins")}), 0);
    ASSERT_EQ(starte({"--load", pfad("eins"), "--generations", "0", "--dump", pfad("zwei")}), 0)
        << meldung;
    EXPECT_EQ(lies(pfad("eins")), lies(pfad("zwei")));
    EXPECT_EQ(zeilen(lies(pfad("eins"))).size(), 25u);
}

// The animation decoded back with giflib: a looping GIF of the window's
// colours, a frame per generation at 40 ms, each frame composed over the
// ones before showing exactly the dumped world of its generation.
TEST_F(Lauf, TheAnimationShowsEveryDumpedWorldInTheWindowsColours) {
    ASSERT_EQ(starte({"--seed", "3", "--generations", "20", "--dump", pfad("w.dump"), "--animation",
                      pfad("a.gif"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    // The dump is split into worlds at each "# generation" line, one world for each of generations
    // 0 to 20.
    std::vector<RAUM> welten;
    std::istringstream dump(lies(ordner / "w.dump"));
    std::string zeile, block;
    const auto fertig = [&] {
        // The empty check keeps the text before the first header from becoming a world.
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
    // giflib decodes the whole file. The screen is 800 wide and two panels of 240 high with 8
    // between them, with one frame per generation.
    GifFileType* gif = DGifOpenFileName(pfad("a.gif").c_str(), &fehler);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 800);
    EXPECT_EQ(gif->SHeight, 2 * 240 + 8);
    ASSERT_EQ(gif->ImageCount, 21);
    const ColorMapObject* palette = gif->SColorMap;
    ASSERT_NE(palette, nullptr);
    // Turns a palette index into a 0xRRGGBB value, the form the expected colours below take.
    const auto rgb = [&](int index) {
        const GifColorType& c = palette->Colors[index];
        return static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
    };
    // The loop block: NETSCAPE2.0, then sub-block 1 with a count of 0, forever.
    bool schleife = false;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        // e + 1 stays in range because each loop block is checked together with the sub-block
        // after it.
        for (int e = 0; e + 1 < frame.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = frame.ExtensionBlocks[e];
            const ExtensionBlock& weiter = frame.ExtensionBlocks[e + 1];
            if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11 ||
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) != 0)
                continue;
            // The loop block must appear only once across all frames.
            EXPECT_FALSE(schleife) << "a second loop block";
            schleife = true;
            ASSERT_EQ(weiter.Function, CONTINUE_EXT_FUNC_CODE);
            ASSERT_EQ(weiter.ByteCount, 3);
            EXPECT_EQ(weiter.Bytes[0], 1);
            // The two bytes form the count, low byte first, and it must be 0.
            EXPECT_EQ(weiter.Bytes[1] | weiter.Bytes[2] << 8, 0) << "the loop count";
        }
    }
    EXPECT_TRUE(schleife);

    // The window's colours, as the window's tests know them.
    const auto spielfeld = [](const DAROZA& d) -> std::uint32_t {
        // Status 1 and status 2 each get one colour for GESCHLECHT 1 and another for the rest; any
        // other status is white.
        if (d.STATUS == 1) return d.GESCHLECHT == 1 ? 0x00FF00 : 0xFF00FF;
        if (d.STATUS == 2) return d.GESCHLECHT == 1 ? 0x008000 : 0xFF0000;
        return 0xFFFFFF;
    };
    // Indexed by the cell's KULTUR, with entry 0 white.
    constexpr std::uint32_t KULTUR[10] = {0xFFFFFF, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xFF0000, 0x00FF00, 0xFFFF00};
    // The composed canvas, 800 by 488 pixels; -1 marks a pixel that no frame has painted yet.
    std::vector<int> bild(std::size_t{800} * 488, -1);
    const auto bei = [](int x, int y) {
        return static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x);
    };
    for (int g = 0; g < gif->ImageCount; ++g) {
        const SavedImage& frame = gif->SavedImages[g];
        GraphicsControlBlock gcb{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, g, &gcb), GIF_OK);
        // GIF delays count hundredths of a second, so 4 is 40 ms per frame.
        EXPECT_EQ(gcb.DelayTime, 4);
        // Frames are not disposed, so each one is drawn over the image left by the frames before
        // it.
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
        const GifImageDesc& d = frame.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = frame.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
                // A frame's pixels are placed at its Left and Top offset; transparent ones keep
                // what earlier frames painted.
                if (index != gcb.TransparentColor) bild[bei(d.Left + x, d.Top + y)] = index;
            }
        const RAUM& w = welten[static_cast<std::size_t>(g)];
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 24; ++y) {
                // Cells are 10 pixels apart and sampled 4 pixels into each. Cell [1, 1] reads
                // pixel (4, 4), index 4 * 800 + 4 = 3204, and cell [2, 1] reads pixel (14, 4).
                const int oben = ((y - 1) * 10 + 4) * 800 + (x - 1) * 10 + 4;
                // The same cell in the culture panel, 240 + 8 rows further down.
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

// "-" is standard output; an image goes there only when it is no terminal.
TEST_F(Lauf, AnImageOnStandardOutputButNotOnATerminal) {
    // With "-" the PNG goes to standard output, which here is not a terminal, so the PNG signature
    // starts the output.
    ASSERT_EQ(
        starte({"--seed", "3", "--generations", "5", "--stats", pfad("s.csv"), "--plot", "-"}), 0);
    EXPECT_EQ(ausgabe.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A pseudo-terminal is opened, granted and unlocked so that its other end can be opened as a
    // real terminal.
    const int haupt = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(haupt, 0);
    ASSERT_EQ(::grantpt(haupt), 0);
    ASSERT_EQ(::unlockpt(haupt), 0);
    std::FILE* terminal = std::fopen(::ptsname(haupt), "w");
    ASSERT_NE(terminal, nullptr);
    for (const char* option : {"--plot", "--animation"}) {
        // An environment whose standard output is the terminal, with a temporary file catching the
        // messages so they can be read back.
        sim::Umgebung u{terminal,
                        std::tmpfile(),
                        false,
                        diagrammZeichnen,
                        std::chrono::milliseconds(1000),
                        scharDiagrammZeichnen};
        // Either image option aimed at "-" is refused with status 2 and a message naming the
        // option.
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
    // Only the first run's stats remain; the refused runs left no t.csv.
    EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
}

TEST_F(Lauf, AFailedOrInterruptedRunLeavesNoOutput) {
    // An old stats file whose content must survive every failing run below.
    schreibe(ordner / "s.csv", "old\n");
    // Writing fails at the end: nothing takes its place, the old file stays.
    EXPECT_EQ(starte({"--seed", "1", "--generations", "5", "--stats", pfad("s.csv"), "--animation",
                      pfad("a.gif"), "--dump", "/dev/full"}),
              1);
    // Writing the dump to /dev/full fails with status 1. Neither new stats nor the animation
    // appear.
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
        // Cleared for the failing-write case, then set again for the interrupted ones.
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
        // Only the summary's header reached standard output before the stop.
        EXPECT_EQ(ausgabe, Bilanz::csvKopf());
        EXPECT_EQ(dateien(), std::vector<std::string>{"s.csv"});
    }
    // sim::abbrechen is still set from the last round. A single run without --stats sends its
    // counts to standard output, and the header plus one row went out before it stopped.
    EXPECT_EQ(starte({"--seed", "1", "--summary", pfad("b.csv")}), 130);
    EXPECT_NE(meldung.find("interrupted; standard output holds 1 row of the counts and is "
                           "incomplete; no other output was written"),
              std::string::npos)
        << meldung;
    EXPECT_EQ(zeilen(ausgabe).size(), 2u);
}

TEST_F(Lauf, ALongRunOnATerminalShowsProgressUnlessQuiet) {
    std::FILE* fehler = std::tmpfile();
    // One temporary file takes standard output and another the messages, so the progress text can
    // be read back.
    sim::Umgebung u{std::tmpfile(), fehler, true, nullptr, std::chrono::milliseconds(0),
                    nullptr}; // as if long
    // Of one run the generation, of an ensemble the runs done; the pace and
    // the time left of both.
    for (const auto& [laeufe, zeichen] :
         {std::pair{"1", "\rgeneration 2048 of 3000 ("}, std::pair{"3", "\r3 of 3 runs done, "}}) {
        // Each case runs with and without --quiet; the progress text must appear exactly when
        // --quiet is absent.
        for (const bool leise : {false, true}) {
            std::vector<std::string> args{"--seed",  "1",          "--generations", "3000",
                                          "--runs",  laeufe,       "--jobs",        "2",
                                          "--stats", pfad("s.csv")};
            if (leise) args.emplace_back("--quiet");
            // Rewinding reuses the message file, so each run writes from its start and ftell
            // afterwards gives the length of that run's text.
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
    // One progress case: the name, the runs, the generations per run, the generations reported
    // done, the runs reported done, and the exact line expected.
    const char* name;
    std::uint64_t laeufe, generationen, fertig, laeufeFertig;
    const char* text;
};

class Fortschrittstext : public ::testing::TestWithParam<Stand> {};

// The injected clock stands still for the first report and then moves 2 s. The first half of the
// generations is reported too early to print, so the only line shows the whole count over 2 s; for
// example, 1000 in 2 s is 500 generations/s.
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
    // The line starts with a carriage return, so on a terminal it overwrites the line before it.
    EXPECT_EQ(text, std::string("\r") + st.text + "\n");
}

// Time left is what remains at 500 generations a second: 2000 of 3000 take 4 s, shown as 0:04;
// 99000 take 198 s, shown as 3:18; 9999000 take 19998 s, shown as 5:33:18. Four runs of 1000 make
// 4000, so after 1001 just under 6 s are left, shown as 0:06, and the finished runs are named
// instead of the generation.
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

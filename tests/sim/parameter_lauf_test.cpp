// The runner with parameters and sweeps: a sweep's rows are the single runs
// with --param, the defaults given change no value, a world made with
// parameters names them and is run by them again, and a sweep's summary is
// resumed and joined point by point.
#include <QImage>

#include <cstdlib>
#include <map>
#include <tuple>

#include "tests/sim/prueflauf.h"

namespace {

using namespace simtest;

constexpr const char* SPALTEN = "max-age,male-draw,start,cultures,foreign-males,";

// A row without its five parameter columns.
std::string ohneSpalten(const std::string& zeile) {
    std::size_t anfang = 0;
    for (int i = 0; i < 5; ++i) anfang = zeile.find(',', anfang) + 1;
    return zeile.substr(anfang);
}

std::vector<std::string> mit(std::vector<std::string> args, const std::vector<std::string>& dazu) {
    args.insert(args.end(), dazu.begin(), dazu.end());
    return args;
}

TEST_F(Lauf, ASweepsRowsAreTheSingleRunsWithTheirParameters) {
    const std::vector<std::string> basis = {"--generations", "40", "--quiet", "--jobs", "2"};
    ASSERT_EQ(starte(mit(basis, {"--seed", "5", "--runs", "2", "--sweep", "max-age=4,12", "--sweep",
                                 "foreign-males=off,on", "--param", "start=1:2:3", "--summary",
                                 pfad("schar.csv")})),
              0)
        << meldung;
    const auto schar = zeilen(lies(ordner / "schar.csv"));
    ASSERT_EQ(schar.size(), 9u);
    EXPECT_EQ(schar[0] + "\n", SPALTEN + std::string(BILANZ_KOPF));
    std::size_t zeile = 1;
    // The last sweep varies fastest, and every point runs the same seeds.
    for (const char* alter : {"4", "12"})
        for (const char* fremde : {"off", "on"})
            for (const char* saat : {"5", "6"}) {
                SCOPED_TRACE(std::string(alter) + " " + fremde + " " + saat);
                ASSERT_EQ(
                    starte(mit(basis, {"--seed", saat, "--param", std::string("max-age=") + alter,
                                       "--param", std::string("foreign-males=") + fremde, "--param",
                                       "start=1:2:3", "--summary", pfad("einer.csv")})),
                    0);
                const auto einer = zeilen(lies(ordner / "einer.csv"));
                ASSERT_EQ(einer.size(), 2u);
                EXPECT_EQ(einer[1], schar[zeile++]);
                EXPECT_EQ(einer[1].substr(0, einer[1].size() - ohneSpalten(einer[1]).size()),
                          std::string(alter) + ",15,1:2:3,9," + fremde + ",");
            }
}

// Every output a run and an ensemble write, with the defaults given and
// without: the same values, the parameter columns before them.
TEST_F(Lauf, TheDefaultsGivenChangeNoValue) {
    struct Fall {
        std::vector<std::string> args;
        const char* datei;
        const char* spalten; // what comes before each row of the given run
    };
    const std::string werte = "9,15,1:1:1,9,on,";
    for (const Fall& f :
         {Fall{{"--seed", "3", "--generations", "30", "--stats", pfad("a.csv")}, "a.csv", SPALTEN},
          Fall{{"--seed", "3", "--generations", "30", "--summary", pfad("a.csv"), "--stats",
                "/dev/null"},
               "a.csv",
               SPALTEN},
          Fall{{"--seed", "3", "--runs", "3", "--generations", "30", "--stats", pfad("a.csv"),
                "--summary", pfad("b.csv"), "--jobs", "1"},
               "a.csv",
               SPALTEN}}) {
        ASSERT_EQ(starte(f.args), 0) << meldung;
        const auto ohne = zeilen(lies(ordner / f.datei));
        ASSERT_EQ(starte(mit(f.args, {"--sweep", "max-age=9", "--param", "foreign-males=on"})), 0)
            << meldung;
        const auto gegeben = zeilen(lies(ordner / f.datei));
        ASSERT_EQ(gegeben.size(), ohne.size());
        EXPECT_EQ(gegeben[0], f.spalten + ohne[0]);
        for (std::size_t i = 1; i < ohne.size(); ++i) EXPECT_EQ(gegeben[i], werte + ohne[i]);
    }
}

TEST_F(Lauf, AWorldMadeWithParametersNamesThemAndLoadsWithThem) {
    ASSERT_EQ(starte({"--seed", "8", "--generations", "6", "--param", "max-age=12", "--param",
                      "male-draw=40", "--dump", pfad("d.txt"), "--quiet"}),
              0)
        << meldung;
    const auto dump = zeilen(lies(ordner / "d.txt"));
    ASSERT_GT(dump.size(), 2u);
    EXPECT_EQ(dump[0], "# generation 0");
    EXPECT_EQ(dump[1],
              "# parameters: max-age=12 male-draw=40 start=1:1:1 cultures=9 foreign-males=on");
    // Generation 3 as a file of its own, and the same world without the line.
    std::string welt, ohne;
    constexpr std::size_t JE_GENERATION = 26; // the two comment lines and the 24 rows
    for (std::size_t i = 3 * JE_GENERATION; i < 4 * JE_GENERATION; ++i) {
        welt += dump[i] + "\n";
        if (i != 3 * JE_GENERATION + 1) ohne += dump[i] + "\n";
    }
    schreibe(ordner / "welt.txt", welt);
    schreibe(ordner / "ohne.txt", ohne);
    const std::vector<std::string> lauf = {"--seed",      "2",       "--generations",
                                           "20",          "--quiet", "--summary",
                                           pfad("s.csv"), "--stats", "/dev/null"};
    ASSERT_EQ(starte(mit(lauf, {"--load", pfad("ohne.txt"), "--param", "max-age=12", "--param",
                                "male-draw=40"})),
              0);
    const std::string erwartet = ohneSpalten(zeilen(lies(ordner / "s.csv"))[1]);
    // The file's parameters, and the same given again, a start and cultures
    // of no effect on a loaded world beside them.
    ASSERT_EQ(starte(mit(lauf, {"--load", pfad("welt.txt")})), 0) << meldung;
    EXPECT_EQ(zeilen(lies(ordner / "s.csv"))[1], erwartet);
    ASSERT_EQ(
        starte(mit(lauf, {"--load", pfad("welt.txt"), "--param", "max-age=12", "--param",
                          "male-draw=40", "--param", "start=0:0:1", "--param", "cultures=2"})),
        0)
        << meldung;
    EXPECT_EQ(zeilen(lies(ordner / "s.csv"))[1], "12,40,0:0:1,2,on," + erwartet);
    // A contradiction is refused, and nothing is written.
    fs::remove(ordner / "s.csv");
    for (const std::vector<std::string>& dazu :
         {std::vector<std::string>{"--param", "max-age=11"},
          std::vector<std::string>{"--sweep", "male-draw=40,41"}}) {
        EXPECT_EQ(starte(mit(lauf, mit({"--load", pfad("welt.txt")}, dazu))), 2);
        EXPECT_NE(meldung.find("contradicts " + pfad("welt.txt") + ", whose world was made with"),
                  std::string::npos)
            << meldung;
        EXPECT_FALSE(fs::exists(ordner / "s.csv"));
    }
}

TEST_F(Lauf, ASweepsSummaryIsResumedAndJoinedPointByPoint) {
    const std::vector<std::string> sweep = {"--generations", "25",      "--quiet",       "--sweep",
                                            "cultures=2,5",  "--sweep", "max-age=6,9,30"};
    ASSERT_EQ(starte(mit(sweep, {"--seed", "1", "--runs", "4", "--summary", pfad("ganz.csv")})), 0)
        << meldung;
    const std::string ganz = lies(ordner / "ganz.csv");
    ASSERT_EQ(zeilen(ganz).size(), 1u + 6 * 4);
    // Resumed from the header and the first point's rows and one of the next.
    const auto z = zeilen(ganz);
    std::string teil;
    for (std::size_t i = 0; i < 6; ++i) teil += z[i] + "\n";
    schreibe(ordner / "teil.csv", teil);
    ASSERT_EQ(starte(mit(sweep, {"--seed", "1", "--runs", "4", "--summary", pfad("teil.csv"),
                                 "--resume"})),
              0)
        << meldung;
    EXPECT_EQ(lies(ordner / "teil.csv"), ganz);
    // Two halves of the seeds, given in either order.
    ASSERT_EQ(starte(mit(sweep, {"--seed", "3", "--runs", "2", "--summary", pfad("b.csv")})), 0);
    ASSERT_EQ(starte(mit(sweep, {"--seed", "1", "--runs", "2", "--summary", pfad("a.csv")})), 0);
    ASSERT_EQ(starte({"--join", pfad("b.csv"), pfad("a.csv")}), 0) << meldung;
    EXPECT_EQ(ausgabe, ganz);
    // A summary of another sweep is refused: by its rows where it has no
    // record (with one, the record names both sweeps first).
    schreibe(ordner / "teil.csv", teil);
    fs::remove(ordner / "teil.csv-metadata.json");
    EXPECT_EQ(starte({"--generations", "25", "--quiet", "--sweep", "cultures=3,5", "--sweep",
                      "max-age=6,9,30", "--seed", "1", "--runs", "4", "--summary", pfad("teil.csv"),
                      "--resume"}),
              2);
    EXPECT_NE(meldung.find("are no point of this sweep"), std::string::npos) << meldung;
}

// A sweep's chart takes each run into its own point's band, through the
// workers as here: the runs of cultures=2 keep two cultures alive, those
// of cultures=3 three; with a stop condition, over three panels.
TEST_F(Lauf, ASweepsChartHasABandForEachPoint) {
    for (const bool bis : {false, true}) {
        SCOPED_TRACE(bis);
        std::vector<std::string> args = {
            "--generations", "20",     "--quiet",     "--jobs",    "2",
            "--seed",        "1",      "--runs",      "10",        "--sweep",
            "cultures=2,3",  "--plot", pfad("p.png"), "--summary", "-"};
        if (bis) args.insert(args.end(), {"--until", "single-culture"});
        ASSERT_EQ(starte(args), 0) << meldung;
        QImage bild;
        ASSERT_TRUE(bild.load(QString::fromStdString(pfad("p.png")), "PNG"));
        EXPECT_EQ(bild.size(), QSize(sim::DIAGRAMM_BREITE, sim::DIAGRAMM_HOEHE));
        // In the upper panel from y = 50, cultures 0 to 9 (to 10 over three
        // panels), at generation 1, before any culture dies: the y nearest
        // each point's colour.
        const int unten = bis ? 195 : 280;
        const double hoch = bis ? 145.0 / 10 * 9 : 230;
        const auto naechste = [&](QRgb farbe) {
            int beste = -1, abstand = 3 * 256;
            for (int py = 52; py < unten - 1; ++py) {
                const QRgb c = bild.pixel(120, py);
                const int a = std::abs(qRed(c) - qRed(farbe)) +
                              std::abs(qGreen(c) - qGreen(farbe)) +
                              std::abs(qBlue(c) - qBlue(farbe));
                if (a < abstand) std::tie(abstand, beste) = std::pair(a, py);
            }
            return beste;
        };
        EXPECT_NEAR(naechste(qRgb(0x1f, 0x4e, 0x9a)), unten - 2.0 / 9 * hoch, 2) << "cultures=2";
        EXPECT_NEAR(naechste(qRgb(0xd2, 0x69, 0x1e)), unten - 3.0 / 9 * hoch, 2) << "cultures=3";
    }
}

} // namespace

// An ensemble interrupted or failed keeps the summary rows of the runs that
// ended, and --resume completes that summary to the one of an ensemble run
// in one go; a file that is not this ensemble's summary is refused.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include "tests/sim/prueflauf.h"
#include "zaehlen/bilanz.h"

namespace {

using namespace simtest;

constexpr const char* RUNS = "7";

// The ensemble under test, its summary in `datei`.
std::vector<std::string> ensemble(const std::string& datei, const std::string& jobs) {
    return {"--seed", "1",      "--runs", RUNS,        "--generations",
            "60",     "--jobs", jobs,     "--summary", datei};
}

std::vector<std::string> mit(std::vector<std::string> args,
                             std::initializer_list<const char*> dazu) {
    args.insert(args.end(), dazu.begin(), dazu.end());
    return args;
}

// How an ensemble is stopped before its run k: a signal to the runner, or
// a worker killed outright.
struct Halt {
    int signal;
    int status;
};

struct Fall {
    unsigned jobs;
    Halt halt;
};

class Fortsetzen : public Lauf, public ::testing::WithParamInterface<Fall> {
protected:
    static void SetUpTestSuite() { sim::signaleAbfangen(); }

    // From run k on, where it runs: the runner gets the signal, and a worker
    // that sent it waits to be stopped; or the worker kills itself.
    void haltenAb(std::uint64_t k) {
        const pid_t eltern = ::getpid();
        const int signal = GetParam().halt.signal;
        vorLauf = [eltern, signal, k](std::uint64_t lauf) {
            if (lauf < k) return;
            if (signal == SIGKILL) ::raise(SIGKILL);
            ::kill(eltern, signal);
            if (::getpid() != eltern)
                for (;;) ::pause();
        };
    }
    // Stops the ensemble from run k on: what the summary then holds is rows
    // of the whole ensemble's, in seed order, as many as the message says.
    void unterbrechen(const std::vector<std::string>& args, std::uint64_t k,
                      const std::vector<std::string>& ganz) {
        haltenAb(k);
        EXPECT_EQ(starte(args), GetParam().halt.status) << meldung;
        vorLauf = nullptr;
        sim::abbruchVergessen();
        const auto gehalten = zeilen(lies(ordner / "b.csv"));
        ASSERT_GE(gehalten.size(), 1u);
        EXPECT_EQ(gehalten[0] + "\n", Bilanz::csvKopf());
        std::size_t in = 1;
        for (std::size_t i = 1; i < gehalten.size(); ++i) {
            while (in < ganz.size() && ganz[in] != gehalten[i]) ++in;
            EXPECT_LT(in, ganz.size()) << "not a row of the whole ensemble's: " << gehalten[i];
        }
        EXPECT_NE(meldung.find(pfad("b.csv") + " holds " + std::to_string(gehalten.size() - 1) +
                               " of 7 runs; missing seeds "),
                  std::string::npos)
            << meldung;
        EXPECT_EQ(dateien(), (std::vector<std::string>{"b.csv", "b.csv-metadata.json", "ganz.csv",
                                                       "ganz.csv-metadata.json"}));
    }
};

TEST_P(Fortsetzen, AnInterruptedEnsembleKeepsItsRunsAndResumeCompletesIt) {
    const std::string jobs = std::to_string(GetParam().jobs);
    ASSERT_EQ(starte(ensemble(pfad("ganz.csv"), jobs)), 0) << meldung;
    const std::string ganz = lies(ordner / "ganz.csv");
    const auto ganzeZeilen = zeilen(ganz);
    const auto args = ensemble(pfad("b.csv"), jobs);

    unterbrechen(args, 3, ganzeZeilen);
    if (GetParam().jobs == 1) {
        // In this process the runs before the interruption are exactly those done.
        EXPECT_EQ(lies(ordner / "b.csv"), ganz.substr(0, ganz.find("\n4,") + 1));
        EXPECT_NE(meldung.find("holds 3 of 7 runs; missing seeds 4-7; the same command with "
                               "--resume finishes it"),
                  std::string::npos)
            << meldung;
    }
    // Resumed and stopped again, it keeps the old rows and the new ones.
    const auto weiter = mit(args, {"--resume"});
    const std::size_t vorher = zeilen(lies(ordner / "b.csv")).size();
    unterbrechen(weiter, 1, ganzeZeilen);
    EXPECT_GE(zeilen(lies(ordner / "b.csv")).size(), vorher);
    EXPECT_NE(meldung.find("; the same command finishes it"), std::string::npos) << meldung;

    EXPECT_EQ(starte(weiter), 0) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), ganz);
    EXPECT_EQ(dateien(), (std::vector<std::string>{"b.csv", "b.csv-metadata.json", "ganz.csv",
                                                   "ganz.csv-metadata.json"}));
    // A complete summary is checked and written again as it is.
    EXPECT_EQ(starte(weiter), 0) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), ganz);
}

constexpr Halt INT{SIGINT, 130}, TERM{SIGTERM, 143}, HUP{SIGHUP, 129}, KILL{SIGKILL, 1};

INSTANTIATE_TEST_SUITE_P(JobsUndHalt, Fortsetzen,
                         ::testing::Values(Fall{1, INT}, Fall{1, TERM}, Fall{1, HUP}, Fall{2, INT},
                                           Fall{2, TERM}, Fall{2, HUP}, Fall{2, KILL},
                                           Fall{3, TERM}, Fall{3, KILL}),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             return "Jobs" + std::to_string(info.param.jobs) + "Status" +
                                    std::to_string(info.param.halt.status);
                         });

TEST_F(Lauf, ResumeStartsFromNothingAndTakesACutOffLastLineAsMissing) {
    ASSERT_EQ(starte(ensemble(pfad("ganz.csv"), "2")), 0) << meldung;
    const std::string ganz = lies(ordner / "ganz.csv");
    const auto weiter = mit(ensemble(pfad("b.csv"), "2"), {"--resume"});
    EXPECT_EQ(starte(weiter), 0) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), ganz);
    // A row cut off by a crash, its line end missing, is run again.
    const std::size_t schnitt = ganz.find("\n5,") + 5;
    schreibe(ordner / "b.csv", ganz.substr(0, schnitt));
    EXPECT_EQ(starte(weiter), 0) << meldung;
    EXPECT_NE(meldung.find(pfad("b.csv") + ":6: the last line is cut off; its run is made again"),
              std::string::npos)
        << meldung;
    EXPECT_NE(meldung.find("holds 4 of 7 runs; the row of seed 4 is made again"), std::string::npos)
        << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), ganz);
}

// A file --resume cannot complete, or options it cannot go with: exit 2,
// the file as it was, nothing beside it.
struct Schlecht {
    const char* name;
    std::vector<std::string> args; // after the ensemble's
    std::string inhalt;            // b.csv before; "ganz:N" for the whole summary's first N rows
    std::string meldung;
};

class ResumeRefuses : public Lauf, public ::testing::WithParamInterface<Schlecht> {};

TEST_P(ResumeRefuses, NamingWhatIsWrong) {
    const Schlecht& f = GetParam();
    ASSERT_EQ(starte(ensemble(pfad("ganz.csv"), "2")), 0) << meldung;
    const auto ganz = zeilen(lies(ordner / "ganz.csv"));
    std::string inhalt = f.inhalt;
    if (inhalt.rfind("ganz:", 0) == 0) {
        inhalt.clear();
        for (int i = 0; i <= std::stoi(f.inhalt.substr(5)); ++i) inhalt += ganz[i] + "\n";
    }
    schreibe(ordner / "b.csv", inhalt);
    std::vector<std::string> args;
    for (const std::string& a : f.args)
        args.push_back(a.rfind("DATEI/", 0) == 0 ? pfad(a.substr(6).c_str()) : a);
    EXPECT_EQ(starte(args), 2) << meldung;
    EXPECT_NE(meldung.find(f.meldung), std::string::npos) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), inhalt);
    EXPECT_EQ(dateien(), (std::vector<std::string>{"b.csv", "ganz.csv", "ganz.csv-metadata.json"}));
}

const std::string KOPF = Bilanz::csvKopf();
const std::vector<std::string> GUT = {"--seed",        "1",  "--runs",  "7",
                                      "--generations", "60", "--resume"};
std::vector<std::string> gut(std::initializer_list<const char*> dazu) {
    std::vector<std::string> a = GUT;
    a.insert(a.end(), dazu.begin(), dazu.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ResumeRefuses,
    ::testing::Values(
        Schlecht{"OhneSummary", gut({}), "ganz:2", "option --resume needs --summary FILE"},
        Schlecht{"AufStandardAus", gut({"--summary", "-"}), "ganz:2",
                 "option --resume needs --summary FILE"},
        Schlecht{"EinLauf",
                 {"--seed", "1", "--resume", "--summary", "DATEI/b.csv"},
                 "ganz:2",
                 "option --resume completes an ensemble and cannot be used with --runs 1"},
        Schlecht{"OhneSeed",
                 {"--runs", "7", "--resume", "--summary", "DATEI/b.csv"},
                 "ganz:2",
                 "option --resume needs --seed"},
        Schlecht{"MitStats", gut({"--summary", "DATEI/b.csv", "--stats", "DATEI/s.csv"}), "ganz:2",
                 "option --stats cannot be used with --resume: --resume completes a "
                 "summary only"},
        Schlecht{"MitPlot", gut({"--summary", "DATEI/b.csv", "--plot", "DATEI/p.png"}), "ganz:2",
                 "option --plot cannot be used with --resume: --resume completes a summary only"},
        Schlecht{"MitDump", gut({"--summary", "DATEI/b.csv", "--dump", "DATEI/d"}), "ganz:2",
                 "--resume completes a summary only"},
        Schlecht{"MitTrace", gut({"--summary", "DATEI/b.csv", "--trace-draws", "DATEI/t"}),
                 "ganz:2", "--resume completes a summary only"},
        Schlecht{"MitAnimation", gut({"--summary", "DATEI/b.csv", "--animation", "DATEI/a.gif"}),
                 "ganz:2", "--resume completes a summary only"},
        Schlecht{"AufEinGeraet", gut({"--summary", "/dev/null"}), "ganz:2",
                 "option --resume completes a regular file, which /dev/null is not"},
        Schlecht{"EinDiagramm", gut({"--summary", "DATEI/b.csv"}),
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                 "b.csv:1: not the header of a summary"},
        Schlecht{"EineZaehlung", gut({"--summary", "DATEI/b.csv"}),
                 "generation,empty,young_female,young_male,adult_female,adult_male,culture_1,"
                 "culture_2,culture_3,culture_4,culture_5,culture_6,culture_7,culture_8,culture_9\n"
                 "0,600,200,200,200,200,80,80,80,80,80,80,80,80,80\n",
                 "b.csv:1: not the header of a summary"},
        Schlecht{"EineAndereSchar", gut({"--summary", "DATEI/b.csv"}),
                 KOPF + "8,60,100,3,,,,,,,,,,,,\n9,60,100,3,,,,,,,,,,,,\n",
                 "b.csv:2: seed 8 is not one of this ensemble's seeds 1 to 7"},
        Schlecht{"EineSaatZweimal", gut({"--summary", "DATEI/b.csv"}),
                 KOPF + "1,60,100,3,,,,,,,,,,,,\n1,60,100,3,,,,,,,,,,,,\n",
                 "b.csv:3: seed 1 appears twice"},
        Schlecht{"EineKurzeZeile", gut({"--summary", "DATEI/b.csv"}),
                 KOPF + "1,60,100,3,,,\n2,60,100,3,,,,,,,,,,,,\n",
                 "b.csv:2: 7 fields where the header has 16"},
        Schlecht{"AndereGenerationen",
                 {"--seed", "1", "--runs", "7", "--generations", "50", "--resume", "--summary",
                  "DATEI/b.csv"},
                 "ganz:2",
                 "b.csv was made with other options: the row of seed 2 differs"},
        Schlecht{"AndereBedingung", gut({"--summary", "DATEI/b.csv", "--until", "cultures<=8"}),
                 "ganz:5", "b.csv was made with other options: the row of seed 5 differs"}),
    [](const ::testing::TestParamInfo<Schlecht>& info) { return info.param.name; });

} // namespace

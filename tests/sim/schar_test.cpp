// Summaries and ensembles: the summary agrees with the counts, an ensemble is
// its single runs in seed order, whatever the number of workers and with a
// stop condition too, what goes to standard output, and a failing worker
// fails it.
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
#include "zaehlen/bilanz.h"

namespace {

using namespace dezezorizari;
using namespace simtest;

TEST_F(Lauf, TheSummaryAgreesWithTheCountsOfEveryGeneration) {
    ASSERT_EQ(starte({"--seed", "5", "--generations", "1500", "--summary", pfad("b.csv"), "--stats",
                      pfad("s.csv")}),
              0)
        << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), BILANZ_KOPF + bilanzAus("5", lies(ordner / "s.csv")));
}

// An ensemble that writes neither counts nor a chart follows only which
// cultures live; its summary, the living at the end among it, is still the
// one the counts of every generation give, on one worker and on two.
TEST_F(Lauf, TheSummaryWithoutCountsOrAChartAgreesWithTheCounts) {
    std::string erwartet = BILANZ_KOPF;
    for (int saat = 30; saat < 34; ++saat) {
        ASSERT_EQ(starte({"--seed", std::to_string(saat), "--generations", "300"}), 0) << meldung;
        erwartet += bilanzAus(std::to_string(saat), ausgabe);
    }
    for (const char* jobs : {"1", "2"}) {
        ASSERT_EQ(starte({"--seed", "30", "--runs", "4", "--jobs", jobs, "--generations", "300"}),
                  0)
            << meldung;
        EXPECT_EQ(ausgabe, erwartet) << jobs << " jobs";
    }
}

// The progress of an ensemble counts every generation of every run, the last
// ones that make no whole report too, and for a run that its stop condition
// ends, the generations it reached.
TEST(Schar, ARunReportsEveryGenerationItComputedToTheProgress) {
    struct Zaehler final : Bote {
        std::uint64_t gemeldet = 0, enden = 0;
        void zeilen(std::uint64_t, std::string_view) override {}
        void generationen(std::uint64_t dazu) override { gemeldet += dazu; }
        void ende(std::uint64_t, std::string_view, const Spur*) override { ++enden; }
    };
    for (const std::uint64_t laenge : {0u, 1u, 255u, 256u, 257u, 1000u}) {
        ScharAuftrag auftrag;
        auftrag.generationen = laenge;
        auftrag.ersteSaat = 3;
        auftrag.laeufe = 1;
        Zaehler zaehler;
        ASSERT_TRUE(einLauf(auftrag, 0, nullptr, zaehler));
        EXPECT_EQ(zaehler.gemeldet, laenge);
        EXPECT_EQ(zaehler.enden, 1u);
    }
    ScharAuftrag bisZuEiner;
    bisZuEiner.generationen = 100000;
    bisZuEiner.ersteSaat = 3;
    bisZuEiner.bisKulturen = 1;
    Zaehler zaehler;
    ASSERT_TRUE(einLauf(bisZuEiner, 0, nullptr, zaehler));
    EXPECT_GT(zaehler.gemeldet, 0u);
    EXPECT_LT(zaehler.gemeldet, 100000u);
    ScharAuftrag bisDorthin = bisZuEiner;
    bisDorthin.bisKulturen.reset();
    bisDorthin.generationen = zaehler.gemeldet;
    Zaehler ohneBedingung;
    ASSERT_TRUE(einLauf(bisDorthin, 0, nullptr, ohneBedingung));
    EXPECT_EQ(ohneBedingung.gemeldet, zaehler.gemeldet);
}

// Run k of an ensemble is the single run with seed S+k: its counts behind the
// seed, and its summary row.
TEST_F(Lauf, AnEnsembleIsItsSingleRunsInSeedOrder) {
    ASSERT_EQ(starte({"--seed", "20", "--runs", "4", "--jobs", "2", "--generations", "400",
                      "--summary", pfad("b.csv"), "--stats", pfad("s.csv")}),
              0)
        << meldung;
    EXPECT_EQ(meldung, "dazodizi-sim: seeds 20 to 23\n");
    std::string statistik = "seed," + std::string(Zaehlung::csvKopf()), bilanz = BILANZ_KOPF;
    for (int saat = 20; saat < 24; ++saat) {
        ASSERT_EQ(starte({"--seed", std::to_string(saat), "--generations", "400", "--stats",
                          pfad("allein.csv")}),
                  0);
        const std::string allein = lies(ordner / "allein.csv");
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
    ASSERT_EQ(starte({"--seed", "3", "--generations", "0", "--dump", pfad("w.txt"), "--stats",
                      pfad("x.csv")}),
              0);
    for (const std::vector<std::string>& anfang :
         {std::vector<std::string>{}, std::vector<std::string>{"--load", pfad("w.txt")}}) {
        std::string erste;
        for (const char* jobs : {"1", "2", "3", "5"}) {
            std::vector<std::string> args{"--seed",        "7",           "--runs",  "5",
                                          "--generations", "150",         "--jobs",  jobs,
                                          "--summary",     pfad("b.csv"), "--stats", pfad("s.csv"),
                                          "--plot",        pfad("p.png"), "--quiet"};
            args.insert(args.end(), anfang.begin(), anfang.end());
            ASSERT_EQ(starte(args), 0) << meldung;
            const std::string alle =
                lies(ordner / "s.csv") + lies(ordner / "b.csv") + lies(ordner / "p.png");
            if (erste.empty())
                erste = alle;
            else
                EXPECT_EQ(alle, erste) << "--jobs " << jobs;
        }
        QImage bild;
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
        const Ziel ziel = std::get<Ziel>(Ziel::von(pfad("b.csv")));
        auto bilanz = std::get<std::unique_ptr<Ausgabe>>(
            Ausgabe::oeffnen(ziel, stdout, "the summary", Ausgabe::Inhalt::ZeilenMitKopf));
        sim::ScharAuftrag auftrag;
        auftrag.generationen = 50;
        auftrag.ersteSaat = 10;
        auftrag.laeufe = 5;
        auftrag.jobs = 2;
        auftrag.vorLauf = vorLauf;
        sim::Sammler sammler(nullptr, *bilanz, nullptr);
        std::FILE* leer = std::tmpfile();
        std::optional<sim::Fehler> fehler;
        {
            sim::Fortschritt fortschritt(leer, false, 5, 50, std::chrono::milliseconds(1000));
            fehler = sim::scharLaufen(auftrag, sammler, fortschritt);
        }
        std::fclose(leer);
        ASSERT_TRUE(fehler);
        EXPECT_EQ(fehler->status, sim::FEHLSCHLAG);
        EXPECT_EQ(fehler->text, text);
        bilanz.reset();
        EXPECT_EQ(dateien(), std::vector<std::string>{});
    }
}

// A world empty from the start, and one whose last two cultures die in the
// same generation: no generation ever has exactly one culture.
TEST_F(Lauf, TheSummaryWhenNoCultureIsEverAlone) {
    const std::pair<std::string, std::string> faelle[] = {
        {mitZellen({}), "1,3,0,0,0,0,0,0,0,0,0,0,0,,,0\n"},
        {mitZellen({{10, 5, "2:1:1:2:3"}, {60, 15, "2:1:2:5:3"}}),
         "1,3,0,0,0,1,0,0,1,0,0,0,0,,,1\n"}};
    for (const auto& [welt, zeile] : faelle) {
        schreibe(ordner / "w.txt", welt);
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
    EXPECT_EQ(bilanz.substr(bilanz.find('\n') + 1), "1,3,0,0,0,0,0,1,0,0,0,0,0,4,0,1\n");
}

// With a stop condition each run ends where its single run would, and the
// summary, the counts and the chart are the same whatever the number of
// workers.
TEST_F(Lauf, AnEnsembleWithAStopConditionIsItsStoppedSingleRuns) {
    const std::vector<std::string> bis{"--generations", "3000", "--until", "cultures<=6",
                                       "--quiet"};
    std::string statistik = "seed," + std::string(Zaehlung::csvKopf()), bilanz = BILANZ_KOPF;
    for (int saat = 8; saat < 12; ++saat) {
        auto args = bis;
        args.insert(args.end(), {"--seed", std::to_string(saat), "--stats", pfad("allein.csv"),
                                 "--summary", pfad("allein.sum")});
        ASSERT_EQ(starte(args), 0) << meldung;
        const std::string allein = lies(ordner / "allein.csv");
        for (const std::string& zeile : zeilen(allein.substr(allein.find('\n') + 1)))
            statistik += std::to_string(saat) + "," + zeile + "\n";
        const std::string zeile = lies(ordner / "allein.sum");
        bilanz += zeile.substr(zeile.find('\n') + 1);
    }
    std::string chart;
    for (const char* jobs : {"1", "2", "3"}) {
        auto args = bis;
        args.insert(args.end(), {"--seed", "8", "--runs", "4", "--jobs", jobs, "--stats",
                                 pfad("s.csv"), "--plot", pfad("p.png")});
        ASSERT_EQ(starte(args), 0) << meldung;
        EXPECT_EQ(ausgabe, bilanz) << "--jobs " << jobs;
        EXPECT_TRUE(lies(ordner / "s.csv") == statistik) << "--jobs " << jobs;
        if (chart.empty()) chart = lies(ordner / "p.png");
        EXPECT_TRUE(lies(ordner / "p.png") == chart) << "--jobs " << jobs;
    }
}

// An ensemble's own result is its summary: on standard output unless
// --summary names a file; its counts only with --stats.
struct Ausgang {
    const char* name;
    std::vector<std::string> args;
    const char* aus;                  // what standard output holds: "summary", "counts" or ""
    std::vector<std::string> dateien; // and the files there are
};

class ScharAusgang : public Lauf, public ::testing::WithParamInterface<Ausgang> {};

TEST_P(ScharAusgang, StandardOutputHoldsTheSummaryUnlessAnotherFileDoes) {
    std::vector<std::string> args{"--seed", "4", "--runs", "3", "--generations", "20", "--quiet"};
    for (std::string a : GetParam().args) {
        if (a[0] == '@') a = pfad(a.c_str() + 1);
        args.push_back(a);
    }
    ASSERT_EQ(starte(args), 0) << meldung;
    const std::string aus = GetParam().aus;
    if (aus.empty()) {
        EXPECT_EQ(ausgabe, "");
    } else {
        EXPECT_EQ(ausgabe.substr(0, ausgabe.find('\n') + 1),
                  aus == "summary" ? std::string(BILANZ_KOPF)
                                   : "seed," + std::string(Zaehlung::csvKopf()));
        EXPECT_EQ(zeilen(ausgabe).size(), aus == "summary" ? 4u : 1u + 3 * 21);
    }
    EXPECT_EQ(dateien(), GetParam().dateien);
}

INSTANTIATE_TEST_SUITE_P(
    Schar, ScharAusgang,
    ::testing::Values(
        Ausgang{"NoOutputOption", {}, "summary", {}},
        Ausgang{"SummaryToAFile", {"--summary", "@b.csv"}, "", {"b.csv", "b.csv-metadata.json"}},
        Ausgang{
            "CountsToAFile", {"--stats", "@s.csv"}, "summary", {"s.csv", "s.csv-metadata.json"}},
        Ausgang{"CountsToStandardOutput",
                {"--stats", "-", "--summary", "@b.csv"},
                "counts",
                {"b.csv", "b.csv-metadata.json"}},
        Ausgang{"ChartOnly", {"--plot", "@p.png"}, "summary", {"p.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

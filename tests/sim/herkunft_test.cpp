// The record of provenance beside the runner's tables: what it holds, and
// how --resume and --join use it to refuse another command's table.
#include <gtest/gtest.h>

#include <variant>

#include "herkunft/herkunft.h"
#include "herkunft/sha256.h"
#include "tests/sim/prueflauf.h"
#include "zaehlen/bilanz.h"
#include "zaehlen/zaehlung.h"

namespace {

using namespace simtest;

// Adjacent string literals join at compile time, so the world file's path is fixed by the build.
const std::string WELT = DAZODIZI_WELTEN "/kleine_welt.txt";

class Herkunft : public Lauf {
protected:
    // The record beside `tabelle` in the scratch directory.
    herkunft::Herkunft beschreibung(const std::string& tabelle) {
        // The record file name is the table's name with "-metadata.json" appended. On an
        // unreadable record the test fails without stopping and gets an empty Herkunft, so the
        // caller's later checks still run and report the fields as wrong.
        const auto h = herkunft::lesen(lies(ordner / (tabelle + "-metadata.json")));
        if (const auto* f = std::get_if<aufruf::Fehler>(&h)) {
            ADD_FAILURE() << tabelle << ": " << f->text;
            return {};
        }
        return std::get<herkunft::Herkunft>(h);
    }
    // An ensemble of seeds 1 to 6 with its summary in `tabelle`, then cut
    // to its first `zeilen` rows as an interruption leaves it.
    void gemacht(const std::string& tabelle, std::vector<std::string> args, std::size_t zeilen) {
        // The seeds, runs and jobs are fixed here, so each caller passes only the options under
        // test. fortsetzen must use the same values, or the resume would be refused for them.
        args.insert(args.end(), {"--seed", "1", "--runs", "6", "--jobs", "2", "--quiet",
                                 "--summary", pfad(tabelle.c_str())});
        ASSERT_EQ(starte(args), 0) << meldung;
        // The name is qualified because the parameter `zeilen` hides the helper. alle[0] is the
        // header, so the loop up to `zeilen` keeps the header and that many rows: 2 keeps the
        // header and seeds 1 and 2. The record is left as the full command wrote it.
        const auto alle = simtest::zeilen(lies(ordner / tabelle));
        std::string teil;
        for (std::size_t i = 0; i <= zeilen; ++i) teil += alle[i] + "\n";
        schreibe(ordner / tabelle, teil);
    }
    // The seed and runs here match gemacht, so a refusal comes only from the caller's options.
    // Jobs differ only when the caller passes them. The helper returns the runner's exit status.
    int fortsetzen(const std::string& tabelle, std::vector<std::string> args,
                   const char* jobs = "2") {
        args.insert(args.end(), {"--seed", "1", "--runs", "6", "--jobs", jobs, "--quiet",
                                 "--summary", pfad(tabelle.c_str()), "--resume"});
        return starte(args);
    }
    // Joins the column titles with commas and ends with a newline, so the result can be compared
    // to a table's first line, newline included.
    std::string kopfVon(const herkunft::Herkunft& h) {
        std::string k;
        for (const auto& s : h.spalten) k += (k.empty() ? "" : ",") + s.titel;
        return k + "\n";
    }
};

TEST_F(Herkunft, EveryTableInAFileHasItsRecordBesideIt) {
    ASSERT_EQ(
        starte({"--seed", "5", "--runs", "3", "--generations", "40", "--until", "single-culture",
                "--load", WELT, "--summary", pfad("b.csv"), "--stats", pfad("s.csv"), "--quiet"}),
        0)
        << meldung;
    // The url holds the bare file name, not the path the table was written to.
    for (const char* tabelle : {"b.csv", "s.csv"}) {
        const herkunft::Herkunft h = beschreibung(tabelle);
        EXPECT_EQ(h.url, tabelle);
        EXPECT_EQ(h.programm, "dazodizi-sim");
        EXPECT_EQ(h.version, DAZODIZI_VERSION);
        EXPECT_EQ(h.ersteSaat, 5u);
        EXPECT_EQ(h.laeufe, 3u);
        EXPECT_EQ(h.generationen, 40u);
        // The condition single-culture is kept as a culture limit of 1, which the refusals below
        // word as "--until cultures<=1".
        EXPECT_EQ(h.bisKulturen, 1u);
        // The load entry holds the path as given and the SHA-256 of the file's bytes.
        EXPECT_EQ(h.laden, (herkunft::Geladen{WELT, herkunft::sha256(lies(WELT))}));
        // The creation time depends on the clock, so only its length is compared.
        EXPECT_EQ(h.erstellt.size(), std::string("2026-12-17T18:05:00Z").size()) << h.erstellt;
        const std::string csv = lies(ordner / tabelle);
        EXPECT_EQ(kopfVon(h), csv.substr(0, csv.find('\n') + 1));
    }
    // The table's bytes are those the command gives on standard output.
    const std::string bilanz = lies(ordner / "b.csv");
    // The same command without --summary prints its summary, and those bytes must match the file.
    ASSERT_EQ(starte({"--seed", "5", "--runs", "3", "--generations", "40", "--until",
                      "single-culture", "--load", WELT, "--quiet"}),
              0);
    EXPECT_EQ(ausgabe, bilanz);
    // One run's counts, without the seed in front.
    ASSERT_EQ(starte({"--seed", "5", "--generations", "4", "--stats", pfad("e.csv")}), 0);
    const herkunft::Herkunft e = beschreibung("e.csv");
    EXPECT_EQ(kopfVon(e), Zaehlung::csvKopf());
    EXPECT_EQ(e.laeufe, 1u);
    EXPECT_FALSE(e.bisKulturen);
    EXPECT_FALSE(e.laden);
}

// Standard output and a device file get no record. The empty scratch directory shows that nothing
// was written beside them.
TEST_F(Herkunft, AStreamOrADeviceHasNone) {
    for (const char* ziel : {"-", "/dev/null"})
        ASSERT_EQ(starte({"--seed", "5", "--runs", "2", "--generations", "4", "--summary", ziel,
                          "--stats", "/dev/null"}),
                  0)
            << meldung;
    EXPECT_EQ(dateien(), std::vector<std::string>{});
}

// The summary may not take the path where the --stats record belongs. The command exits 2 before
// writing anything.
TEST_F(Herkunft, NoOtherOptionMayNameARecord) {
    EXPECT_EQ(starte({"--seed", "5", "--generations", "4", "--stats", pfad("s.csv"), "--summary",
                      pfad("s.csv-metadata.json")}),
              2);
    EXPECT_NE(meldung.find("option --summary names " + pfad("s.csv-metadata.json") +
                           ", where the metadata of --stats goes"),
              std::string::npos)
        << meldung;
    EXPECT_EQ(dateien(), std::vector<std::string>{});
}

// A table another command made, with the options it was made with and
// those of the command that would complete it: the first option that
// changes results in which they differ is named with both values.
struct Mischung {
    // The options the table was made with, the options of the command that tries to complete it,
    // and the message fragment expected.
    const char* name;
    std::vector<std::string> gemacht, fortgesetzt;
    const char* meldung;
};

class ResumeRefusesAnotherCommandsTable : public Herkunft,
                                          public ::testing::WithParamInterface<Mischung> {};

TEST_P(ResumeRefusesAnotherCommandsTable, NamingTheOptionAndBothValues) {
    // WELT and ANDERE are placeholders, swapped in here because paths are known only at run time.
    // ANDERE holds the same world behind an added comment line, so its bytes and hash differ.
    std::vector<std::string> gemacht_ = GetParam().gemacht, fortgesetzt = GetParam().fortgesetzt;
    for (auto* args : {&gemacht_, &fortgesetzt})
        for (std::string& a : *args)
            if (a == "WELT")
                a = WELT;
            else if (a == "ANDERE")
                a = pfad("andere.txt");
    schreibe(ordner / "andere.txt", "# the same world, another file\n" + lies(WELT));
    gemacht("b.csv", gemacht_, 2);
    const std::string csv = lies(ordner / "b.csv");
    const std::string neben = lies(ordner / "b.csv-metadata.json");
    // The refusal exits 2 and leaves the cut table, its record and the directory exactly as they
    // were.
    EXPECT_EQ(fortsetzen("b.csv", fortgesetzt), 2) << meldung;
    EXPECT_NE(meldung.find(pfad("b.csv") + " was made "), std::string::npos) << meldung;
    EXPECT_NE(meldung.find(GetParam().meldung), std::string::npos) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), csv);
    EXPECT_EQ(lies(ordner / "b.csv-metadata.json"), neben);
    EXPECT_EQ(dateien(), (std::vector<std::string>{"andere.txt", "b.csv", "b.csv-metadata.json"}));
}

// Each expected message is a fragment searched for in the output. The world case stops at
// "(SHA-256 " because the hash follows it.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ResumeRefusesAnotherCommandsTable,
    ::testing::Values(
        // Each run stops before generation 300, so the last row is the same either way.
        Mischung{"MoreGenerations",
                 {"--generations", "300", "--until", "cultures<=7"},
                 {"--generations", "1000", "--until", "cultures<=7"},
                 "with --generations 300; this command has --generations 1000"},
        Mischung{"AStopConditionAdded",
                 {"--generations", "300"},
                 {"--generations", "300", "--until", "cultures<=6"},
                 "without --until; this command has --until cultures<=6"},
        Mischung{"TheStopConditionLeftOut",
                 {"--generations", "300", "--until", "single-culture"},
                 {"--generations", "300"},
                 "with --until cultures<=1; this command has no --until"},
        Mischung{"AnotherWorldFile",
                 {"--generations", "30", "--load", "WELT"},
                 {"--generations", "30", "--load", "ANDERE"},
                 "with --load " DAZODIZI_WELTEN "/kleine_welt.txt (SHA-256 "},
        Mischung{"NoWorldFile",
                 {"--generations", "30", "--load", "WELT"},
                 {"--generations", "30"},
                 "); this command has no --load"},
        // The rows would name the parameters only as a point not in this
        // command: the record names the option and both values.
        Mischung{"AnotherParameter",
                 {"--generations", "30", "--param", "max-age=7"},
                 {"--generations", "30", "--param", "max-age=8"},
                 "with --param max-age=7; this command has --param max-age=8"},
        Mischung{"AParameterAdded",
                 {"--generations", "30", "--param", "max-age=7"},
                 {"--generations", "30", "--param", "max-age=7", "--param", "cultures=4"},
                 "with --param max-age=7; this command has --param max-age=7 cultures=4"},
        Mischung{"AnotherSweep",
                 {"--generations", "30", "--sweep", "cultures=2,5"},
                 {"--generations", "30", "--sweep", "cultures=2,6"},
                 "with --sweep cultures=2,5; this command has --sweep cultures=2,6"},
        Mischung{"TheSweepLeftOut",
                 {"--generations", "30", "--sweep", "cultures=2,5"},
                 {"--generations", "30"},
                 "with --sweep cultures=2,5; this command has no --sweep"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the jobs (1 here against 2 in gemacht), the file name and the recorded version differ, so
// the resume goes on with a note naming both versions.
TEST_F(Herkunft, ResumeGoesOnWhereOnlyJobsTheNameOrTheVersionDiffer) {
    const std::vector<std::string> args = {"--generations", "60", "--load", WELT};
    ASSERT_EQ(starte({"--seed", "1", "--runs", "6", "--generations", "60", "--load", WELT,
                      "--summary", pfad("ganz.csv")}),
              0);
    gemacht("b.csv", args, 3);
    // Renamed with its record, and the record from another version.
    fs::rename(ordner / "b.csv", ordner / "c.csv");
    std::string neben = lies(ordner / "b.csv-metadata.json");
    const std::string version = "\"version\": \"" DAZODIZI_VERSION "\"";
    // This looks for the exact text the record holds for the current version. If the spacing
    // differs, find gives npos and the replace fails.
    neben.replace(neben.find(version), version.size(), "\"version\": \"0.0.1\"");
    schreibe(ordner / "c.csv-metadata.json", neben);
    fs::remove(ordner / "b.csv-metadata.json");
    EXPECT_EQ(fortsetzen("c.csv", args, "1"), 0) << meldung;
    EXPECT_NE(meldung.find(pfad("c.csv") + " was made by dazodizi-sim 0.0.1, this command by "
                                           "dazodizi-sim " DAZODIZI_VERSION),
              std::string::npos)
        << meldung;
    // The completed table equals the one made in one go, and its record is rewritten with the new
    // name and the current version.
    EXPECT_EQ(lies(ordner / "c.csv"), lies(ordner / "ganz.csv"));
    const herkunft::Herkunft h = beschreibung("c.csv");
    EXPECT_EQ(h.url, "c.csv");
    EXPECT_EQ(h.version, DAZODIZI_VERSION);
    EXPECT_EQ(dateien(), (std::vector<std::string>{"c.csv", "c.csv-metadata.json", "ganz.csv",
                                                   "ganz.csv-metadata.json"}));
}

// With no record, only the last kept row is checked against the options. The table is still
// completed, and a fresh record is written with 60 generations.
TEST_F(Herkunft, ATableWithoutItsRecordIsResumedAsTodayWithANote) {
    ASSERT_EQ(starte({"--seed", "1", "--runs", "6", "--generations", "60", "--summary",
                      pfad("ganz.csv")}),
              0);
    gemacht("b.csv", {"--generations", "60"}, 2);
    fs::remove(ordner / "b.csv-metadata.json");
    EXPECT_EQ(fortsetzen("b.csv", {"--generations", "60"}), 0) << meldung;
    EXPECT_NE(meldung.find(pfad("b.csv") + " has no metadata beside it (" + pfad("b.csv") +
                           "-metadata.json); the options it was made with are not checked but "
                           "by its last row"),
              std::string::npos)
        << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), lies(ordner / "ganz.csv"));
    EXPECT_EQ(beschreibung("b.csv").generationen, 60u);
}

// A record that is not JSON or not ours: refused by --resume and --join
// alike, naming the record's file, and nothing changes.
struct Unlesbar {
    // An empty content means a directory takes the record's place. The field `fortsetzen` holds
    // another expected message for --resume, because --resume opens its outputs before reading the
    // record.
    const char* name;
    std::string inhalt; // "" for a directory where the record belongs
    const char* meldung;
    // --resume, which opens its outputs first, where it says something else
    const char* fortsetzen = nullptr;
};

class ABadRecord : public Herkunft, public ::testing::WithParamInterface<Unlesbar> {};

TEST_P(ABadRecord, IsRefusedAndNothingChanges) {
    // All 6 rows are kept, so the table is complete and only the record can cause the refusal.
    gemacht("b.csv", {"--generations", "30"}, 6);
    const std::string csv = lies(ordner / "b.csv");
    if (GetParam().inhalt.empty()) {
        fs::remove(ordner / "b.csv-metadata.json");
        fs::create_directory(ordner / "b.csv-metadata.json");
    } else {
        schreibe(ordner / "b.csv-metadata.json", GetParam().inhalt);
    }
    const auto vorher = dateien();
    // The default message is the record's path followed by the fragment. --join always expects
    // this message, while --resume may expect its own.
    const std::string erwartet = pfad("b.csv") + "-metadata.json: " + GetParam().meldung;
    EXPECT_EQ(fortsetzen("b.csv", {"--generations", "30"}), 2);
    EXPECT_NE(meldung.find(GetParam().fortsetzen != nullptr ? GetParam().fortsetzen : erwartet),
              std::string::npos)
        << meldung;
    // --join reads the same record and refuses with the same message. The unchanged file list
    // shows that j.csv was never made.
    EXPECT_EQ(starte({"--join", pfad("b.csv"), "--summary", pfad("j.csv")}), 2);
    EXPECT_NE(meldung.find(erwartet), std::string::npos) << meldung;
    EXPECT_EQ(lies(ordner / "b.csv"), csv);
    // The content is compared only for a file; a directory has no content to compare.
    if (!GetParam().inhalt.empty()) {
        EXPECT_EQ(lies(ordner / "b.csv-metadata.json"), GetParam().inhalt);
    }
    EXPECT_EQ(dateien(), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ABadRecord,
    ::testing::Values(
        Unlesbar{"CutOff", "{\n  \"@context\": \"http://www.w3.org/ns/csvw\",\n  \"url\": \"b.",
                 "not JSON: line 3, column 10: a string without its closing quote"},
        Unlesbar{"ATable", Bilanz::csvKopf(), "not JSON: line 1, column 1: not a JSON value"},
        Unlesbar{"AnotherProgramsRecord",
                 R"({"@context": "http://www.w3.org/ns/csvw", "url": "b.csv"})",
                 "not the metadata of a table of ours: the file has no \"dazodizi:run\""},
        Unlesbar{"NotCsvw", "{\"url\": \"b.csv\"}",
                 "not the metadata of a table of ours: its \"@context\" is not"},
        Unlesbar{"ADirectory", "", "a directory, where the metadata of ",
                 "-metadata.json: it is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Batches of one study join, and their record goes with the joined table;
// a batch made with other options is refused, naming both files.
TEST_F(Herkunft, JoinRefusesMixedSummariesAndWritesTheJoinedRecord) {
    // Each batch is 3 runs from the given seed, written quietly to its own summary.
    const auto stapel = [&](const char* saat, std::vector<std::string> args, const char* datei) {
        args.insert(args.end(),
                    {"--seed", saat, "--runs", "3", "--quiet", "--summary", pfad(datei)});
        ASSERT_EQ(starte(args), 0) << meldung;
    };
    stapel("1", {"--generations", "60"}, "a.csv");
    // Batch b differs from a and c only in its jobs, which does not stop the join.
    stapel("4", {"--generations", "60", "--jobs", "1"}, "b.csv");
    stapel("7", {"--generations", "60"}, "c.csv");
    stapel("4", {"--generations", "50"}, "kurz.csv");
    stapel("4", {"--generations", "60", "--until", "cultures<=8"}, "bis.csv");
    stapel("4", {"--generations", "60", "--load", WELT}, "welt.csv");
    // With c's record removed, the join goes on with a note about c.
    fs::remove(ordner / "c.csv-metadata.json");

    // Even though the batches are given out of seed order, the joined record names first seed 1
    // and all 9 runs.
    EXPECT_EQ(
        starte({"--join", pfad("a.csv"), pfad("c.csv"), pfad("b.csv"), "--summary", pfad("j.csv")}),
        0)
        << meldung;
    EXPECT_NE(meldung.find(pfad("c.csv") + " has no metadata beside it"), std::string::npos)
        << meldung;
    const herkunft::Herkunft j = beschreibung("j.csv");
    EXPECT_EQ(j.url, "j.csv");
    EXPECT_EQ(j.ersteSaat, 1u);
    EXPECT_EQ(j.laeufe, 9u);
    EXPECT_EQ(j.generationen, 60u);
    EXPECT_EQ(kopfVon(j), Bilanz::csvKopf());

    // Each of these batches is joined to a. Only the welt case stops at the path, since its hash
    // follows.
    const struct {
        const char* datei;
        std::string meldung;
    } gemischt[] = {
        {"kurz.csv", "was made with --generations 50; " + pfad("a.csv") + " has --generations 60"},
        {"bis.csv", "was made with --until cultures<=8; " + pfad("a.csv") + " has no --until"},
        {"welt.csv", "was made with --load " + WELT},
    };
    for (const auto& g : gemischt) {
        EXPECT_EQ(starte({"--join", pfad("a.csv"), pfad(g.datei), "--summary", pfad("k.csv")}), 2)
            << g.datei;
        EXPECT_NE(meldung.find("cannot join " + pfad(g.datei) + " to " + pfad("a.csv") + ": " +
                               pfad(g.datei) + " " + g.meldung),
                  std::string::npos)
            << meldung;
    }
    // No refused join leaves k.csv behind.
    EXPECT_FALSE(fs::exists(ordner / "k.csv"));

    // Joined from tables without records, the table keeps no record of before.
    fs::remove(ordner / "a.csv-metadata.json");
    // Batches a and c leave out seeds 4 to 6. This join exits 1, and the record from the earlier
    // join is still there.
    EXPECT_EQ(starte({"--join", pfad("a.csv"), pfad("c.csv"), "--summary", pfad("j.csv")}), 1);
    EXPECT_TRUE(fs::exists(ordner / "j.csv-metadata.json"));
    fs::remove(ordner / "b.csv-metadata.json");
    // Joined from three tables that have no records, the new table gets no record, and the earlier
    // join's record is removed. No stale record stays beside a table it does not describe.
    EXPECT_EQ(
        starte({"--join", pfad("a.csv"), pfad("b.csv"), pfad("c.csv"), "--summary", pfad("j.csv")}),
        0)
        << meldung;
    EXPECT_FALSE(fs::exists(ordner / "j.csv-metadata.json"));
    // On standard output, nothing beside it.
    EXPECT_EQ(starte({"--join", pfad("kurz.csv")}), 0) << meldung;
    EXPECT_EQ(ausgabe, lies(ordner / "kurz.csv"));
}

// A sweep's batches join into the record of the whole sweep: its first seed
// and its runs at each point, as one command of them all has it; batches
// of other parameters are refused, naming both.
TEST_F(Herkunft, ASweepsJoinedRecordHasItsSeedsAndOtherParametersAreRefused) {
    const auto stapel = [&](const char* saat, const char* laeufe, std::vector<std::string> args,
                            const char* datei) {
        args.insert(args.end(), {"--generations", "20", "--seed", saat, "--runs", laeufe, "--quiet",
                                 "--summary", pfad(datei)});
        ASSERT_EQ(starte(args), 0) << meldung;
    };
    const std::vector<std::string> sweep = {"--sweep", "cultures=2,5"};
    // Batch ganz has seeds 1 to 4 at each sweep point. Batches a and b split these into seeds 1–2
    // and 3–4, so joining b then a must give ganz's bytes.
    stapel("1", "4", sweep, "ganz.csv");
    stapel("3", "2", sweep, "b.csv");
    stapel("1", "2", sweep, "a.csv");
    stapel("5", "2", {"--param", "max-age=7", "--sweep", "cultures=2,5"}, "alter7.csv");
    stapel("3", "2", {"--param", "max-age=8", "--sweep", "cultures=2,5"}, "alter8.csv");
    stapel("3", "2", {"--sweep", "cultures=2,6"}, "andere.csv");

    ASSERT_EQ(starte({"--join", pfad("b.csv"), pfad("a.csv"), "--summary", pfad("j.csv")}), 0)
        << meldung;
    EXPECT_EQ(lies(ordner / "j.csv"), lies(ordner / "ganz.csv"));
    const herkunft::Herkunft j = beschreibung("j.csv"), ganz = beschreibung("ganz.csv");
    EXPECT_EQ(j.ersteSaat, 1u);
    // For a sweep, laeufe counts the runs at each point, not the total rows.
    EXPECT_EQ(j.laeufe, 4u) << "the runs of each point";
    EXPECT_EQ(j.sweep, ganz.sweep);
    EXPECT_EQ(j.parameter, ganz.parameter);
    EXPECT_EQ(j.spalten, ganz.spalten);
    // abweichung returns no value when nothing that changes results differs between the two
    // records.
    EXPECT_FALSE(herkunft::abweichung(j, ganz).has_value());

    const struct {
        const char *erste, *zweite;
        std::string meldung;
    } gemischt[] = {
        {"a.csv", "alter7.csv",
         "was made with --param max-age=7; " + pfad("a.csv") + " has no --param"},
        {"alter7.csv", "alter8.csv",
         "was made with --param max-age=8; " + pfad("alter7.csv") + " has --param max-age=7"},
        {"a.csv", "andere.csv",
         "was made with --sweep cultures=2,6; " + pfad("a.csv") + " has --sweep cultures=2,5"},
    };
    // Each pair is joined in the order given. The message names the second file with its own
    // value, then the first file with its value.
    for (const auto& g : gemischt) {
        EXPECT_EQ(starte({"--join", pfad(g.erste), pfad(g.zweite), "--summary", pfad("k.csv")}), 2)
            << g.zweite;
        EXPECT_NE(meldung.find("cannot join " + pfad(g.zweite) + " to " + pfad(g.erste) + ": " +
                               pfad(g.zweite) + " " + g.meldung),
                  std::string::npos)
            << meldung;
    }
    // No refused join leaves k.csv behind.
    EXPECT_FALSE(fs::exists(ordner / "k.csv"));
}

} // namespace

// The request both front ends build: the same error from the runner's
// command line and from Python's values, in each one's words, and the
// seed and jobs it settles on.
#include <gtest/gtest.h>

#include <functional>

#include "auftrag/auftrag.h"
#include "sim/optionen.h"

namespace {

using aufruf::Stimme;
using aufruf::Zahl;

// One request that is wrong in the same way for both front ends: the runner's argument list, a
// setter that fills auftrag::Eingabe as Python would, and the message each front end is expected
// to print. The runner's wording names the option with "--", and Python's wording names it
// without.
struct Falsch {
    const char* name;
    std::vector<std::string> args; // the runner's
    std::function<void(auftrag::Eingabe&)> python;
    const char* laeufer; // as the runner words it
    const char* worte;   // as Python does
};

class AuftragFalsch : public ::testing::TestWithParam<Falsch> {};

// The runner's parse and the Python build must both fail. The error built from Python, worded in
// the runner's voice, must equal the runner's own text, and its argument and value must match. So
// the two errors differ only in the Stimme they are worded with.
TEST_P(AuftragFalsch, BothFrontEndsGiveTheSameErrorInTheirOwnWords) {
    const auto gelesen = sim::optionenLesen(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<aufruf::Fehler>(gelesen));
    const auto& vomLaeufer = std::get<aufruf::Fehler>(gelesen);
    EXPECT_EQ(aufruf::worte(vomLaeufer, Stimme::Laeufer), GetParam().laeufer);

    auftrag::Eingabe e;
    GetParam().python(e);
    const auto gebaut = auftrag::bauen(e);
    ASSERT_TRUE(std::holds_alternative<aufruf::Fehler>(gebaut));
    const auto& vonPython = std::get<aufruf::Fehler>(gebaut);
    EXPECT_EQ(aufruf::worte(vonPython, Stimme::Python), GetParam().worte);
    EXPECT_EQ(aufruf::worte(vonPython, Stimme::Laeufer), GetParam().laeufer);
    EXPECT_EQ(vonPython.status, aufruf::FALSCH);
    EXPECT_EQ(vomLaeufer.argument, vonPython.argument);
    EXPECT_EQ(vomLaeufer.wert, vonPython.wert);
}

INSTANTIATE_TEST_SUITE_P(
    Auftrag, AuftragFalsch,
    ::testing::Values(
        Falsch{"NoRuns",
               {"--runs", "0"},
               [](auto& e) { e.laeufe = Zahl::von(0); },
               "--runs: takes a whole number from 1 to 1000000, not '0'",
               "runs: takes a whole number from 1 to 1000000, not '0'"},
        Falsch{"NegativeSeed",
               {"--seed", "-1"},
               [](auto& e) {
                   // An empty number that keeps only its text "-1". The message quotes this text,
                   // as the runner quotes the argument it could not read.
                   e.saat = Zahl{std::nullopt, "-1"};
               },
               "--seed: takes a whole number from 0 to 18446744073709551615, not '-1'",
               "seed: takes a whole number from 0 to 18446744073709551615, not '-1'"},
        Falsch{"TooManyJobs",
               {"--jobs", "257"},
               [](auto& e) { e.jobs = Zahl::von(257); },
               "--jobs: takes a whole number from 1 to 256, not '257'",
               "jobs: takes a whole number from 1 to 256, not '257'"},
        Falsch{"UnknownCondition",
               {"--until", "alle"},
               [](auto& e) { e.bis = "alle"; },
               "--until: takes cultures<=K with K from 0 to 8, single-culture or empty, not 'alle'",
               "until: takes cultures<=K with K from 0 to 8, single-culture or empty, not 'alle'"},
        Falsch{"SeedsPastTheLargest",
               {"--seed", "18446744073709551615", "--runs", "2"},
               [](auto& e) {
                   // Each value is in range on its own, but the seeds of 2 runs starting at the
                   // largest seed would end one past it. The error therefore names both options.
                   e.saat = Zahl::von(aufruf::GROESSTE_ZAHL);
                   e.laeufe = Zahl::von(2);
               },
               "--seed 18446744073709551615 with --runs 2 goes beyond the largest seed "
               "18446744073709551615",
               "seed 18446744073709551615 with runs 2 goes beyond the largest seed "
               "18446744073709551615"},
        // The first argument in the order of the options is named, whatever
        // the order they came in.
        Falsch{"FirstOfTwo",
               {"--jobs", "0", "--runs", "0"},
               [](auto& e) {
                   // The fields are set jobs-first here, as the runner's arguments come
                   // jobs-first.
                   e.jobs = Zahl::von(0);
                   e.laeufe = Zahl::von(0);
               },
               "--runs: takes a whole number from 1 to 1000000, not '0'",
               "runs: takes a whole number from 1 to 1000000, not '0'"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no seed given, the clock value passed in is lowered so that all 10 runs fit. A clock at the
// largest value gives a first seed 9 below it, so the runs use the last 10 seeds. A clock of 5 is
// kept as it is. Once a seed is set, the clock value has no effect.
TEST(Auftrag, ASeedFromTheClockLeavesRoomForTheWholeRange) {
    auftrag::Auftrag a;
    a.laeufe = 10;
    EXPECT_EQ(a.ersteSaat(aufruf::GROESSTE_ZAHL), aufruf::GROESSTE_ZAHL - 9);
    EXPECT_EQ(a.ersteSaat(5), 5u);
    a.saat = aufruf::GROESSTE_ZAHL - 9;
    EXPECT_EQ(a.ersteSaat(0), aufruf::GROESSTE_ZAHL - 9);
}

// With no jobs given, it uses one job per processor, but never more jobs than runs: 1 run gives 1
// job. With 5 jobs set, 3 runs give 3 and 100 runs give 5.
TEST(Auftrag, JobsAreOnePerProcessorAtMostTheRuns) {
    auftrag::Auftrag a;
    EXPECT_EQ(a.jobsFuer(1'000'000), auftrag::prozessoren());
    EXPECT_EQ(a.jobsFuer(1), 1u);
    a.jobs = 5;
    EXPECT_EQ(a.jobsFuer(3), 3u);
    EXPECT_EQ(a.jobsFuer(100), 5u);
}

} // namespace

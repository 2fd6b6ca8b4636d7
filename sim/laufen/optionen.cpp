/*
 * Reads the runner's command line with CLI11. erklaeren binds each option to a field of Optionen,
 * keeping --until as text, and hangs a check on each option that rejects bad text before
 * conversion. optionenLesen parses with these declarations, turns --until into bisKulturen,
 * refuses other options beside --join and lets pruefen judge the combinations. hilfeText renders
 * the help from a fresh set of the same declarations, and prozessoren counts the processors the
 * process may use.
 */
#include "sim/laufen/optionen.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sched.h>

#include "aufruf/zahl.h"

namespace sim {

namespace {

using aufruf::GROESSTE_ZAHL;

// Digits only: CLI11's own conversion would take "-1" as the largest number,
// saturate what is too large and read hexadecimal.
CLI::Validator ganzeZahl(std::uint64_t von, std::uint64_t bis) {
    // CLI11 takes an empty string from a check as success and any other string as the error text;
    // the empty description keeps the check out of the help.
    return CLI::Validator(
        [von, bis](std::string& text) -> std::string {
            return aufruf::ganzeZahl(text, von, bis) ? std::string()
                                                     : aufruf::keineGanzeZahl(text, von, bis);
        },
        "");
}

// The stop conditions, each a largest number of cultures alive: nobody
// alive is no culture alive.
std::optional<unsigned> bedingung(const std::string& text) {
    if (text == "empty") return 0;
    if (text == "single-culture") return 1;
    const std::string vorn = "cultures<=";
    // Only three forms pass. For example, "cultures<=3" is 11 characters, one past the prefix,
    // ends in '3' and gives 3, while "cultures<=9" and "cultures<=10" fall through to nullopt.
    if (text.size() == vorn.size() + 1 && text.compare(0, vorn.size(), vorn) == 0 &&
        text.back() >= '0' && text.back() <= '8')
        return static_cast<unsigned>(text.back() - '0');
    return std::nullopt;
}

// Refuses an empty name such as --load "" while CLI11 parses; what the name points at is not
// looked at here.
CLI::Validator dateiName() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "needs a file name" : ""; },
        "");
}

const char* const BESCHREIBUNG =
    "Runs the population of the 80 by 24 world for a number of generations,\n"
    "without a window, and writes the counts of every generation as CSV.\n"
    "With --runs, an ensemble of runs with consecutive seeds, in parallel;\n"
    "with --join, the summaries of several ensembles joined into one.";

const char* const FUSS =
    "A world file has 24 lines of 80 cells, the top row first; a cell is\n"
    "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, for example 2:3:1:5:7. Lines starting\n"
    "with # are comments. A dump of one generation loads as it stands.\n"
    "\n"
    "FILE - is standard output. A regular file is replaced only when the run\n"
    "ends well, keeping its mode; a link is followed and kept; a device, pipe\n"
    "or /dev/stdout is written as it is.\n"
    "\n"
    "An ensemble that is interrupted or fails keeps the rows of the runs that\n"
    "ended in its --summary FILE; the same command with --resume finishes it.\n"
    "\n"
    "Exit status: 0 on success, 1 when an output cannot be written, a run's\n"
    "worker fails or joined summaries leave a gap, 2 for bad arguments or\n"
    "input, 128 + the signal when interrupted: 130 (SIGINT), 143 (SIGTERM),\n"
    "129 (SIGHUP).";

// Plain headings and no type names: the help reads like the manual page
// made from it.
class Format : public CLI::Formatter {
public:
    // A 24-character column for the option names, and the usage label reads OPTION in place of
    // OPTIONS.
    Format() {
        column_width(24);
        label("OPTIONS", "OPTION");
    }
    // A fixed usage of two forms, whatever the app's name and options.
    std::string make_usage(const CLI::App*, std::string) const override {
        return "Usage: dazodizi-sim [OPTION]...\n"
               "  or:  dazodizi-sim --join FILE... [--summary FILE]\n";
    }
    // Every group is printed under one "Options:" heading, whatever its name.
    std::string make_group(std::string, bool positional,
                           std::vector<const CLI::Option*> opts) const override {
        std::string text = "\nOptions:\n";
        for (const CLI::Option* opt : opts) text += make_option(opt, positional);
        return text;
    }
};

// --until is bound to the string bis because its text becomes a number only after parsing.
// set_help_flag() with no name removes CLI11's own help flag, so --help is a plain flag into
// o.hilfe and parsing never stops to print help.
void erklaeren(CLI::App& app, Optionen& o, std::string& bis) {
    app.description(BESCHREIBUNG);
    app.footer(FUSS);
    app.formatter(std::make_shared<Format>());
    app.set_help_flag();

    // ziel is taken as auto& so one helper serves the optional seed, the 64-bit counts and the
    // unsigned jobs; the digit check sees the text before CLI11 converts it.
    const auto zahl = [&app](const char* name, auto& ziel, std::uint64_t von, std::uint64_t bis,
                             const char* text) {
        return app.add_option(name, ziel, text)->type_name("N")->check(ganzeZahl(von, bis));
    };
    const auto datei = [&app](const char* name, std::string& ziel, const char* art,
                              const char* text) {
        return app.add_option(name, ziel, text)->type_name(art)->check(dateiName());
    };
    // An optional, so pruefen can tell a missing --seed from --seed 0.
    zahl("--seed", o.saat, 0, GROESSTE_ZAHL,
         "seed of the random source, 0 to 18446744073709551615;\n"
         "from the clock when not given. The seed used is\n"
         "printed on standard error; the same seed and options\n"
         "give the same run.");
    zahl("--generations", o.generationen, 0, GROESSTE_ZAHL,
         "generations to compute after generation 0\n"
         "(default 100)");
    zahl("--runs", o.laeufe, 1, MEHR_LAEUFE_NICHT,
         "runs with the seeds S, S+1, ..., S+N-1 (default 1);\n"
         "run k gives what --seed S+k alone gives");
    // This later type_name replaces the N set by zahl.
    zahl("--jobs", o.jobs, 1, MEHR_JOBS_NICHT,
         "runs at a time, each in a process of its own\n"
         "(default: one per processor; 1 runs everything in\n"
         "this process)")
        ->type_name("J");
    // Checked here so a bad condition is named during parsing; optionenLesen converts the text
    // again afterwards.
    app.add_option("--until", bis,
                   "end a run at the first generation at which the\n"
                   "condition holds: cultures<=K (K from 0 to 8),\n"
                   "single-culture (cultures<=1) or empty (nobody\n"
                   "alive); --generations stays the limit")
        ->type_name("CONDITION")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return bedingung(text) ? ""
                                       : "takes cultures<=K with K from 0 to 8, single-culture "
                                         "or empty, not '" +
                                             text + "'";
            },
            ""));
    datei("--load", o.laden, "FILE",
          "start from the world in FILE instead of a random\n"
          "population");
    // One file option per AUSGANG entry, its path stored under the same index in o.ausgaben.
    for (std::size_t i = 0; i < AUSGAENGE; ++i)
        datei(AUSGANG[i].option, o.ausgaben[i], AUSGANG[i].platzhalter, AUSGANG[i].hilfe);
    app.add_option("--join", o.verbinden,
                   "join the summaries in the FILEs into one on standard\n"
                   "output (or --summary): the header once, the rows in\n"
                   "seed order; the seeds must form one range without\n"
                   "a gap")
        ->type_name("FILE...")
        ->check(dateiName());
    app.add_flag("--resume", o.fortsetzen,
                 "complete the summary in --summary FILE of an ensemble\n"
                 "that was interrupted: keep the rows FILE holds (its\n"
                 "last one run again as a check) and run only the\n"
                 "missing seeds; FILE need not exist yet");
    app.add_flag("--quiet", o.leise, "no progress on standard error");
    app.add_flag("--help", o.hilfe, "show this help and exit");
    app.add_flag("--version", o.version, "show the version and exit");
    // Flags then refuse a value such as --quiet=false instead of taking it.
    for (CLI::Option* opt : app.get_options()) opt->disable_flag_override();
}

// What no single option can tell: what --resume goes with, the options that
// describe one run, and a seed range past the largest seed.
std::optional<Fehler> pruefen(const Optionen& o) {
    // --resume works on the summary alone. So every other output is refused first, then a summary
    // on standard output ("-"), a single run and a missing first seed.
    if (o.fortsetzen) {
        for (std::size_t i = 0; i < AUSGAENGE; ++i)
            if (i != BILANZ && !o.ausgaben[i].empty())
                return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                          " cannot be used with --resume: --resume completes a "
                                          "summary only"};
        if (o.ausgaben[BILANZ].empty() || o.ausgaben[BILANZ] == "-")
            return Fehler{FALSCH, "option --resume needs --summary FILE, the summary it completes"};
        if (o.laeufe == 1)
            return Fehler{FALSCH,
                          "option --resume completes an ensemble and cannot be used with --runs 1"};
        if (!o.saat)
            return Fehler{FALSCH, "option --resume needs --seed, the first seed of the ensemble"};
    }
    if (o.laeufe > 1) {
        for (std::size_t i = 0; i < AUSGAENGE; ++i)
            if (AUSGANG[i].einLauf && !o.ausgaben[i].empty())
                return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                          " describes one run and cannot be used with --runs " +
                                          std::to_string(o.laeufe)};
        // The seeds run from saat to saat + laeufe - 1, and the test subtracts so nothing wraps:
        // with --runs 3 the seed may be at most GROESSTE_ZAHL - 2.
        if (o.saat && *o.saat > GROESSTE_ZAHL - (o.laeufe - 1))
            return Fehler{FALSCH, "--seed " + std::to_string(*o.saat) + " with --runs " +
                                      std::to_string(o.laeufe) + " goes beyond the largest seed " +
                                      std::to_string(GROESSTE_ZAHL)};
    }
    return std::nullopt;
}

} // namespace

std::variant<Optionen, Fehler> optionenLesen(const std::vector<std::string>& args) {
    Optionen o;
    std::string bis;
    CLI::App app;
    erklaeren(app, o, bis);
    // CLI11 takes the arguments last to first.
    std::vector<std::string> rueckwaerts(args.rbegin(), args.rend());
    try {
        // With the help flag removed, failures of parsing and of the checks arrive as
        // CLI::ParseError, and each one is reported as a bad argument.
        app.parse(rueckwaerts);
    } catch (const CLI::ParseError& e) {
        return Fehler{FALSCH, e.what()};
    }
    // --help and --version return before any combination check, so they win over options that
    // would otherwise be refused together.
    if (o.hilfe || o.version) return o;
    // bis is empty only when --until was not given, since an empty text fails its check; so
    // bedingung yields a value here.
    if (!bis.empty()) o.bisKulturen = bedingung(bis);
    // Beside --join only --summary and --quiet may appear. count() tells given options from
    // defaults, and the first other option in get_options order is named.
    if (!o.verbinden.empty())
        for (const CLI::Option* opt : app.get_options())
            if (opt->count() > 0 && opt->get_name() != "--join" && opt->get_name() != "--summary" &&
                opt->get_name() != "--quiet")
                return Fehler{FALSCH, "option --join cannot be used with " + opt->get_name()};
    // Combinations are judged last, once each option alone has passed.
    if (auto fehler = pruefen(o)) return std::move(*fehler);
    return o;
}

// Counts the processors in the scheduler affinity of the calling thread. When that cannot be read
// the result is 1; otherwise the count is clamped to 1..MEHR_JOBS_NICHT, so a mask of 300
// processors gives 256.
unsigned prozessoren() {
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (::sched_getaffinity(0, sizeof menge, &menge) != 0) return 1;
    const int anzahl = CPU_COUNT(&menge);
    return static_cast<unsigned>(std::clamp(anzahl, 1, static_cast<int>(MEHR_JOBS_NICHT)));
}

// The help comes from the same declarations as parsing, bound to throwaway targets.
std::string hilfeText() {
    Optionen o;
    std::string bis;
    CLI::App app;
    erklaeren(app, o, bis);
    return app.help();
}

} // namespace sim

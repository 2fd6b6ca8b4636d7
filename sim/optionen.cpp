/*
 * Reads the runner's command line with CLI11 in two stages. While parsing, the number options,
 * --until, --param and --sweep are kept as raw text in Roh, each checked by the auftrag rules as
 * CLI11 meets it, and a failing check leaves its whole Fehler in verworfen. Afterwards
 * optionenLesen fills an auftrag::Eingabe with only the options given and splits the --param and
 * --sweep texts. It then lets auftrag::lesen build the request into the Auftrag part of Optionen
 * and checks --join and the combinations. The help draws defaults, parameters and exit statuses
 * from their definitions.
 */
#include "sim/optionen.h"

#include <CLI/CLI.hpp>
#include <functional>

#include "aufruf/zahl.h"
#include "auftrag/versuch.h"
#include "dateien/weltdatei.h"

namespace sim {

namespace {

using auftrag::Argument;

// The number options and --until as given: the request is built from them
// once CLI11 has read them all.
struct Roh {
    // Kept as text so that Zahl::aus and the auftrag checks read the numbers, not CLI11's
    // conversion; whether each option was given comes from CLI11's count.
    std::string saat, generationen, laeufe, jobs, bis;
    // Each element is one NAME=VALUE or NAME=V1,V2,... text, split only after parsing.
    std::vector<std::string> parameter, sweep;
};

// Checked as CLI11 reads them, so that the first wrong option is named as
// CLI11 meets it; `verworfen` keeps the error, whose words CLI11 repeats.
CLI::Validator pruefung(std::function<std::optional<Fehler>(const std::string&)> pruefen,
                        std::optional<Fehler>& verworfen) {
    // The check returns the error text as CLI11 expects and keeps the whole Fehler in verworfen,
    // so optionenLesen can return it with its own status. verworfen is held by reference and must
    // outlive the parse.
    return CLI::Validator(
        [pruefen = std::move(pruefen), &verworfen](std::string& text) -> std::string {
            auto f = pruefen(text);
            if (!f) return {};
            std::string was = f->text;
            verworfen = std::move(*f);
            return was;
        },
        "");
}

CLI::Validator dateiName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The text of auftrag::dateiName's Fehler, if any, becomes CLI11's error.
            const auto f = auftrag::dateiName(text, {});
            return f ? f->text : std::string();
        },
        "");
}

const char* const BESCHREIBUNG =
    "Runs the population of the 80 by 24 world for a number of generations,\n"
    "without a window, and writes the counts of every generation as CSV.\n"
    "With --runs, an ensemble of runs with consecutive seeds, in parallel;\n"
    "with --join, the summaries of several ensembles joined into one.";

// The parameters, each with its values and its meaning, from their table.
std::string parameterText() {
    // Each parameter takes two lines: the name padded to column 17, its values and its default,
    // then its meaning under the same column.
    std::string text = "Parameters of the rules, for --param NAME=VALUE and\n"
                       "--sweep NAME=V1,V2,...:\n";
    // A default-constructed Parameter supplies every default shown.
    const dezezorizari::Parameter vorgabe;
    for (const dezezorizari::ParameterArt& a : dezezorizari::PARAMETER) {
        std::string zeile = "  " + std::string(a.name);
        // resize pads or cuts to 17 characters. For example, a 7-letter name becomes 2 spaces, the
        // name and 8 spaces.
        zeile.resize(17, ' ');
        text += zeile + std::string(a.werte) + " (default " +
                dezezorizari::wertText(vorgabe, a.wer) + ")\n" + std::string(17, ' ') +
                std::string(a.bedeutung) + "\n";
    }
    return text;
}

// The cell format and the exit statuses from where they are defined.
std::string fuss() {
    using namespace aufruf;
    // The exit statuses and the cell format come from their constants, so the help follows their
    // values.
    const auto s = [](int status) { return std::to_string(status); };
    return "A world file has 24 lines of 80 cells, the top row first; a cell is\n" +
           std::string(weltdatei::ZELLE) +
           ", for example 2:3:1:5:7. Lines starting\n"
           "with # are comments. A dump of one generation loads as it stands.\n"
           "\n"
           "FILE - is standard output. A regular file is replaced only when the run\n"
           "ends well, keeping its mode; a link is followed and kept; a device, pipe\n"
           "or /dev/stdout is written as it is.\n"
           "\n" +
           parameterText() +
           "\n"
           "An ensemble that is interrupted or fails keeps the rows of the runs that\n"
           "ended in its --summary FILE; the same command with --resume finishes it.\n"
           "\n"
           "Exit status: " +
           s(GUT) + " on success, " + s(FEHLSCHLAG) +
           " when an output cannot be written, a run's\n"
           "worker fails or joined summaries leave a gap, " +
           s(FALSCH) +
           " for bad arguments or\n"
           "input, " +
           s(NACH_SIGNAL) + " + the signal when interrupted: " + s(ABGEBROCHEN) + " (SIGINT), " +
           s(BEENDET) + " (SIGTERM),\n" + s(AUFGELEGT) + " (SIGHUP).";
}

// Plain headings and no type names: the help reads like the manual page
// made from it.
class Format : public CLI::Formatter {
public:
    // The same plain layout as the manual page: a 24-character option column, OPTION as the label,
    // two fixed usage lines and one "Options:" heading for all groups.
    Format() {
        column_width(24);
        label("OPTIONS", "OPTION");
    }
    std::string make_usage(const CLI::App*, std::string) const override {
        return "Usage: dazodizi-sim [OPTION]...\n"
               "  or:  dazodizi-sim --join FILE... [--summary FILE]\n";
    }
    std::string make_group(std::string, bool positional,
                           std::vector<const CLI::Option*> opts) const override {
        std::string text = "\nOptions:\n";
        for (const CLI::Option* opt : opts) text += make_option(opt, positional);
        return text;
    }
};

// The number options, --until, --param and --sweep go into roh as text, and the rest go straight
// into o. Every check that pruefung builds writes to the one verworfen.
void erklaeren(CLI::App& app, Optionen& o, Roh& roh, std::optional<Fehler>& verworfen) {
    app.description(BESCHREIBUNG);
    app.footer(fuss());
    app.formatter(std::make_shared<Format>());
    app.set_help_flag();

    // Each number option is checked by auftrag::pruefen for its Argument, on the text as Zahl::aus
    // reads it; optionenLesen repeats that reading later.
    const auto zahl = [&app, &verworfen](const char* name, std::string& ziel, Argument a,
                                         const std::string& text) {
        return app.add_option(name, ziel, text)
            ->type_name("N")
            ->check(pruefung(
                [a](const std::string& t) { return auftrag::pruefen(a, aufruf::Zahl::aus(t)); },
                verworfen));
    };
    const auto datei = [&app](const char* name, std::string& ziel, const char* art,
                              const char* text) {
        return app.add_option(name, ziel, text)->type_name(art)->check(dateiName());
    };
    // The defaults shown in the help are read from a default-constructed Optionen, so they follow
    // its initial values.
    const Optionen vorgabe;
    zahl("--seed", roh.saat, Argument::Saat,
         "seed of the random source, 0 to " + std::to_string(aufruf::GROESSTE_ZAHL) +
             ";\n"
             "from the clock when not given. The seed used is\n"
             "printed on standard error; the same seed and options\n"
             "give the same run.");
    zahl("--generations", roh.generationen, Argument::Generationen,
         "generations to compute after generation 0\n"
         "(default " +
             std::to_string(vorgabe.generationen) + ")");
    zahl("--runs", roh.laeufe, Argument::Laeufe,
         "runs with the seeds S, S+1, ..., S+N-1 (default " + std::to_string(vorgabe.laeufe) +
             ");\n"
             "run k gives what --seed S+k alone gives");
    zahl("--jobs", roh.jobs, Argument::Jobs,
         "runs at a time, each in a process of its own\n"
         "(default: one per processor; 1 runs everything in\n"
         "this process)")
        ->type_name("J");
    // Only checked here; the text itself reaches auftrag::lesen as e.bis.
    app.add_option("--until", roh.bis,
                   "end a run at the first generation at which the\n"
                   "condition holds: cultures<=K (K from 0 to 8),\n"
                   "single-culture (cultures<=1) or empty (nobody\n"
                   "alive); --generations stays the limit")
        ->type_name("CONDITION")
        ->check(pruefung(
            [](const std::string& t) -> std::optional<Fehler> {
                auto b = auftrag::bedingung(t);
                if (auto* f = std::get_if<Fehler>(&b)) return std::move(*f);
                return std::nullopt;
            },
            verworfen));
    // Repeatable: each occurrence adds one element to roh.parameter, and --sweep likewise to
    // roh.sweep.
    app.add_option("--param", roh.parameter,
                   "set a parameter of the rules for every run (the\n"
                   "parameters below); repeatable")
        ->type_name("NAME=VALUE");
    app.add_option("--sweep", roh.sweep,
                   "run every value of a parameter; with several, every\n"
                   "combination, the last varying fastest, each point\n"
                   "with the seeds of --seed and --runs; the tables\n"
                   "begin with the five parameters' columns")
        ->type_name("NAME=V1,V2,...");
    datei("--load", o.laden, "FILE",
          "start from the world in FILE instead of a random\n"
          "population; a world kept with its random state\n"
          "(--save) counts on from its generation and, one run\n"
          "without --seed, draws on from its state");
    // One file option per AUSGANG entry, its path under the same index in o.ausgaben.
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
    // Flags then refuse a value such as --quiet=false.
    for (CLI::Option* opt : app.get_options()) opt->disable_flag_override();
}

// What no single option can tell: what --resume goes with, the options that
// describe one run, and (from the request) a seed range past the largest
// seed.
std::optional<Fehler> pruefen(const Optionen& o) {
    // --resume works on the summary alone. So every other output is refused, then a summary on
    // standard output, a single run and a missing first seed.
    if (o.fortsetzen) {
        for (std::size_t i = 0; i < AUSGAENGE; ++i)
            if (i != BILANZ && !o.ausgaben[i].empty())
                return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                          " cannot be used with --resume: --resume completes a "
                                          "summary only"};
        if (o.ausgaben[BILANZ].empty() || o.ausgaben[BILANZ] == "-")
            return Fehler{FALSCH, "option --resume needs --summary FILE, the summary it completes"};
        if (o.alleLaeufe() == 1)
            return Fehler{FALSCH,
                          "option --resume completes an ensemble and cannot be used with --runs 1"};
        if (!o.saat)
            return Fehler{FALSCH, "option --resume needs --seed, the first seed of the ensemble"};
    }
    if (o.alleLaeufe() > 1) {
        // womit names what makes this more than one run. For example, --runs 1 with alleLaeufe()
        // of 6 gives "a sweep of 6 points", while --runs 4 gives "--runs 4".
        const std::uint64_t punkte = o.alleLaeufe() / o.laeufe;
        const std::string womit = o.laeufe > 1 ? "--runs " + std::to_string(o.laeufe)
                                               : "a sweep of " + std::to_string(punkte) + " points";
        for (std::size_t i = 0; i < AUSGAENGE; ++i)
            if (AUSGANG[i].einLauf && !o.ausgaben[i].empty())
                return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                          " describes one run and cannot be used with " + womit};
    }
    // The remaining checks, the seed range among them, belong to the request and are left to
    // auftrag::zusammenPruefen.
    return auftrag::zusammenPruefen(o);
}

} // namespace

std::variant<Optionen, Fehler> optionenLesen(const std::vector<std::string>& args) {
    Optionen o;
    Roh roh;
    // Declared before app, so it outlives the checks that refer to it.
    std::optional<Fehler> verworfen;
    CLI::App app;
    erklaeren(app, o, roh, verworfen);
    // CLI11 takes the arguments last to first.
    std::vector<std::string> rueckwaerts(args.rbegin(), args.rend());
    try {
        app.parse(rueckwaerts);
    } catch (const CLI::ValidationError& e) {
        if (verworfen) return std::move(*verworfen);
        return Fehler{FALSCH, e.what()};
    } catch (const CLI::ParseError& e) {
        return Fehler{FALSCH, e.what()};
    }
    // --help and --version return before the request is built or any combination is checked.
    if (o.hilfe || o.version) return o;
    auftrag::Eingabe e;
    // count() tells a given option from one never set, so only given values reach the Eingabe.
    const auto gegeben = [&app](const char* name) { return app.get_option(name)->count() > 0; };
    if (gegeben("--seed")) e.saat = aufruf::Zahl::aus(roh.saat);
    if (gegeben("--generations")) e.generationen = aufruf::Zahl::aus(roh.generationen);
    if (gegeben("--runs")) e.laeufe = aufruf::Zahl::aus(roh.laeufe);
    if (gegeben("--jobs")) e.jobs = aufruf::Zahl::aus(roh.jobs);
    if (gegeben("--until")) e.bis = roh.bis;
    // --load and the progress setting pass through the request as well, since the Auftrag part of
    // o is replaced below.
    e.laden = o.laden;
    e.fortschritt = !o.leise;
    for (const std::string& text : roh.parameter) {
        // paar splits the text at its NAME=VALUE form, and the word passed names the option in any
        // error.
        auto p = auftrag::paar(text, "param");
        if (auto* f = std::get_if<Fehler>(&p)) return std::move(*f);
        e.versuch.parameter.push_back(std::move(std::get<std::pair<std::string, std::string>>(p)));
    }
    for (const std::string& text : roh.sweep) {
        auto p = auftrag::paar(text, "sweep");
        if (auto* f = std::get_if<Fehler>(&p)) return std::move(*f);
        auto& [name, liste] = std::get<std::pair<std::string, std::string>>(p);
        std::vector<std::string> werte;
        // Splits at every comma and keeps empty values: "1,2," gives "1", "2" and "", "5" gives
        // one value, and an empty list gives none. Judging the values is left to auftrag::lesen.
        for (std::size_t von = 0; !liste.empty();) {
            const std::size_t komma = liste.find(',', von);
            werte.push_back(liste.substr(von, komma - von));
            if (komma == std::string::npos) break;
            von = komma + 1;
        }
        e.versuch.sweep.emplace_back(std::move(name), std::move(werte));
    }
    // Every option alone passed CLI11's checks, which are these.
    auto gelesen = auftrag::lesen(e);
    if (auto* f = std::get_if<Fehler>(&gelesen)) return std::move(*f);
    // Assigns only the Auftrag base of o, laden among it, which e.laden carried over; ausgaben,
    // verbinden and the flags stay as CLI11 set them.
    static_cast<auftrag::Auftrag&>(o) = std::get<auftrag::Auftrag>(gelesen);
    // Checked after lesen, so a wrong request is reported before a conflict with --join. Beside
    // --join only --summary and --quiet may be given.
    if (!o.verbinden.empty())
        for (const CLI::Option* opt : app.get_options())
            if (opt->count() > 0 && opt->get_name() != "--join" && opt->get_name() != "--summary" &&
                opt->get_name() != "--quiet")
                return Fehler{FALSCH, "option --join cannot be used with " + opt->get_name()};
    // The combinations come last, once the request itself has been read.
    if (auto fehler = pruefen(o)) return std::move(*fehler);
    return o;
}

// Builds the same declarations for their help alone; the targets they bind are thrown away.
std::string hilfeText() {
    Optionen o;
    Roh roh;
    std::optional<Fehler> verworfen;
    CLI::App app;
    erklaeren(app, o, roh, verworfen);
    return app.help();
}

} // namespace sim

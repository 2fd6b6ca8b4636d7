/*
 * Runs the simulator's command line: it reads options, answers help and version, and otherwise
 * carries out one run, an ensemble or the joining of summaries. ausfuehren loads a starting world
 * if asked, and opens every output through Ausgaben before any generation is computed. It then
 * picks einzeln or ensemble by run count, and only on success closes every output and moves it
 * into place. Each step returns an optional Fehler whose status laufen turns into the exit status,
 * and failure texts name what was left behind.
 */
#include "simulation.h"

#include <array>
#include <memory>
#include <optional>
#include <sched.h>
#include <unistd.h>
#include <variant>

#include "animation.h"
#include "ausgabe.h"
#include "diagramm.h"
#include "ensemble.h"
#include "erfassung.h"
#include "status.h"
#include "verbinden.h"
#include "weltdatei.h"

#ifndef DAZODIZI_VERSION
// This version text is used only when the build does not define one.
#define DAZODIZI_VERSION "unknown"
#endif

namespace sim {

using namespace dezezorizari;

namespace {

// Passes every draw on and writes it down as "n v".
class ProtokollQuelle final : public Zufallsquelle {
public:
    ProtokollQuelle(Zufallsquelle& innen, Ausgabe& aus) : innen_(innen), aus_(aus) {}
    std::int32_t ziehe(std::int32_t n) override {
        // Drawing from the inner source first leaves the sequence the run sees unchanged; each
        // line gives the range and the result.
        const std::int32_t v = innen_.ziehe(n);
        char zeile[32];
        // 32 bytes hold two signed 32-bit numbers, a space and a line end, which take at most 24
        // characters.
        const int laenge = std::snprintf(zeile, sizeof zeile, "%d %d\n", n, v);
        aus_.schreibe(std::string_view(zeile, static_cast<std::size_t>(laenge)));
        return v;
    }

private:
    Zufallsquelle& innen_;
    Ausgabe& aus_;
};

class Melder {
public:
    explicit Melder(std::FILE* ziel) : ziel_(ziel) {}
    void operator()(const std::string& text) const {
        std::fprintf(ziel_, "dazodizi-sim: %s\n", text.c_str());
    }

private:
    std::FILE* ziel_;
};

// Every output of a run. All are examined and opened before the run, so a
// bad path costs nothing, and all take their places only when everything
// went well.
struct Ausgaben {
    std::unique_ptr<Ausgabe> statistik, dump, protokoll, diagramm, film, bilanz;

    std::optional<Fehler> oeffnen(const Optionen& o, std::FILE* aus) {
        using Inhalt = Ausgabe::Inhalt;
        struct Eintrag {
            const char* option;
            const std::string& pfad;
            std::unique_ptr<Ausgabe>& ausgabe;
            const char* was;
            Inhalt inhalt;
            bool bild;
            const char* ohne; // this goes to standard output without the option
        };
        Eintrag alle[] = {
            {"--dump", o.dump, dump, "the dump", Inhalt::Zeilen, false, nullptr},
            {"--trace-draws", o.protokoll, protokoll, "the draws", Inhalt::Zeilen, false, nullptr},
            {"--stats", o.statistik, statistik, "the counts", Inhalt::ZeilenMitKopf, false,
             "the counts go"},
            {"--plot", o.diagramm, diagramm, "the chart", Inhalt::Bytes, true, nullptr},
            {"--animation", o.animation, film, "the animation", Inhalt::Bytes, true, nullptr},
            {"--summary", o.bilanz, bilanz, "the summary", Inhalt::ZeilenMitKopf, false,
             "the summary goes"}};
        // Each command's own result goes to standard output unless its option
        // names a file: the counts of one run, the summary of an ensemble.
        const std::string standard = "-";
        // The table's index 2 is --stats and index 5 is --summary. One run defaults the counts to
        // standard output, and an ensemble defaults the summary.
        const std::size_t ergebnis = o.laeufe == 1 ? 2 : 5;
        // True only for the default result whose option was left empty; its path then becomes "-".
        const auto vorgabe = [&](std::size_t k) { return k == ergebnis && alle[k].pfad.empty(); };
        Ziel ziele[std::size(alle)];
        for (std::size_t i = 0; i < std::size(alle); ++i) {
            const Eintrag& e = alle[i];
            const std::string& pfad = vorgabe(i) ? standard : e.pfad;
            // An output without a path is never opened and stays null.
            if (pfad.empty()) continue;
            auto gefunden = Ziel::von(pfad);
            if (auto* fehler = std::get_if<Fehler>(&gefunden)) return *fehler;
            const Ziel& z = ziele[i] = std::move(std::get<Ziel>(gefunden));
            // An image to standard output is refused only when that is a terminal.
            if (e.bild && z.art == Ziel::Art::StandardAus && ::isatty(::fileno(aus)) == 1)
                return Fehler{FALSCH, std::string("option ") + e.option +
                                          " would write an image to the terminal"};
        }
        // Each pair is compared once, with j below i, and the first clash ends the checks with a
        // message. The message says which output was the default, that both name standard output,
        // or that both name the same file.
        for (std::size_t i = 0; i < std::size(alle); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                if (ziele[i].name.empty() || ziele[j].name.empty() || !ziele[i].gleich(ziele[j]))
                    continue;
                if (vorgabe(i) || vorgabe(j))
                    return Fehler{FALSCH, std::string("option ") + alle[vorgabe(i) ? j : i].option +
                                              " names standard output, where " +
                                              alle[ergebnis].ohne + " without " +
                                              alle[ergebnis].option};
                if (ziele[i].art == Ziel::Art::StandardAus)
                    return Fehler{FALSCH, std::string("options ") + alle[j].option + " and " +
                                              alle[i].option + " both name standard output"};
                return Fehler{FALSCH, std::string("options ") + alle[j].option + " and " +
                                          alle[i].option + " name the same file " + alle[i].pfad};
            }
        // Opening starts only after every path has passed the checks above.
        for (std::size_t i = 0; i < std::size(alle); ++i) {
            if (ziele[i].name.empty()) continue;
            auto geoeffnet = Ausgabe::oeffnen(ziele[i], aus, alle[i].was, alle[i].inhalt);
            if (auto* fehler = std::get_if<Fehler>(&geoeffnet)) return *fehler;
            alle[i].ausgabe = std::get<std::unique_ptr<Ausgabe>>(std::move(geoeffnet));
        }
        return std::nullopt;
    }

    std::optional<Fehler> abschliessen() {
        // Every output is closed before any is renamed, so renaming begins only when all of them
        // were written without error.
        for (Ausgabe* a : alle())
            if (a != nullptr)
                if (auto f = a->schliessen()) return f;
        for (Ausgabe* a : alle())
            if (a != nullptr)
                if (auto f = a->umbenennen()) return f;
        return std::nullopt;
    }

    // What a failed run leaves: nothing, or streams that hold part of it.
    std::string verbleib() {
        std::string text;
        bool sonst = false;
        for (Ausgabe* a : alle()) {
            if (a == nullptr) continue;
            if (auto teil = a->unvollstaendig())
                text += (text.empty() ? "" : "; ") + *teil;
            else
                sonst = true;
        }
        if (text.empty()) return "no output was written";
        return sonst ? text + "; no other output was written" : text;
    }

private:
    std::array<Ausgabe*, 6> alle() const {
        return {statistik.get(), dump.get(), protokoll.get(),
                diagramm.get(),  film.get(), bilanz.get()};
    }
};

unsigned prozessoren() {
    cpu_set_t menge;
    CPU_ZERO(&menge);
    // If the affinity cannot be read, one processor is assumed; otherwise the count is clamped to
    // 1..MEHR_JOBS_NICHT.
    if (::sched_getaffinity(0, sizeof menge, &menge) != 0) return 1;
    const int anzahl = CPU_COUNT(&menge);
    return static_cast<unsigned>(std::clamp(anzahl, 1, static_cast<int>(MEHR_JOBS_NICHT)));
}

// The chart into its output; no bytes are a chart that could not be drawn.
std::optional<Fehler> diagrammAblegen(const std::string& png, const Optionen& o, Ausgaben& aus) {
    if (png.empty()) return Fehler{FEHLSCHLAG, "cannot draw the chart for " + o.diagramm};
    aus.diagramm->schreibe(png);
    return std::nullopt;
}

// One run with every output there is for one run.
std::optional<Fehler> einzeln(const Optionen& o, const RAUM* geladen, std::uint64_t saat,
                              Ausgaben& aus, const Umgebung& u) {
    Mt19937Quelle mt(saat);
    std::optional<ProtokollQuelle> mitProtokoll;
    // With --trace-draws, every draw passes through the logging source before reaching the run.
    if (aus.protokoll) mitProtokoll.emplace(mt, *aus.protokoll);
    Zufallsquelle* quelle = &mt;
    if (mitProtokoll) quelle = &*mitProtokoll;

    std::optional<animation::Gif> gif;
    if (aus.film) gif.emplace();
    bool gifOk = true;
    Bedarf bedarf;
    bedarf.zeilen = aus.statistik != nullptr;
    bedarf.verlauf = aus.diagramm != nullptr;
    bedarf.generationen = o.generationen;
    bedarf.bisKulturen = o.bisKulturen;
    Erfassung erfassung(bedarf);
    std::string puffer;

    // The CSV header goes out before generation 0.
    if (aus.statistik) aus.statistik->schreibe(Zaehlung::csvKopf());
    bool fertig = false;
    {
        Fortschritt fortschritt(u.fehler, u.terminal && !o.leise, 1, o.generationen,
                                u.fortschrittAb);
        fertig = durchlaufen(geladen, o.generationen, *quelle, erfassung.zaehlt(),
                             [&](std::uint64_t g, const RAUM& w, const BESTAND* bestand) {
                                 const bool ende = erfassung.hinzu(g, w, bestand);
                                 if (aus.statistik) {
                                     // The lines are handed on and cleared each generation, so the
                                     // buffer stays small over a long run.
                                     aus.statistik->schreibe(erfassung.zeilen());
                                     erfassung.zeilen().clear();
                                 }
                                 if (aus.dump) {
                                     puffer = "# generation " + std::to_string(g) + "\n";
                                     weltdatei::schreiben(w, puffer);
                                     aus.dump->schreibe(puffer);
                                 }
                                 if (gif) {
                                     gifOk = gifOk && gif->bild(w);
                                     aus.film->schreibe(gif->nehmen());
                                 }
                                 // Progress is reported in steps of 1024 generations: at 1024,
                                 // 2048, and so on.
                                 if (g % 1024 == 0 && g > 0) fortschritt.generationen(1024);
                                 return ende;
                             });
    }
    // ABGEBROCHEN carries no text; ausfuehren fills it in.
    if (!fertig) return Fehler{ABGEBROCHEN, {}};
    if (aus.bilanz) {
        puffer = Bilanz::csvKopf();
        erfassung.bilanz().csvZeile(saat, puffer);
        aus.bilanz->schreibe(puffer);
    }
    if (gif) {
        // abschliessen runs even after a failed frame, so the stream is still ended, and the
        // failure is still reported.
        gifOk = gif->abschliessen() && gifOk;
        aus.film->schreibe(gif->nehmen());
        if (!gifOk) return Fehler{FEHLSCHLAG, "cannot make the animation " + o.animation};
    }
    if (!aus.diagramm) return std::nullopt;
    // Without a drawing function, the empty string makes diagrammAblegen report FEHLSCHLAG.
    return diagrammAblegen(u.zeichnen ? u.zeichnen(*erfassung.verlauf()) : std::string(), o, aus);
}

// Runs with the seeds saat, saat+1, ...: a summary row each, the counts
// with the seed in front where asked for, and the ensemble's chart.
std::optional<Fehler> ensemble(const Optionen& o, const RAUM* geladen, std::uint64_t saat,
                               Ausgaben& aus, const Umgebung& u) {
    ScharAuftrag auftrag;
    auftrag.geladen = geladen;
    auftrag.generationen = o.generationen;
    auftrag.ersteSaat = saat;
    auftrag.laeufe = o.laeufe;
    // An explicit job count wins over the processor count, but never exceeds the run count: 4 runs
    // on 8 processors give 4 jobs.
    auftrag.jobs = static_cast<unsigned>(
        std::min<std::uint64_t>(o.jobs != 0 ? o.jobs : prozessoren(), o.laeufe));
    auftrag.zeilen = aus.statistik != nullptr;
    auftrag.bisKulturen = o.bisKulturen;
    std::optional<Schar> schar;
    if (aus.diagramm)
        auftrag.schar = &schar.emplace(o.generationen, DIAGRAMM_BREITE, o.bisKulturen.has_value());

    if (aus.statistik) {
        // Each ensemble row begins with its seed, so the header does too.
        aus.statistik->schreibe("seed,");
        aus.statistik->schreibe(Zaehlung::csvKopf());
    }
    // The summary is the ensemble's default result, so it is always open here.
    aus.bilanz->schreibe(Bilanz::csvKopf());
    Sammler sammler(aus.statistik.get(), *aus.bilanz, auftrag.schar);
    std::optional<Fehler> fehler;
    {
        Fortschritt fortschritt(u.fehler, u.terminal && !o.leise, o.laeufe, o.generationen,
                                u.fortschrittAb);
        fehler = scharLaufen(auftrag, sammler, fortschritt);
    }
    // Any failure other than an interruption gets a note of what the outputs were left holding.
    if (fehler && fehler->status != ABGEBROCHEN) fehler->text += "; " + aus.verbleib();
    if (fehler) return fehler;
    if (!aus.diagramm) return std::nullopt;
    return diagrammAblegen(u.scharZeichnen ? u.scharZeichnen(*schar) : std::string(), o, aus);
}

// Summaries joined into one, written by the same rule as every output.
std::optional<Fehler> zusammenfuegen(const Optionen& o, const Umgebung& u) {
    // Without a --summary path, the joined summary goes to standard output.
    const auto ziel = Ziel::von(o.bilanz.empty() ? std::string("-") : o.bilanz);
    if (const auto* f = std::get_if<Fehler>(&ziel)) return *f;
    auto geoeffnet = Ausgabe::oeffnen(std::get<Ziel>(ziel), u.aus, "the summary",
                                      Ausgabe::Inhalt::ZeilenMitKopf);
    if (const auto* f = std::get_if<Fehler>(&geoeffnet)) return *f;
    Ausgabe& aus = *std::get<std::unique_ptr<Ausgabe>>(geoeffnet);
    if (auto f = verbinden(o.verbinden, aus)) return f;
    if (auto f = aus.schliessen()) return f;
    return aus.umbenennen();
}

// Every step of a run, each returning what went wrong.
std::optional<Fehler> ausfuehren(const Optionen& o, const Umgebung& u) {
    if (!o.verbinden.empty()) return zusammenfuegen(o, u);

    std::optional<RAUM> geladen;
    if (!o.laden.empty()) {
        if (auto fehler = weltdatei::laden(o.laden, geladen.emplace()))
            return Fehler{FALSCH, std::move(*fehler)};
    }
    Ausgaben aus;
    if (auto fehler = aus.oeffnen(o, u.aus)) return fehler;

    // A seed is taken from the clock only when none was given.
    std::uint64_t saat = o.saat.value_or(saatAusDerUhr());
    if (o.laeufe == 1) {
        std::fprintf(u.fehler, "dazodizi-sim: seed %llu\n", static_cast<unsigned long long>(saat));
    } else {
        // A seed from the clock leaves room for the whole range.
        if (!o.saat) saat = std::min(saat, UINT64_MAX - (o.laeufe - 1));
        const std::uint64_t letzte = saat + (o.laeufe - 1);
        std::fprintf(u.fehler, "dazodizi-sim: seeds %llu to %llu\n",
                     static_cast<unsigned long long>(saat),
                     static_cast<unsigned long long>(letzte));
    }
    const RAUM* start = geladen ? &*geladen : nullptr;
    auto fehler =
        o.laeufe == 1 ? einzeln(o, start, saat, aus, u) : ensemble(o, start, saat, aus, u);
    // Outputs are closed and renamed only after the run succeeded.
    if (!fehler) return aus.abschliessen();
    // An interruption's message is built here from what the outputs were left holding.
    if (fehler->status == ABGEBROCHEN) fehler->text = "interrupted; " + aus.verbleib();
    return fehler;
}

} // namespace

int laufen(const std::vector<std::string>& args, const Umgebung& u) {
    const Melder melde(u.fehler);
    const auto gelesen = optionenLesen(args);
    if (const auto* fehler = std::get_if<Fehler>(&gelesen)) {
        melde(fehler->text);
        std::fputs("Try 'dazodizi-sim --help' for more information.\n", u.fehler);
        return fehler->status;
    }
    const Optionen& o = std::get<Optionen>(gelesen);
    // A failed write of the help or version text gives FEHLSCHLAG.
    if (o.hilfe) return std::fputs(hilfeText().c_str(), u.aus) < 0 ? FEHLSCHLAG : GUT;
    if (o.version)
        return std::fputs("dazodizi-sim " DAZODIZI_VERSION "\n", u.aus) < 0 ? FEHLSCHLAG : GUT;
    const auto fehler = ausfuehren(o, u);
    // Any Fehler's status becomes the exit status, after its text is reported.
    if (!fehler) return GUT;
    melde(fehler->text);
    return fehler->status;
}

} // namespace sim

/*
 * Runs one simulation from the command line and records every generation. optionenLesen turns the
 * arguments into Optionen. laufen then loads or randomly fills the starting world, opens each
 * requested output, and steps the world through GENERATION. After generation 0 and after each
 * step, the counts go to the statistics CSV, the chart history and the summary, and optionally to
 * a world dump and GIF frames. All draws come from one seeded source, which can be wrapped to log
 * them. Outputs are closed only after everything has been produced, and renamed only after every
 * close has succeeded.
 */
#include "simulation.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>

#include "animation.h"
#include "ausgabe.h"
#include "weltdatei.h"

#ifndef DAZODIZI_VERSION
#define DAZODIZI_VERSION "unknown"
#endif

namespace sim {

using namespace dezezorizari;

// Polled once per generation with relaxed ordering. When it is set, laufen returns 130 before the
// next step and neither closes nor renames any output.
std::atomic<bool> abbrechen{false};

namespace {

const char* const HILFE =
    "Usage: dazodizi-sim [OPTION]...\n"
    "Runs the population of the 80 by 24 world for a number of generations, without a window,\n"
    "and writes the counts of every generation as CSV.\n"
    "\n"
    "  --seed N            seed of the random source (0 to 18446744073709551615);\n"
    "                      from the clock when not given. The seed used is printed on\n"
    "                      standard error; the same seed and options give the same run.\n"
    "  --generations N     generations to compute after generation 0 (default 100)\n"
    "  --load FILE         start from the world in FILE instead of a random population\n"
    "  --dump FILE         write the world at generation 0 and after every generation\n"
    "  --trace-draws FILE  write every draw of the random source as a line \"n v\"\n"
    "  --stats FILE        write the counts to FILE instead of standard output\n"
    "  --plot FILE.png     draw each culture's population over the generations (1000x600)\n"
    "  --summary FILE      one CSV row for the run: survivors at the end, when each culture\n"
    "                      died out, when one culture was left alone, when the world emptied\n"
    "  --animation FILE.gif  an animated GIF of the run, a frame per generation from 0:\n"
    "                      the playing field above the culture monitor, 40 ms a frame\n"
    "  --quiet             no progress on standard error\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "A world file has 24 lines of 80 cells, the top row first; a cell is\n"
    "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT, for example 2:3:1:5:7. Lines starting\n"
    "with # are comments. A dump of one generation loads as it stands.\n"
    "\n"
    "Exit status: 0 on success, 1 when an output cannot be written, 2 for bad\n"
    "arguments or input, 130 when interrupted.\n";

// Accepts only a string made entirely of decimal digits: "42" gives 42, while "", "+4", "4x" and
// anything above 18446744073709551615 give nullopt.
std::optional<std::uint64_t> zahl(const std::string& text) {
    std::uint64_t wert = 0;
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size()) return std::nullopt;
    return wert;
}

// Passes every draw on and writes it down as "n v".
class ProtokollQuelle final : public Zufallsquelle {
public:
    ProtokollQuelle(Zufallsquelle& innen, Ausgabe& aus) : innen_(innen), aus_(aus) {}
    // The wrapped source draws first, so the values are the same with or without the trace; 32
    // bytes hold two 32-bit numbers, a space and a newline.
    std::int32_t ziehe(std::int32_t n) override {
        const std::int32_t v = innen_.ziehe(n);
        char zeile[32];
        const int laenge = std::snprintf(zeile, sizeof zeile, "%d %d\n", n, v);
        aus_.schreibe(std::string_view(zeile, static_cast<std::size_t>(laenge)));
        return v;
    }

private:
    Zufallsquelle& innen_;
    Ausgabe& aus_;
};

class Fortschritt {
public:
    Fortschritt(std::FILE* ziel, bool an, std::uint64_t letzte, std::chrono::milliseconds ab)
        : ziel_(ziel), an_(an), letzte_(letzte), ab_(ab) {}
    // Reports only every 1024th generation, never before ab_ has passed since construction, and
    // after that at most once per quarter of ab_. With ab_ at 2000 ms, lines appear from 2 s on,
    // at least 500 ms apart. laufen calls this only for generations 1 to letzte_, so letzte_ is
    // not zero here.
    void melden(std::uint64_t generation) {
        if (!an_ || generation % 1024 != 0) return;
        const auto jetzt = std::chrono::steady_clock::now();
        if (jetzt - beginn_ < ab_ || (gezeigt_ && jetzt - zuletzt_ < ab_ / 4)) return;
        zuletzt_ = jetzt;
        std::fprintf(ziel_, "\rgeneration %llu of %llu (%.0f%%)",
                     static_cast<unsigned long long>(generation),
                     static_cast<unsigned long long>(letzte_),
                     100.0 * static_cast<double>(generation) / static_cast<double>(letzte_));
        gezeigt_ = true;
    }
    // Ends the progress line, which \r kept overwriting, so that later messages start on a line of
    // their own.
    ~Fortschritt() {
        if (gezeigt_) std::fputc('\n', ziel_);
    }

private:
    std::FILE* ziel_;
    bool an_;
    std::uint64_t letzte_;
    std::chrono::milliseconds ab_;
    bool gezeigt_ = false;
    std::chrono::steady_clock::time_point beginn_ = std::chrono::steady_clock::now(),
                                          zuletzt_ = beginn_;
};

// Ties AUFBAU and RINGE_ABBAUEN to one object's lifetime, so the teardown also runs on every early
// return.
struct Ringe {
    Ringe() { AUFBAU(); }
    ~Ringe() { RINGE_ABBAUEN(); }
};

} // namespace

std::variant<Optionen, std::string> optionenLesen(const std::vector<std::string>& args) {
    Optionen o;
    std::vector<std::string> gesehen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> wert;
        // Only arguments that start with -- are split, at the first '=', so "--stats=a=b" names
        // the file "a=b".
        if (const std::size_t gleich = name.find('=');
            name.rfind("--", 0) == 0 && gleich != std::string::npos) {
            wert = name.substr(gleich + 1);
            name.resize(gleich);
        }
        const auto schalter = [&](bool& ziel) -> std::optional<std::string> {
            if (wert) return "option " + name + " takes no value";
            ziel = true;
            return std::nullopt;
        };
        // Takes the next argument whatever it looks like, so "--stats --quiet" writes the counts
        // to a file named --quiet.
        const auto mitWert = [&]() -> std::optional<std::string> {
            if (wert) return std::nullopt;
            if (i + 1 >= args.size()) return "option " + name + " needs a value";
            wert = args[++i];
            return std::nullopt;
        };
        if (name.rfind("--", 0) != 0)
            return "unexpected argument '" + name + "'; options start with --";
        // Repeats are found by name without value, so --seed=1 together with --seed 2 is rejected.
        if (std::find(gesehen.begin(), gesehen.end(), name) != gesehen.end())
            return "option " + name + " is given twice";
        gesehen.push_back(name);

        std::optional<std::string> fehler;
        if (name == "--help") {
            fehler = schalter(o.hilfe);
        } else if (name == "--version") {
            fehler = schalter(o.version);
        } else if (name == "--quiet") {
            fehler = schalter(o.leise);
        } else if (name == "--seed" || name == "--generations") {
            if ((fehler = mitWert())) return *fehler;
            const auto n = zahl(*wert);
            if (!n)
                return "option " + name +
                       " takes a whole number from 0 to 18446744073709551615, not '" + *wert + "'";
            if (name == "--seed")
                o.saat = *n;
            else
                o.generationen = *n;
        } else if (name == "--load" || name == "--dump" || name == "--trace-draws" ||
                   name == "--stats" || name == "--plot" || name == "--animation" ||
                   name == "--summary") {
            if ((fehler = mitWert())) return *fehler;
            if (wert->empty()) return "option " + name + " needs a file name";
            // The chain falls through to protokoll for the one name left, --trace-draws.
            std::string& ziel = name == "--load"        ? o.laden
                                : name == "--dump"      ? o.dump
                                : name == "--stats"     ? o.statistik
                                : name == "--plot"      ? o.diagramm
                                : name == "--animation" ? o.animation
                                : name == "--summary"   ? o.bilanz
                                                        : o.protokoll;
            ziel = *wert;
        } else {
            return "unknown option " + name;
        }
        if (fehler) return *fehler;
    }
    // Each pair of non-empty output paths is compared as written, and the first equal pair is
    // reported. --load is not in the list, and counts sent to standard output have an empty path
    // here.
    const std::pair<const char*, const std::string*> ausgaben[] = {
        {"--dump", &o.dump},     {"--trace-draws", &o.protokoll}, {"--stats", &o.statistik},
        {"--plot", &o.diagramm}, {"--animation", &o.animation},   {"--summary", &o.bilanz}};
    for (std::size_t a = 0; a < std::size(ausgaben); ++a)
        for (std::size_t b = a + 1; b < std::size(ausgaben); ++b)
            if (!ausgaben[a].second->empty() && *ausgaben[a].second == *ausgaben[b].second)
                return std::string("options ") + ausgaben[a].first + " and " + ausgaben[b].first +
                       " name the same file " + *ausgaben[a].second;
    return o;
}

int laufen(const std::vector<std::string>& args, const Umgebung& u) {
    const auto melde = [&u](const std::string& text) {
        std::fprintf(u.fehler, "dazodizi-sim: %s\n", text.c_str());
    };
    const auto gelesen = optionenLesen(args);
    if (const auto* fehler = std::get_if<std::string>(&gelesen)) {
        melde(*fehler);
        std::fputs("Try 'dazodizi-sim --help' for more information.\n", u.fehler);
        return 2;
    }
    const Optionen& o = std::get<Optionen>(gelesen);
    if (o.hilfe) return std::fputs(HILFE, u.aus) < 0 ? 1 : 0;
    if (o.version) return std::fputs("dazodizi-sim " DAZODIZI_VERSION "\n", u.aus) < 0 ? 1 : 0;

    // The world is loaded before any output is opened, so a bad world file exits with 2 while no
    // output is open.
    RAUM start{};
    if (!o.laden.empty()) {
        if (const auto fehler = weltdatei::laden(o.laden, start)) {
            melde(*fehler);
            return 2;
        }
    }

    // Every output is opened before the run, so a bad path costs nothing.
    std::unique_ptr<Ausgabe> statistik, dump, protokoll, diagramm, film, bilanz;
    std::string fehler;
    // Every failure writes into the shared fehler, and the || chain stops at the first output that
    // cannot open, so only its message is shown.
    const auto oeffne = [&](const std::string& pfad, std::unique_ptr<Ausgabe>& ziel) {
        if (pfad.empty()) return true;
        ziel = Ausgabe::oeffnen(pfad, fehler);
        return ziel != nullptr;
    };
    if (!oeffne(o.dump, dump) || !oeffne(o.protokoll, protokoll) || !oeffne(o.diagramm, diagramm) ||
        !oeffne(o.animation, film) || !oeffne(o.bilanz, bilanz) ||
        !(o.statistik.empty() ? (statistik = Ausgabe::strom(u.aus, "standard output")) != nullptr
                              : oeffne(o.statistik, statistik))) {
        melde(fehler);
        return 1;
    }

    // The seed goes to standard error even with --quiet; giving it back through --seed repeats the
    // run.
    const std::uint64_t saat = o.saat.value_or(saatAusDerUhr());
    std::fprintf(u.fehler, "dazodizi-sim: seed %llu\n", static_cast<unsigned long long>(saat));

    Mt19937Quelle mt(saat);
    std::unique_ptr<ProtokollQuelle> mitProtokoll;
    if (protokoll) mitProtokoll = std::make_unique<ProtokollQuelle>(mt, *protokoll);
    Zufallsquelle* quelle = &mt;
    if (mitProtokoll) quelle = mitProtokoll.get();

    const Ringe ringe;
    // Without --load, start stays zero-initialized and ZUFALL then fills A from the same source; B
    // is cleared in both cases.
    A = start;
    B = {};
    if (o.laden.empty()) ZUFALL(A, *quelle);

    std::optional<animation::Gif> gif;
    if (film) gif.emplace();
    bool gifOk = true;
    Bilanz ergebnis;
    std::optional<Verlauf> verlauf;
    if (diagramm) verlauf.emplace(o.generationen, DIAGRAMM_BREITE);
    std::string puffer;
    puffer.reserve(1 << 16);
    // Records one generation. It is called for 0 and after each step, so N generations give N + 1
    // rows. A failed GIF frame makes gifOk false for good, but later frames are still written.
    const auto festhalten = [&](std::uint64_t g) {
        const Zaehlung z = Zaehlung::von(A);
        puffer.clear();
        z.csvZeile(g, puffer);
        statistik->schreibe(puffer);
        if (verlauf) verlauf->hinzu(g, z);
        ergebnis.hinzu(g, z);
        if (dump) {
            // The dump starts each generation with a # line, which the world format reads as a
            // comment, so one dumped generation loads as it stands.
            puffer = "# generation " + std::to_string(g) + "\n";
            weltdatei::schreiben(A, puffer);
            dump->schreibe(puffer);
        }
        if (gif) {
            gifOk = gifOk && gif->bild(A);
            film->schreibe(gif->nehmen());
        }
    };

    statistik->schreibe(Zaehlung::csvKopf());
    festhalten(0);
    Fortschritt fortschritt(u.fehler, u.terminal && !o.leise, o.generationen, u.fortschrittAb);
    for (std::uint64_t g = 1; g <= o.generationen; ++g) {
        if (abbrechen.load(std::memory_order_relaxed)) {
            melde("interrupted; no output was written");
            return 130;
        }
        // GENERATION builds the next world in B from A; copying it back makes it current for
        // festhalten and the next step.
        GENERATION(A, B, *quelle);
        A = B;
        festhalten(g);
        fortschritt.melden(g);
    }

    if (bilanz) {
        puffer = Bilanz::csvKopf();
        ergebnis.csvZeile(saat, puffer);
        bilanz->schreibe(puffer);
    }
    if (gif) {
        // abschliessen runs even after a failed frame, and its bytes are written before the
        // combined result decides the exit.
        gifOk = gif->abschliessen() && gifOk;
        film->schreibe(gif->nehmen());
        if (!gifOk) {
            melde("cannot make the animation " + o.animation);
            return 1;
        }
    }
    if (diagramm) {
        // A missing zeichnen callback is treated like a failed drawing: both give an empty PNG and
        // exit status 1.
        const std::string png = u.zeichnen ? u.zeichnen(*verlauf) : std::string();
        if (png.empty()) {
            melde("cannot draw the chart for " + o.diagramm);
            return 1;
        }
        diagramm->schreibe(png);
    }
    // Everything is written out first; only when all of it went well do the
    // files take their places.
    Ausgabe* alle[] = {statistik.get(), dump.get(), protokoll.get(),
                       diagramm.get(),  film.get(), bilanz.get()};
    for (Ausgabe* a : alle) {
        if (a == nullptr) continue;
        // The first failing close returns 1 at once; later outputs stay unclosed and none is
        // renamed.
        if (const auto f = a->schliessen()) {
            melde(*f);
            return 1;
        }
    }
    for (Ausgabe* a : alle) {
        if (a == nullptr) continue;
        if (const auto f = a->umbenennen()) {
            melde(*f);
            return 1;
        }
    }
    return 0;
}

} // namespace sim

#include "sim/simulation.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <variant>

#include "aufruf/melder.h"
#include "bilder/animation.h"
#include "dateien/ausgaben.h"
#include "dateien/beschreibung.h"
#include "dateien/weltdatei.h"
#include "ensemble/ensemble.h"
#include "ensemble/fortsetzen.h"
#include "ensemble/lauf.h"
#include "ensemble/start.h"
#include "ensemble/verbinden.h"
#include "herkunft/herkunft.h"
#include "sim/optionen.h"
#include "treiber/treiber.h"
#include "zaehlen/erfassung.h"

namespace sim {

using namespace dezezorizari;

namespace {

// Passes every draw on and writes it down as "n v".
class ProtokollQuelle final : public Zufallsquelle {
public:
    ProtokollQuelle(Zufallsquelle& innen, Ausgabe& aus) : innen_(innen), aus_(aus) {}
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

// The chart into its output, or why it could not be drawn; a runner without
// a painter cannot draw it.
std::optional<Fehler> diagrammAblegen(const aufruf::Ergebnis<std::string>& png, Ausgabe& diagramm) {
    if (const auto* f = std::get_if<Fehler>(&png))
        return Fehler{f->status, f->text + " for " + diagramm.name()};
    diagramm.schreibe(std::get<std::string>(png));
    return std::nullopt;
}

const Fehler KEIN_MALER{FEHLSCHLAG, "cannot draw the chart"};

constexpr const char* PROGRAMM = "dazodizi-sim";

// The record beside the table in place `nummer`, where it has room for one.
void beschreiben(const Ausgaben& aus, std::size_t nummer, herkunft::Herkunft h,
                 std::string_view kopf) {
    Ausgabe* neben = aus.beschreibung(nummer);
    if (neben == nullptr) return;
    h.url = aus.url(nummer);
    h.spalten = herkunft::spalten(kopf);
    neben->schreibe(herkunft::schreiben(h));
}

// The parameter columns of a run's rows, where the run has parameters.
std::string spaltenVon(const Optionen& o, const Parameter& p) {
    return o.versuch.an() ? spalten(p) : std::string();
}
std::string spaltenKopfVon(const Optionen& o) {
    return o.versuch.an() ? spaltenKopf() : std::string();
}

// The counts' header: an ensemble's has the seed in front, and the
// parameter columns before it where the run has parameters.
std::string statistikKopf(const Optionen& o, bool ensemble) {
    return spaltenKopfVon(o) + (ensemble ? "seed," : "") + std::string(Zaehlung::csvKopf());
}
std::string bilanzKopf(const Optionen& o) {
    return spaltenKopfVon(o) + Bilanz::csvKopf();
}

// The second side of an Abweichung, as a command or a file has it.
std::string hat(const herkunft::Abweichung& a) {
    return a.b ? "has " + a.option + " " + *a.b : "has no " + a.option;
}

// The record beside `tabelle`, checked against `befehl`: FALSCH naming the
// first option that changes results where they differ; a note where there
// is none, or where another version made it.
std::variant<std::optional<herkunft::Herkunft>, Fehler>
herkunftPruefen(const std::string& tabelle, const herkunft::Herkunft& befehl, const Melder& melde,
                const std::string& wer) {
    auto gelesen = beschreibungLesen(tabelle);
    if (auto* f = std::get_if<Fehler>(&gelesen)) return std::move(*f);
    auto& h = std::get<std::optional<herkunft::Herkunft>>(gelesen);
    if (!h) return h;
    if (auto a = herkunft::abweichung(*h, befehl))
        return Fehler{FALSCH, tabelle + " was made " + herkunft::gemacht(a->option, a->a) + "; " +
                                  wer + " " + hat(*a)};
    if (h->version != befehl.version || h->programm != befehl.programm)
        melde(tabelle + " was made by " + h->programm + " " + h->version + ", " + wer + " by " +
              befehl.programm + " " + befehl.version);
    return h;
}

std::string ohneBeschreibung(const std::string& tabelle) {
    return tabelle + " has no metadata beside it (" + tabelle + std::string(herkunft::ENDUNG) +
           "); the options it was made with are not checked";
}

// One run with every output there is for one run, by the parameters p.
std::optional<Fehler> einzeln(const Optionen& o, const Start& start,
                              std::optional<std::uint64_t> saat, const Parameter& p,
                              const Ausgaben& aus, const Umgebung& u) {
    Ausgabe* const statistik = aus[STATISTIK];
    Ausgabe* const dump = aus[DUMP];
    Ausgabe* const film = aus[FILM];
    Mt19937Quelle mt = start.quelle ? *start.quelle : Mt19937Quelle(*saat);
    std::optional<ProtokollQuelle> mitProtokoll;
    if (aus[PROTOKOLL] != nullptr) mitProtokoll.emplace(mt, *aus[PROTOKOLL]);
    Zufallsquelle* quelle = &mt;
    if (mitProtokoll) quelle = &*mitProtokoll;

    std::optional<animation::Gif> gif;
    if (film != nullptr) gif.emplace();
    bool gifOk = true;
    Bedarf bedarf;
    bedarf.zeilen = statistik != nullptr;
    bedarf.verlauf = aus[DIAGRAMM] != nullptr;
    bedarf.grenze = {o.generationen, o.bisKulturen};
    bedarf.erste = start.generation;
    bedarf.vorn = spaltenVon(o, p);
    Erfassung erfassung(bedarf);
    std::string puffer;
    std::optional<RAUM> letzteWelt;
    std::uint64_t letzte = 0;
    // A world made by parameters names them.
    const std::optional<Parameter> kopfParameter =
        o.versuch.an() || p != Parameter{} ? std::optional(p) : std::nullopt;

    if (statistik != nullptr) statistik->schreibe(statistikKopf(o, false));
    bool fertig = false;
    {
        Fortschritt fortschritt(u.fehler, u.terminal && !o.leise, 1, o.generationen,
                                u.fortschrittAb);
        // The world of every generation is looked at only for a dump, an
        // animation or the trace of the draws.
        treiber::Lauf lauf;
        lauf.geladen = start.welt();
        lauf.parameter = p;
        lauf.grenze = bedarf.grenze;
        lauf.zaehlen = erfassung.zaehlt();
        lauf.jedeWelt = dump != nullptr || gif || mitProtokoll;
        lauf.abbrechen = &abbrechen;
        fertig = treiber::laufen(lauf, *quelle, [&](const treiber::Stand& stand) {
            const std::uint64_t g = start.generation + stand.nummer;
            erfassung.hinzu(stand);
            if (stand.letzte && aus[SICHERUNG] != nullptr) letzteWelt = stand.welt();
            letzte = g;
            if (statistik != nullptr) {
                statistik->schreibe(erfassung.zeilen());
                erfassung.zeilen().clear();
            }
            if (dump != nullptr) {
                puffer.clear();
                weltdatei::Kopf kopf{std::nullopt, g};
                kopf.parameter = kopfParameter;
                weltdatei::kopfSchreiben(kopf, puffer);
                weltdatei::schreiben(stand.welt(), puffer);
                dump->schreibe(puffer);
            }
            if (gif) {
                gifOk = gifOk && gif->bild(stand.welt());
                film->schreibe(gif->nehmen());
            }
            if (g % 1024 == 0 && g > 0) fortschritt.generationen(1024);
        });
    }
    if (!fertig) return Fehler{ABGEBROCHEN, {}};
    if (letzteWelt) {
        puffer.clear();
        weltdatei::Kopf kopf = start.kopfDanach(saat, letzte, mt);
        kopf.parameter = kopfParameter;
        weltdatei::kopfSchreiben(kopf, puffer);
        weltdatei::schreiben(*letzteWelt, puffer);
        aus[SICHERUNG]->schreibe(puffer);
    }
    if (aus[BILANZ] != nullptr) {
        puffer = bilanzKopf(o) + spaltenVon(o, p);
        erfassung.bilanz().csvZeile(saat, puffer);
        aus[BILANZ]->schreibe(puffer);
    }
    if (gif) {
        gifOk = gif->abschliessen() && gifOk;
        film->schreibe(gif->nehmen());
        if (!gifOk) return Fehler{FEHLSCHLAG, "cannot make the animation " + film->name()};
    }
    if (aus[DIAGRAMM] == nullptr) return std::nullopt;
    return diagrammAblegen(u.zeichnen ? u.zeichnen(*erfassung.verlauf()) : KEIN_MALER,
                           *aus[DIAGRAMM]);
}

// 1234567 as "1,234,567", for counts of runs.
std::string tausender(std::uint64_t n) {
    const std::string ziffern = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) text += ',';
        text += ziffern[i];
    }
    return text;
}

// What a failed or interrupted ensemble leaves: a summary file keeps the rows
// of the runs that ended, and the message says which are missing; every
// other output stays as it was.
std::string verbleib(const Optionen& o, const ScharAuftrag& auftrag, Sammler& sammler,
                     Ausgaben& aus, const herkunft::Herkunft& befehl) {
    const std::vector<std::uint64_t> offen = sammler.nachtragen(auftrag.laeufe);
    const std::uint64_t gehalten = o.alleLaeufe() - offen.size();
    Ausgabe& bilanz = *aus[BILANZ];
    if (!bilanz.beiseite() || gehalten == 0) return aus.verbleib();
    std::string text;
    if (offen.size() < auftrag.laeufe) beschreiben(aus, BILANZ, befehl, bilanzKopf(o));
    if (auto fehler = offen.size() < auftrag.laeufe ? aus.behalten(BILANZ) : std::nullopt) {
        text = aufruf::worte(*fehler, aufruf::Stimme::Laeufer);
    } else {
        Fehlende fehlend;
        for (const std::uint64_t lauf : offen)
            fehlend.hinzu(auftrag.saat(lauf), auftrag.saat(lauf));
        text = bilanz.name() + " holds " + tausender(gehalten) + " of " +
               tausender(o.alleLaeufe()) + " runs; " + fehlend.text() + "; the same command ";
        text += o.fortsetzen ? "finishes it" : "with --resume finishes it";
    }
    const std::string sonst = aus.verbleib(BILANZ);
    return sonst.empty() ? text : text + "; " + sonst;
}

// Each point of the sweep by its values on the axes: "max-age=7 cultures=2".
std::vector<std::string> punktNamen(const auftrag::Versuch& v,
                                    const std::vector<Parameter>& punkte) {
    std::vector<std::string> namen;
    for (const Parameter& p : punkte) {
        std::string name;
        for (const auftrag::Achse& achse : v.achsen) {
            if (!name.empty()) name += ' ';
            name.append(art(achse.wer).name).append("=").append(wertText(p, achse.wer));
        }
        namen.push_back(std::move(name));
    }
    return namen;
}

// Runs with the seeds saat, saat+1, ...: a summary row each, the counts
// with the seed in front where asked for, and the ensemble's chart. With
// --resume, only the runs the summary lacks.
std::optional<Fehler> ensemble(const Optionen& o, const Start& start, std::uint64_t saat,
                               const std::vector<Parameter>& punkte, Ausgaben& aus,
                               const Umgebung& u, const herkunft::Herkunft& befehl) {
    Ausgabe* const statistik = aus[STATISTIK];
    ScharAuftrag auftrag = scharAuftrag(o, punkte, start, saat);
    auftrag.zeilen = statistik != nullptr;
    auftrag.vorLauf = u.vorLauf;
    std::vector<std::string> frueher;
    if (o.fortsetzen) {
        const std::string& datei = o.ausgaben[BILANZ];
        if (!aus[BILANZ]->beiseite())
            return Fehler{FALSCH,
                          "option --resume completes a regular file, which " + datei + " is not"};
        const Melder melde(u.fehler);
        // The options that change results, as the table's record has them,
        // before any run: its last row alone cannot tell a run cut short by
        // --until from one that would have gone on. And before its rows,
        // which name the parameters of another command only as a point
        // this one does not have.
        auto beschrieben = herkunftPruefen(datei, befehl, melde, "this command");
        if (auto* fehler = std::get_if<Fehler>(&beschrieben)) return std::move(*fehler);
        auto gelesen = bestandLesen(datei, auftrag);
        if (auto* fehler = std::get_if<Fehler>(&gelesen)) return std::move(*fehler);
        const Bestand& bestand = std::get<Bestand>(gelesen);
        if (!std::get<std::optional<herkunft::Herkunft>>(beschrieben) &&
            (!bestand.zeilen.empty() || bestand.schnitt))
            melde(ohneBeschreibung(datei) + " but by its last row");
        if (bestand.schnitt)
            melde(*bestand.schnitt + ": the last line is cut off; its run is made again");
        if (!bestand.zeilen.empty()) {
            ScharAuftrag letzte = auftrag;
            letzte.nummern = {bestand.zeilen.back().first};
            melde(datei + " holds " + tausender(bestand.zeilen.size()) + " of " +
                  tausender(o.alleLaeufe()) + " runs; the row of seed " +
                  std::to_string(letzte.saat(0)) + " is made again to check them");
            if (auto fehler = nachrechnen(auftrag, bestand, datei)) return fehler;
        }
        frueher = aufteilen(bestand, auftrag);
    }
    auftrag.jobs = o.jobsFuer(auftrag.laeufe);
    std::vector<Schar> scharen;
    if (aus[DIAGRAMM] != nullptr) {
        scharen.assign(std::max<std::size_t>(punkte.size(), 1),
                       Schar(o.generationen, PUNKTE, o.bisKulturen.has_value()));
        auftrag.scharen = &scharen;
    }

    if (statistik != nullptr) statistik->schreibe(statistikKopf(o, true));
    aus[BILANZ]->schreibe(bilanzKopf(o));
    Sammler sammler(
        statistik, *aus[BILANZ],
        auftrag.scharen == nullptr ? Sammler::Scharziel{}
                                   : [&auftrag](std::uint64_t lauf) { return auftrag.schar(lauf); },
        std::move(frueher));
    std::optional<Fehler> fehler;
    {
        Fortschritt fortschritt(u.fehler, u.terminal && !o.leise, auftrag.laeufe, o.generationen,
                                u.fortschrittAb);
        fehler = scharLaufen(auftrag, sammler, fortschritt);
    }
    if (fehler) {
        const std::string bleibt = verbleib(o, auftrag, sammler, aus, befehl);
        fehler->text =
            fehler->status == ABGEBROCHEN ? "interrupted; " + bleibt : fehler->text + "; " + bleibt;
        return fehler;
    }
    sammler.nachtragen(auftrag.laeufe);
    if (aus[DIAGRAMM] == nullptr) return std::nullopt;
    if (scharen.size() == 1)
        return diagrammAblegen(u.scharZeichnen ? u.scharZeichnen(scharen.front()) : KEIN_MALER,
                               *aus[DIAGRAMM]);
    return diagrammAblegen(u.sweepZeichnen ? u.sweepZeichnen(scharen, punktNamen(o.versuch, punkte))
                                           : KEIN_MALER,
                           *aus[DIAGRAMM]);
}

// Summaries joined into one, written by the same rule as every output.
// Summaries whose records differ in an option that changes results are
// refused, and the joined summary gets the record they share.
std::optional<Fehler> zusammenfuegen(const Optionen& o, const Umgebung& u) {
    const Melder melde(u.fehler);
    std::optional<herkunft::Herkunft> gemeinsam;
    std::string erste;
    for (const std::string& datei : o.verbinden) {
        auto gelesen =
            gemeinsam ? herkunftPruefen(datei, *gemeinsam, melde, erste) : beschreibungLesen(datei);
        if (auto* fehler = std::get_if<Fehler>(&gelesen)) {
            if (gemeinsam && fehler->datei.empty()) {
                std::string vorn = "cannot join ";
                vorn.append(datei).append(" to ").append(erste).append(": ");
                fehler->text.insert(0, vorn);
            }
            return std::move(*fehler);
        }
        auto& h = std::get<std::optional<herkunft::Herkunft>>(gelesen);
        if (!h) {
            melde(ohneBeschreibung(datei));
        } else if (!gemeinsam) {
            gemeinsam = std::move(h);
            erste = datei;
        }
    }
    Pfade pfade;
    pfade[BILANZ] = o.ausgaben[BILANZ];
    Ausgaben aus;
    if (auto f = aus.oeffnen(pfade, true, u.aus)) return f;
    Spanne spanne;
    if (auto f = verbinden(o.verbinden, *aus[BILANZ], &spanne)) return f;
    if (gemeinsam) {
        herkunft::Herkunft h = std::move(*gemeinsam);
        h.programm = PROGRAMM;
        h.version = DAZODIZI_VERSION;
        h.ersteSaat = spanne.erste;
        h.laeufe = spanne.anzahl;
        h.erstellt = herkunft::zeitpunkt(std::time(nullptr));
        const bool spaltig = !h.parameter.empty() || !h.sweep.empty();
        beschreiben(aus, BILANZ, std::move(h),
                    (spaltig ? spaltenKopf() : std::string()) + Bilanz::csvKopf());
    } else {
        aus.unbeschrieben(BILANZ);
    }
    return aus.abschliessen();
}

// The outputs put in place after a run that went well; what a run that did
// not leaves.
std::optional<Fehler> abschluss(const Optionen& o, std::optional<Fehler> fehler, Ausgaben& aus,
                                const herkunft::Herkunft& befehl, bool ensemble) {
    if (!fehler) {
        beschreiben(aus, STATISTIK, befehl, statistikKopf(o, ensemble));
        beschreiben(aus, BILANZ, befehl, bilanzKopf(o));
        return aus.abschliessen();
    }
    if (fehler->status == ABGEBROCHEN && fehler->text.empty())
        fehler->text = "interrupted; " + aus.verbleib();
    return fehler;
}

// Every step of a run, each returning what went wrong.
std::optional<Fehler> ausfuehren(const Optionen& o, const Umgebung& u) {
    if (!o.verbinden.empty()) return zusammenfuegen(o, u);

    Start start;
    auftrag::Versuch versuch = o.versuch;
    if (!o.laden.empty()) {
        auto gelesen = weltdatei::laden(o.laden);
        if (auto* fehler = std::get_if<Fehler>(&gelesen)) return std::move(*fehler);
        const auto& inhalt = std::get<weltdatei::Inhalt>(gelesen);
        if (inhalt.kopf.parameter)
            if (auto fehler = versuch.geladen(*inhalt.kopf.parameter, o.laden, "param"))
                return fehler;
        auto gestartet = startVon(inhalt, o.saat || o.alleLaeufe() > 1, o.generationen, o.laden);
        if (auto* fehler = std::get_if<Fehler>(&gestartet)) return std::move(*fehler);
        start = std::get<Start>(std::move(gestartet));
    }
    const std::vector<Parameter> punkte = versuch.punkte();
    Ausgaben aus;
    if (auto fehler = aus.oeffnen(o.ausgaben, o.alleLaeufe() > 1, u.aus)) return fehler;

    const Melder melde(u.fehler);
    if (start.quelle) {
        melde("the random state of " + o.laden + " at generation " +
              std::to_string(start.generation));
        const herkunft::Herkunft befehl =
            herkunft::fuer(o, std::nullopt, fingerabdruck(o.laden), PROGRAMM, DAZODIZI_VERSION,
                           std::time(nullptr));
        return abschluss(o, einzeln(o, start, std::nullopt, punkte.front(), aus, u), aus, befehl,
                         false);
    }
    const std::uint64_t saat = o.ersteSaat();
    const std::string jePunkt =
        punkte.size() > 1 ? " at each of " + std::to_string(punkte.size()) + " points" : "";
    if (o.laeufe == 1) {
        melde("seed " + std::to_string(saat) + jePunkt);
    } else {
        const std::uint64_t letzte = saat + (o.laeufe - 1);
        melde("seeds " + std::to_string(saat) + " to " + std::to_string(letzte) + jePunkt);
    }
    const herkunft::Herkunft befehl = herkunft::fuer(o, saat, fingerabdruck(o.laden), PROGRAMM,
                                                     DAZODIZI_VERSION, std::time(nullptr));
    return abschluss(o,
                     o.alleLaeufe() == 1 ? einzeln(o, start, saat, punkte.front(), aus, u)
                                         : ensemble(o, start, saat, punkte, aus, u, befehl),
                     aus, befehl, o.alleLaeufe() > 1);
}

} // namespace

int laufen(const std::vector<std::string>& args, const Umgebung& u) {
    const Melder melde(u.fehler);
    const auto gelesen = optionenLesen(args);
    if (const auto* fehler = std::get_if<Fehler>(&gelesen)) {
        melde(aufruf::worte(*fehler, aufruf::Stimme::Laeufer));
        std::fputs("Try 'dazodizi-sim --help' for more information.\n", u.fehler);
        return fehler->status;
    }
    const Optionen& o = std::get<Optionen>(gelesen);
    if (o.hilfe) return std::fputs(hilfeText().c_str(), u.aus) < 0 ? FEHLSCHLAG : GUT;
    if (o.version)
        return std::fputs("dazodizi-sim " DAZODIZI_VERSION "\n", u.aus) < 0 ? FEHLSCHLAG : GUT;
    const auto fehler = ausfuehren(o, u);
    if (!fehler) return GUT;
    melde(aufruf::worte(*fehler, aufruf::Stimme::Laeufer));
    return fehler->status == ABGEBROCHEN ? abbruchStatus() : fehler->status;
}

} // namespace sim

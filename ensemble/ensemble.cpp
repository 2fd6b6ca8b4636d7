/*
 * Builds an ensemble from a request and runs it, each run with a fresh generator seeded by its own
 * seed. A run's output thus depends on its seed and the request, not on the process that runs it.
 * einLauf drives one run and hands its counts, progress and summary row to a Bote. scharLaufen
 * chooses that Bote: the workers' pipes when there are several jobs and runs, else Direkt straight
 * into the Sammler.
 */
#include "ensemble/ensemble.h"

#include <string>
#include <utility>

#include "ensemble/arbeiter.h"
#include "treiber/treiber.h"
#include "zaehlen/erfassung.h"

namespace sim {

ScharAuftrag scharAuftrag(const auftrag::Auftrag& o, std::vector<dezezorizari::Parameter> punkte,
                          const Start& start, std::uint64_t saat) {
    ScharAuftrag auftrag;
    auftrag.geladen = start.welt();
    auftrag.ersteGeneration = start.generation;
    auftrag.generationen = o.generationen;
    auftrag.ersteSaat = saat;
    auftrag.laeufe = o.alleLaeufe();
    auftrag.jePunkt = o.laeufe;
    auftrag.punkte = std::move(punkte);
    auftrag.spalten = o.versuch.an();
    auftrag.jobs = o.jobsFuer(auftrag.laeufe);
    auftrag.bisKulturen = o.bisKulturen;
    return auftrag;
}

using namespace dezezorizari;

namespace {

// Pending count lines are sent once they reach 64 KiB, so they go out in pieces of about this size
// rather than all at a run's end.
constexpr std::size_t STUECK = 1 << 16; // counts sent on in pieces of this size
constexpr std::uint64_t TAKT = 256;     // generations between two progress reports

// Hands a run's pieces straight to the Sammler and Fortschritt, for runs done in this process.
class Direkt final : public Bote {
public:
    Direkt(Sammler& sammler, Fortschritt& fortschritt)
        : sammler_(sammler), fortschritt_(fortschritt) {}
    void zeilen(std::uint64_t lauf, std::string_view text) override { sammler_.zeilen(lauf, text); }
    void generationen(std::uint64_t dazu) override { fortschritt_.generationen(dazu); }
    void ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur) override {
        sammler_.ende(lauf, bilanzZeile, spur);
        fortschritt_.laufFertig();
    }

private:
    Sammler& sammler_;
    Fortschritt& fortschritt_;
};

} // namespace

std::string ScharAuftrag::vorn(std::uint64_t lauf) const {
    return (spalten ? dezezorizari::spalten(parameter(lauf)) : std::string()) +
           std::to_string(saat(lauf)) + ",";
}

bool einLauf(const ScharAuftrag& a, std::uint64_t lauf, const Einteilung* einteilung, Bote& bote) {
    const std::uint64_t saat = a.saat(lauf);
    Mt19937Quelle q(saat);
    Bedarf bedarf;
    bedarf.zeilen = a.zeilen;
    bedarf.vorn = a.vorn(lauf);
    bedarf.spur = einteilung;
    bedarf.grenze = {a.generationen, a.bisKulturen};
    bedarf.erste = a.ersteGeneration;
    Erfassung erfassung(bedarf);
    treiber::Lauf einer;
    einer.geladen = a.geladen;
    einer.parameter = a.parameter(lauf);
    einer.grenze = bedarf.grenze;
    einer.zaehlen = erfassung.zaehlt();
    einer.abbrechen = a.abbrechen;
    std::uint64_t seitBericht = 0;
    const bool fertig = treiber::laufen(einer, q, [&](const treiber::Stand& stand) {
        erfassung.hinzu(stand);
        if (erfassung.zeilen().size() >= STUECK) {
            bote.zeilen(lauf, erfassung.zeilen());
            erfassung.zeilen().clear();
        }
        // Stands numbered 0 are not counted. Every 256 counted ones go out as one report, and
        // whatever is left after the run goes in a last one.
        if (stand.nummer > 0 && ++seitBericht == TAKT) {
            bote.generationen(seitBericht);
            seitBericht = 0;
        }
    });
    // An interrupted run sends neither its last lines nor an end, so it leaves no summary row.
    if (!fertig) return false;
    if (!erfassung.zeilen().empty()) bote.zeilen(lauf, erfassung.zeilen());
    bote.generationen(seitBericht);
    std::string zeile = a.spalten ? dezezorizari::spalten(einer.parameter) : std::string();
    // The summary row is the parameter columns where asked for, then what csvZeile makes for this
    // seed.
    erfassung.bilanz().csvZeile(saat, zeile);
    bote.ende(lauf, zeile, erfassung.spur() ? &*erfassung.spur() : nullptr);
    return true;
}

std::optional<Fehler> scharLaufen(const ScharAuftrag& auftrag, Sammler& sammler,
                                  Fortschritt& fortschritt) {
    // One Einteilung serves every run: that of the first course.
    const Einteilung* einteilung =
        auftrag.scharen != nullptr ? &auftrag.scharen->front().einteilung() : nullptr;
    // Workers are used only with at least two jobs and two runs. Otherwise the runs go one after
    // another here and stop at the first interrupted one.
    if (auftrag.jobs > 1 && auftrag.laeufe > 1) {
        Arbeit arbeit;
        arbeit.laeufe = auftrag.laeufe;
        arbeit.jobs = auftrag.jobs;
        arbeit.abbrechen = auftrag.abbrechen;
        // The lambdas hold auftrag and einteilung by reference; each worker uses its own copy of
        // them, made by fork.
        arbeit.lauf = [&](std::uint64_t lauf, Bote& bote) {
            if (auftrag.vorLauf) auftrag.vorLauf(lauf);
            return einLauf(auftrag, lauf, einteilung, bote);
        };
        arbeit.saat = [&](std::uint64_t lauf) { return auftrag.saat(lauf); };
        return arbeiterLaufen(arbeit, sammler, fortschritt, einteilung);
    }
    Direkt direkt(sammler, fortschritt);
    for (std::uint64_t lauf = 0; lauf < auftrag.laeufe; ++lauf) {
        if (auftrag.vorLauf) auftrag.vorLauf(lauf);
        if (!einLauf(auftrag, lauf, einteilung, direkt)) return Fehler{ABGEBROCHEN, {}};
    }
    return std::nullopt;
}

} // namespace sim

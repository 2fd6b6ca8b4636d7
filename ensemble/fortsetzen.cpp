/*
 * Resumes an ensemble from its summary file. bestandLesen reads the rows already written and gives
 * each its run number. nachrechnen reruns the last of them to check that the same options made the
 * file. aufteilen cuts the request down to the missing runs, with frueher[i] holding the kept rows
 * before the i-th missing run.
 */
#include "ensemble/fortsetzen.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "ensemble/verbinden.h"

namespace sim {

namespace {

// Keeps the summary row of the run it is handed; the counts are not asked for.
class Pruefer final : public Bote {
public:
    void zeilen(std::uint64_t, std::string_view) override {}
    void generationen(std::uint64_t) override {}
    void ende(std::uint64_t, std::string_view bilanzZeile, const Spur*) override {
        zeile = bilanzZeile;
    }
    std::string zeile;
};

} // namespace

std::variant<Bestand, Fehler> bestandLesen(const std::string& datei, const ScharAuftrag& auftrag) {
    Bestand bestand;
    struct stat info {};
    // A missing file means nothing is kept yet; any other stat failure is left to the reader to
    // report.
    if (::stat(datei.c_str(), &info) != 0 && errno == ENOENT) return bestand;
    Leser leser(datei);
    leser.schnittUebergehen();
    if (auto fehler = leser.oeffnen(summenKopf(auftrag.spalten))) return *fehler;
    const std::uint64_t ersteSaat = auftrag.ersteSaat;
    // Seeds run from ersteSaat to ersteSaat + jePunkt - 1, where jePunkt is all the runs when
    // there is one point: with 100 and 5, seeds 100 to 104.
    const std::uint64_t jePunkt = auftrag.jePunkt == 0 ? auftrag.laeufe : auftrag.jePunkt;
    const std::uint64_t letzte = ersteSaat + (jePunkt - 1);
    std::map<std::string, std::size_t> punkte;
    for (const dezezorizari::Parameter& p : auftrag.punkte)
        punkte.emplace(dezezorizari::spalten(p), punkte.size());
    for (;;) {
        const auto zeile = leser.weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (!std::get<bool>(zeile)) break;
        if (leser.saat() < ersteSaat || leser.saat() > letzte)
            return leser.falsch("seed " + std::to_string(leser.saat()) +
                                " is not one of this ensemble's seeds " +
                                std::to_string(ersteSaat) + " to " + std::to_string(letzte));
        std::size_t punkt = 0;
        if (auftrag.spalten) {
            const auto gefunden = punkte.find(leser.punkt());
            if (gefunden == punkte.end())
                return leser.falsch("the parameters " + leser.punkt() +
                                    " are no point of this sweep");
            punkt = gefunden->second;
        }
        // With 5 runs a point and first seed 100, seed 103 at point 2 is run 2 * 5 + 3 = 13.
        // Numbers must rise strictly, which rules out repeated rows and rows out of order.
        const std::uint64_t nummer = auftrag.nummerVon(punkt, leser.saat());
        if (!bestand.zeilen.empty() && nummer <= bestand.zeilen.back().first)
            return leser.falsch("the parameters " + leser.punkt() +
                                " come after a later point of the sweep");
        bestand.zeilen.emplace_back(nummer, leser.text() + "\n");
    }
    // Where the reader found the file cut off, the place it reports is kept.
    if (leser.abgeschnitten()) bestand.schnitt = leser.stelle();
    return bestand;
}

std::optional<Fehler> nachrechnen(const ScharAuftrag& auftrag, const Bestand& bestand,
                                  const std::string& datei) {
    // Needs at least one kept row. Only that row's run is rerun, without counts or chart, and its
    // row must match byte for byte.
    const auto& [nummer, zeile] = bestand.zeilen.back();
    ScharAuftrag einer = auftrag;
    einer.nummern = {nummer};
    einer.laeufe = 1;
    const std::uint64_t saat = einer.saat(0);
    einer.zeilen = false;
    einer.scharen = nullptr;
    Pruefer pruefer;
    if (!einLauf(einer, 0, nullptr, pruefer)) return Fehler{ABGEBROCHEN, {}};
    if (pruefer.zeile == zeile) return std::nullopt;
    return Fehler{FALSCH, datei + " was made with other options: the row of seed " +
                              std::to_string(saat) + " differs"};
}

std::vector<std::string> aufteilen(const Bestand& bestand, ScharAuftrag& auftrag) {
    std::vector<std::string> frueher(1);
    std::vector<std::uint64_t> nummern;
    auto alt = bestand.zeilen.begin();
    // Runs and kept rows both rise in number, so one pass matches them. With 5 runs and rows 0, 1
    // and 3 kept, the missing runs are 2 and 4, and frueher holds rows 0 and 1, then row 3, then
    // nothing.
    for (std::uint64_t lauf = 0; lauf < auftrag.laeufe; ++lauf) {
        const std::uint64_t nummer = auftrag.nummer(lauf);
        if (alt != bestand.zeilen.end() && alt->first == nummer) {
            frueher.back() += alt->second;
            ++alt;
            continue;
        }
        nummern.push_back(nummer);
        frueher.emplace_back();
    }
    auftrag.nummern = std::move(nummern);
    auftrag.laeufe = auftrag.nummern.size();
    return frueher;
}

} // namespace sim

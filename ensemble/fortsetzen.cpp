#include "ensemble/fortsetzen.h"

#include <cerrno>
#include <cstring>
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

std::variant<Bestand, Fehler> bestandLesen(const std::string& datei, std::uint64_t ersteSaat,
                                           std::uint64_t laeufe) {
    Bestand bestand;
    struct stat info {};
    if (::stat(datei.c_str(), &info) != 0 && errno == ENOENT) return bestand;
    Leser leser(datei);
    leser.schnittUebergehen();
    if (auto fehler = leser.oeffnen(summenKopf())) return *fehler;
    const std::uint64_t letzte = ersteSaat + (laeufe - 1);
    for (;;) {
        const auto zeile = leser.weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (!std::get<bool>(zeile)) break;
        if (leser.saat() < ersteSaat || leser.saat() > letzte)
            return leser.falsch("seed " + std::to_string(leser.saat()) +
                                " is not one of this ensemble's seeds " +
                                std::to_string(ersteSaat) + " to " + std::to_string(letzte));
        bestand.zeilen.emplace_back(leser.saat(), leser.text() + "\n");
    }
    if (leser.abgeschnitten()) bestand.schnitt = leser.stelle();
    return bestand;
}

std::optional<Fehler> nachrechnen(const ScharAuftrag& auftrag, const Bestand& bestand,
                                  const std::string& datei) {
    const auto& [saat, zeile] = bestand.zeilen.back();
    ScharAuftrag einer = auftrag;
    einer.saaten = {saat};
    einer.laeufe = 1;
    einer.zeilen = false;
    einer.schar = nullptr;
    Pruefer pruefer;
    if (!einLauf(einer, 0, nullptr, pruefer)) return Fehler{ABGEBROCHEN, {}};
    if (pruefer.zeile == zeile) return std::nullopt;
    return Fehler{FALSCH, datei + " was made with other options: the row of seed " +
                              std::to_string(saat) + " differs"};
}

std::vector<std::string> aufteilen(const Bestand& bestand, ScharAuftrag& auftrag) {
    std::vector<std::string> frueher(1);
    std::vector<std::uint64_t> saaten;
    auto alt = bestand.zeilen.begin();
    for (std::uint64_t lauf = 0; lauf < auftrag.laeufe; ++lauf) {
        const std::uint64_t saat = auftrag.saat(lauf);
        if (alt != bestand.zeilen.end() && alt->first == saat) {
            frueher.back() += alt->second;
            ++alt;
            continue;
        }
        saaten.push_back(saat);
        frueher.emplace_back();
    }
    auftrag.saaten = std::move(saaten);
    auftrag.laeufe = auftrag.saaten.size();
    return frueher;
}

} // namespace sim

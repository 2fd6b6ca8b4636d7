#include "gezaehlt.h"

#include "erfassung.h"
#include "lauf.h"

namespace sim {

using namespace dezezorizari;

bool gezaehltLaufen(const RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, Zufallsquelle& q,
                    const JedeZaehlung& jede) {
    Bedarf bedarf;
    bedarf.generationen = generationen;
    bedarf.bisKulturen = bisKulturen;
    Erfassung erfassung(bedarf);
    return durchlaufen(geladen, generationen, q, true,
                       [&](std::uint64_t g, const RAUM& w, const BESTAND* bestand) {
                           jede(g, Zaehlung::aus(*bestand));
                           return erfassung.hinzu(g, w, bestand);
                       });
}

} // namespace sim

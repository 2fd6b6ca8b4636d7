/*
 * Runs a world, handing each generation's number and counts to the caller's callback. An Erfassung
 * set up with the generation limit and the culture bound takes each state, and what its hinzu
 * returns is what the callback returns to durchlaufen.
 */
#include "sim/laufen/gezaehlt.h"

#include "sim/erfassen/erfassung.h"
#include "sim/laufen/lauf.h"

namespace sim {

using namespace dezezorizari;

bool gezaehltLaufen(const RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, Zufallsquelle& q,
                    const JedeZaehlung& jede) {
    Bedarf bedarf;
    bedarf.generationen = generationen;
    bedarf.bisKulturen = bisKulturen;
    Erfassung erfassung(bedarf);
    return durchlaufen(geladen, generationen, q, true, false, [&](const Stand& stand) {
        jede(stand.nummer, Zaehlung::aus(*stand.bestand));
        return erfassung.hinzu(stand);
    });
}

} // namespace sim

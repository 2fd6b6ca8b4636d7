/*
 * Sets up one counting run for the driver from the caller's world, parameters, generation limit
 * and stop flag, and hands each state the driver reports to `jede` as a Zaehlung.
 */
#include "ensemble/gezaehlt.h"

#include "treiber/treiber.h"

namespace sim {

using namespace dezezorizari;

bool gezaehltLaufen(const RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, Zufallsquelle& q, const JedeZaehlung& jede,
                    const std::atomic<bool>& halt) {
    // Without parameters of its own, the run uses a default-constructed Parameter.
    return gezaehltLaufen(geladen, generationen, bisKulturen, Parameter{}, q, jede, halt);
}

bool gezaehltLaufen(const RAUM* geladen, std::uint64_t generationen,
                    std::optional<unsigned> bisKulturen, const Parameter& p, Zufallsquelle& q,
                    const JedeZaehlung& jede, const std::atomic<bool>& halt) {
    treiber::Lauf lauf;
    lauf.geladen = geladen;
    lauf.parameter = p;
    lauf.grenze = {generationen, bisKulturen};
    lauf.zaehlen = true;
    lauf.abbrechen = &halt;
    // Returns what treiber::laufen returns. Each Stand becomes a Zaehlung of its bestand, passed
    // on with stand.nummer as the generation.
    return treiber::laufen(lauf, q, [&](const treiber::Stand& stand) {
        jede(stand.nummer, Zaehlung::aus(*stand.bestand));
    });
}

} // namespace sim

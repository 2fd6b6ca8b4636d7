/*
 * Gathers, for each generation, what the requested outputs need: counts as CSV lines, a chart
 * course, the summary and an optional trace. It also decides when a run stops by culture count.
 */
#include "erfassung.h"

#include "diagramm.h"

namespace sim {

Erfassung::Erfassung(const Bedarf& bedarf) : bedarf_(bedarf) {
    if (bedarf.verlauf)
        verlauf_ = bedarf.bisKulturen ? Verlauf::offen(DIAGRAMM_BREITE)
                                      : Verlauf(bedarf.generationen, DIAGRAMM_BREITE);
    if (bedarf.spur != nullptr) spur_.emplace(*bedarf.spur);
    if (bedarf.zeilen) zeilen_.reserve(1 << 17);
}

bool Erfassung::hinzu(std::uint64_t generation, const dezezorizari::RAUM& welt) {
    Lage lage;
    // A full census is made only when lines or a chart need it; otherwise only the Lage is taken.
    if (bedarf_.zeilen || verlauf_) {
        const Zaehlung z = Zaehlung::von(welt);
        lage = z.lage();
        if (bedarf_.zeilen) {
            zeilen_ += bedarf_.vorn;
            z.csvZeile(generation, zeilen_);
        }
        if (verlauf_) verlauf_->hinzu(generation, z);
    } else {
        lage = Lage::von(welt);
    }
    bilanz_.hinzu(generation, lage);
    if (spur_) spur_->hinzu(generation, lage);
    // Example: with a limit of 1, the run stops at the first generation with one culture or none.
    const bool gestoppt = bedarf_.bisKulturen && lage.anzahlKulturen() <= *bedarf_.bisKulturen;
    // The trace is ended once: at the stop, or at the last generation.
    if (spur_ && (gestoppt || generation == bedarf_.generationen)) spur_->ende(gestoppt);
    return gestoppt;
}

} // namespace sim

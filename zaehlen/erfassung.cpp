/*
 * Passes each generation from the driver to what a Bedarf asks for: CSV lines, one run's chart
 * course, an ensemble's track, and always the summary. A census is made only when the driver's
 * state carries a Bestand.
 */
#include "zaehlen/erfassung.h"

#include <utility>

namespace sim {

Erfassung::Erfassung(Bedarf bedarf) : bedarf_(std::move(bedarf)) {
    // When the run ends at a culture count its length is unknown, so the course is open and widens
    // its points as it goes.
    if (bedarf_.verlauf)
        verlauf_ = bedarf_.grenze.bisKulturen ? Verlauf::offen(PUNKTE)
                                              : Verlauf(bedarf_.grenze.generationen, PUNKTE);
    if (bedarf_.spur != nullptr) spur_.emplace(*bedarf_.spur);
    if (bedarf_.zeilen) zeilen_.reserve(1 << 17);
}

void Erfassung::hinzu(const treiber::Stand& stand) {
    const std::uint64_t generation = stand.nummer;
    std::optional<Zaehlung> z;
    if (stand.bestand != nullptr) z = Zaehlung::aus(*stand.bestand);
    if (bedarf_.zeilen) {
        zeilen_ += bedarf_.vorn;
        // Rows and summary count from erste, while the chart course and track get the driver's own
        // generation number.
        z->csvZeile(bedarf_.erste + generation, zeilen_);
    }
    if (verlauf_) verlauf_->hinzu(generation, *z);
    bilanz_.hinzu(bedarf_.erste + generation, stand.kulturen);
    if (spur_) {
        spur_->hinzu(generation, z->lage());
        if (stand.letzte) spur_->ende(stand.gestoppt);
    }
    // Without a census, the living are counted once, for the summary's last
    // generation.
    if (stand.letzte) bilanz_.amEnde((z ? *z : Zaehlung::aus(stand.zaehlen())).lebende());
}

} // namespace sim

#include "sim/erfassen/erfassung.h"

#include <bit>
#include <utility>

namespace sim {

Erfassung::Erfassung(Bedarf bedarf) : bedarf_(std::move(bedarf)) {
    if (bedarf_.verlauf)
        verlauf_ =
            bedarf_.bisKulturen ? Verlauf::offen(PUNKTE) : Verlauf(bedarf_.generationen, PUNKTE);
    if (bedarf_.spur != nullptr) spur_.emplace(*bedarf_.spur);
    if (bedarf_.zeilen) zeilen_.reserve(1 << 17);
}

bool Erfassung::hinzu(const Stand& stand) {
    const std::uint64_t generation = stand.nummer;
    std::optional<Zaehlung> z;
    if (stand.bestand != nullptr) z = Zaehlung::aus(*stand.bestand);
    if (bedarf_.zeilen) {
        zeilen_ += bedarf_.vorn;
        z->csvZeile(generation, zeilen_);
    }
    if (verlauf_) verlauf_->hinzu(generation, *z);
    // Which cultures live, from the census where there is one, else from
    // the planes where the run keeps the world there.
    std::optional<Lage> lage;
    if (z) lage = z->lage();
    std::optional<std::uint16_t> kulturen = lage ? std::optional(lage->kulturen) : stand.kulturen();
    if (!kulturen) kulturen = folge_.naechste(stand.welt());
    bilanz_.hinzu(generation, *kulturen);
    const bool gestoppt = bedarf_.bisKulturen &&
                          static_cast<unsigned>(std::popcount(*kulturen)) <= *bedarf_.bisKulturen;
    const bool ende = gestoppt || generation == bedarf_.generationen;
    if (spur_) {
        spur_->hinzu(generation, *lage);
        if (ende) spur_->ende(gestoppt);
    }
    // Without a census, the living are counted once, for the summary's last
    // generation.
    if (ende) bilanz_.amEnde((z ? *z : Zaehlung::aus(stand.zaehlen())).lebende());
    return gestoppt;
}

} // namespace sim

#include "erfassung.h"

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

bool Erfassung::hinzu(std::uint64_t generation, const dezezorizari::RAUM& welt,
                      const dezezorizari::BESTAND* bestand) {
    std::optional<Zaehlung> z;
    if (bestand != nullptr) z = Zaehlung::aus(*bestand);
    if (bedarf_.zeilen) {
        zeilen_ += bedarf_.vorn;
        z->csvZeile(generation, zeilen_);
    }
    if (verlauf_) verlauf_->hinzu(generation, *z);
    // Which cultures live, from the census where there is one.
    std::optional<Lage> lage;
    if (z) lage = z->lage();
    const std::uint16_t kulturen = lage ? lage->kulturen : folge_.naechste(welt);
    bilanz_.hinzu(generation, kulturen);
    const bool gestoppt = bedarf_.bisKulturen &&
                          static_cast<unsigned>(std::popcount(kulturen)) <= *bedarf_.bisKulturen;
    const bool ende = gestoppt || generation == bedarf_.generationen;
    if (spur_) {
        spur_->hinzu(generation, *lage);
        if (ende) spur_->ende(gestoppt);
    }
    // Without a census, the living are counted once, for the summary's last
    // generation.
    if (ende) bilanz_.amEnde((z ? *z : Zaehlung::von(welt)).lebende());
    return gestoppt;
}

} // namespace sim

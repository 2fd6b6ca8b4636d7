/*
 * Serves a generation's world, cultures and census from A or from the fast sweep's planes,
 * whichever holds them.
 */
#include "sim/erfassen/stand.h"

#include "dezezorizari/generation.h"

namespace sim {

using namespace dezezorizari;

const RAUM& Stand::welt() const {
    // The planes are read into A at most once per Stand.
    if (inEbenen_ && !ausgelesen_ && EBENEN_GEPLANT()) EBENEN_AUSLESEN(A);
    ausgelesen_ = true;
    return A;
}

std::optional<std::uint16_t> Stand::kulturen() const {
    if (inEbenen_ && EBENEN_GEPLANT()) return EBENEN_KULTUREN();
    return std::nullopt;
}

BESTAND Stand::zaehlen() const {
    if (bestand != nullptr) return *bestand;
    if (inEbenen_) return EBENEN_GEZAEHLT();
    return ZAEHLEN(A);
}

} // namespace sim

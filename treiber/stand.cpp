/*
 * Reads the planes out into A at most once per Stand, and counts from the given census, else the
 * planes, else A.
 */
#include "treiber/stand.h"

#include "dezezorizari/generation.h"

namespace treiber {

using namespace dezezorizari;

const RAUM& Stand::welt() const {
    if (inEbenen_ && !ausgelesen_) EBENEN_AUSLESEN(A);
    ausgelesen_ = true;
    return A;
}

BESTAND Stand::zaehlen() const {
    if (bestand != nullptr) return *bestand;
    if (inEbenen_) return EBENEN_GEZAEHLT();
    return ZAEHLEN(A);
}

} // namespace treiber

// The sweep in the planes on 32-byte vectors, for processors with AVX2: this
// unit alone is compiled for AVX2, and schnell.cpp calls it only where the
// processor has it. A row of 80 cells is two whole vectors and a third that
// ends at its last cell (ebenen.h).
#include "dezezorizari/ebenen.h"

#ifndef __AVX2__
#error "schnell_breit.cpp is compiled for AVX2"
#endif

namespace dezezorizari::schnell::breit {

std::int32_t planen(const FELDER& welt, const ABGELEITET& N, FELDER& naechste, std::int16_t* ziehen,
                    const Parameter& P) {
    return schnell::planen<V32, FLAECHE>(welt, N, naechste.FELD, SCHRITT + 1, SCHRITT, ziehen, P);
}

void ableiten(FELDER& F, ABGELEITET& N, std::uint16_t& kulturen) {
    schnell::ableiten<V32, Zweck::WEITER>(F, N, kulturen);
}

} // namespace dezezorizari::schnell::breit

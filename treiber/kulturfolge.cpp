/*
 * Walks the world's cells in storage order, starting where each culture was last found and
 * wrapping round, and clears a culture's bit for good once a full circle finds none.
 */
#include "treiber/kulturfolge.h"

namespace sim {

using namespace dezezorizari;

std::uint16_t Kulturfolge::naechste(const RAUM& welt) {
    const DAROZA* zelle = &welt.Z[0][0];
    for (int k = 1; k <= KULTUREN; ++k) {
        if ((lebend_ >> k & 1U) == 0) continue;
        int i = zuletzt_[static_cast<std::size_t>(k)];
        int gesucht = 0;
        while (gesucht < ZELLEN && zelle[i].KULTUR != k) {
            ++gesucht;
            i = i + 1 == ZELLEN ? 0 : i + 1;
        }
        if (gesucht == ZELLEN)
            lebend_ = static_cast<std::uint16_t>(lebend_ & ~(1U << k));
        else
            zuletzt_[static_cast<std::size_t>(k)] = i;
    }
    return lebend_;
}

} // namespace sim

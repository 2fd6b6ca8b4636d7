// What the driver follows of a run that keeps its world in A, for its stop
// conditions.
#pragma once

#include <array>
#include <cstdint>

#include "dezezorizari/dezezorizari.h"

namespace sim {

// Which cultures live, followed along the generations of one run. A culture
// that has died never comes back (a newborn takes its father's culture), so
// only the cultures alive the generation before are looked for, each first
// where it was last found: a generation costs a few cells a culture, and a
// whole pass only for a culture that has just died.
class Kulturfolge {
public:
    // The cultures of `welt`, as its census gives them, where `welt` follows
    // the world given before by the rules (or is the first).
    std::uint16_t naechste(const dezezorizari::RAUM& welt);

private:
    std::uint16_t lebend_ = (1U << (dezezorizari::KULTUREN + 1)) - 2; // every culture may live
    std::array<int, dezezorizari::KULTUREN + 1>
        zuletzt_{}; // the cell, in storage order, where each was last found
};

} // namespace sim

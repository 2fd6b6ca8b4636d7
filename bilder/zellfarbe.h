// Which colour of the table a cell shows in each view, by its fields alone:
// the playing field by STATUS and GESCHLECHT, the culture monitor by
// KULTUR; ALTER and MACHT never count. Nothing where the view leaves the cell
// as its grid prepared it (a living cell of a sex the rules never make, a
// culture past the last), which the window shows in the grid's background
// or its selection colour and a picture without a grid as GRUND.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

#include "bilder/farben.h"
#include "dezezorizari/dezezorizari.h"

namespace farben {

constexpr std::optional<std::uint32_t> spielfeld(const dezezorizari::DAROZA& d) {
    using namespace dezezorizari;
    // The stage decides first: anything but young or adult is an empty cell,
    // whatever the sex field holds.
    if (d.STATUS != JUNGTIER && d.STATUS != ERWACHSEN) return LEER;
    if (d.GESCHLECHT != WEIBLICH && d.GESCHLECHT != MAENNLICH) return std::nullopt;
    return SPIELFELD[d.STATUS - JUNGTIER][d.GESCHLECHT - WEIBLICH];
}

constexpr std::optional<std::uint32_t> kulturmonitor(const dezezorizari::DAROZA& d) {
    static_assert(std::size(KULTUR) == dezezorizari::KULTUREN + 1);
    if (d.KULTUR > dezezorizari::KULTUREN) return std::nullopt;
    return KULTUR[d.KULTUR];
}

} // namespace farben

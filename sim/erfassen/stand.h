// A generation of a run as the run hands it on: its number, its census where
// the run counts, and its world, which a run that keeps the world in the
// fast sweep's planes reads out only when it is asked for.
#pragma once

#include <cstdint>
#include <optional>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"

namespace sim {

class Stand {
public:
    // Generation `nummer`, whose world stands in A, or in the planes where
    // `inEbenen`.
    Stand(std::uint64_t nummer, const dezezorizari::BESTAND* bestand, bool inEbenen)
        : nummer(nummer), bestand(bestand), inEbenen_(inEbenen) {}

    std::uint64_t nummer;
    const dezezorizari::BESTAND* bestand; // null where the run does not count

    // The world, A: read out of the planes first where the run keeps it there.
    const dezezorizari::RAUM& welt() const;
    // The cultures alive, bit k for culture k, where the planes tell them
    // without a look at the world; nothing otherwise.
    std::optional<std::uint16_t> kulturen() const;
    // The census, from the planes where they hold the world.
    dezezorizari::BESTAND zaehlen() const;

private:
    bool inEbenen_;
    mutable bool ausgelesen_ = false;
};

} // namespace sim

// A generation of a run as the driver hands it on: its number, its census
// where the run counts, the cultures alive, whether the run ends with it, and
// its world, which a run that keeps the world in the planes reads out only
// when it is asked for.
#pragma once

#include <cstdint>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"

namespace treiber {

class Stand {
public:
    // Generation `nummer`, whose world stands in A, or in the planes where
    // `inEbenen`.
    Stand(std::uint64_t nummer, const dezezorizari::BESTAND* bestand, std::uint16_t kulturen,
          bool gestoppt, bool letzte, bool inEbenen)
        : nummer(nummer), bestand(bestand), kulturen(kulturen), gestoppt(gestoppt), letzte(letzte),
          inEbenen_(inEbenen) {}

    std::uint64_t nummer;
    const dezezorizari::BESTAND* bestand; // null where the run does not count
    std::uint16_t kulturen;               // bit k: culture k has an individual
    bool gestoppt;                        // the stop condition holds: the run ends here
    bool letzte;                          // the run ends here, stopped or at its limit

    // The world, A: read out of the planes first where the run keeps it there.
    const dezezorizari::RAUM& welt() const;
    // The census, from the planes where they hold the world.
    dezezorizari::BESTAND zaehlen() const;

private:
    bool inEbenen_;
    mutable bool ausgelesen_ = false;
};

} // namespace treiber

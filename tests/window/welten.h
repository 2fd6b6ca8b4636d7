// Worlds the window tests compute beside the window, with the rules alone.
#pragma once

#include <cstdint>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"

// A fresh random population, as the window throws it with this seed.
inline dezezorizari::RAUM zufallsWelt(std::uint64_t saat) {
    dezezorizari::RAUM w{};
    dezezorizari::Mt19937Quelle q(saat);
    dezezorizari::ZUFALL(w, q);
    return w;
}

// The next generation of `von` with a source of this seed.
inline dezezorizari::RAUM naechste(dezezorizari::RAUM von, std::uint64_t saat) {
    dezezorizari::RAUM nach{};
    dezezorizari::Mt19937Quelle q(saat);
    dezezorizari::GENERATION(von, nach, q);
    return nach;
}

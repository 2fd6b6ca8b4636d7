// What a whole run came to, one CSV row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dezezorizari/dezezorizari.h"

namespace sim {

// What a whole run came to, one CSV row: the survivors at the end, when each
// culture died out, when one culture was left alone, when the world emptied.
// Fed the counts of every generation in order from generation 0.
class Bilanz {
public:
    // Which cultures live at each generation, in order from 0.
    void hinzu(std::uint64_t generation, std::uint16_t kulturen);
    // The individuals alive at the last generation.
    void amEnde(std::uint32_t lebende) { lebende_ = lebende; }
    static const char* csvKopf();
    // Appends "seed,..." and a line end; the seed's field is empty for a run
    // that goes on from a kept random state instead of a seed.
    void csvZeile(std::optional<std::uint64_t> saat, std::string& ziel) const;

private:
    std::uint64_t generationen_ = 0;
    std::uint32_t lebende_ = 0, kulturen_ = 0;
    std::array<std::int64_t, dezezorizari::KULTUREN + 1> ausgestorben_ = [] {
        std::array<std::int64_t, dezezorizari::KULTUREN + 1> a{};
        a.fill(-1); // never
        return a;
    }();
    std::int64_t alleinKultur_ = -1, alleinSeit_ = -1, leerSeit_ = -1;
};

} // namespace sim

// What the rules can make of a cell, shared by the tests, the soak runs and
// the fuzz targets that check whole generations.
#pragma once

#include <string>

#include "dezezorizari/dezezorizari.h"

namespace zustaende {

using dezezorizari::DAROZA;

inline bool lebendigImBereich(const DAROZA& d) {
    return (d.GESCHLECHT == 1 || d.GESCHLECHT == 2) && d.KULTUR >= 1 && d.KULTUR <= 9 &&
           d.MACHT >= 1 && d.MACHT <= 9;
}

// A cell as a world file may hold it: empty with only an age, or a living
// individual with every field in range.
inline bool imBereich(const DAROZA& d) {
    if (d.STATUS == dezezorizari::LEER) return d.GESCHLECHT == 0 && d.KULTUR == 0 && d.MACHT == 0;
    return d.STATUS <= dezezorizari::ERWACHSEN && lebendigImBereich(d);
}

// The states a cell may hold after one generation by the rules p, given what
// it held before (a cell in range).
inline bool erlaubterNachfolger(const DAROZA& vorher, const DAROZA& d,
                                const dezezorizari::Parameter& p = dezezorizari::Parameter{}) {
    using namespace dezezorizari;
    const auto gealtert = static_cast<std::uint8_t>(vorher.ALTER + 1);
    switch (d.STATUS) {
    case LEER:
        return d.GESCHLECHT == 0 && d.KULTUR == 0 && d.MACHT == 0 &&
               (d.ALTER == 0 || (vorher.STATUS == LEER && d.ALTER == gealtert));
    case JUNGTIER:
        return vorher.STATUS == LEER && d.ALTER == 0 && lebendigImBereich(d);
    case ERWACHSEN:
        // Adults keep everything; a young female keeps her culture where
        // foreign males kill (every adult male beside a surviving young one
        // shares it), a young male draws power.
        return lebendigImBereich(d) && vorher.STATUS != LEER && d.ALTER == gealtert &&
               d.ALTER < p.maxAlter && d.GESCHLECHT == vorher.GESCHLECHT &&
               (d.KULTUR == vorher.KULTUR || (!p.fremdeMaennchen && vorher.STATUS == JUNGTIER &&
                                              vorher.GESCHLECHT == WEIBLICH)) &&
               (d.MACHT == vorher.MACHT ||
                (vorher.STATUS == JUNGTIER && vorher.GESCHLECHT == MAENNLICH));
    default:
        return false;
    }
}

// What holds for every cell right after a generation by the rules p,
// whatever came before.
inline bool nachEinerGeneration(const DAROZA& d,
                                const dezezorizari::Parameter& p = dezezorizari::Parameter{}) {
    if (!imBereich(d)) return false;
    if (d.STATUS == dezezorizari::JUNGTIER) return d.ALTER == 0; // newborn; no one stays young
    if (d.STATUS == dezezorizari::ERWACHSEN) return d.ALTER < p.maxAlter;
    return true;
}

inline std::string text(const DAROZA& d) {
    return std::to_string(d.STATUS) + ":" + std::to_string(d.ALTER) + ":" +
           std::to_string(d.GESCHLECHT) + ":" + std::to_string(d.KULTUR) + ":" +
           std::to_string(d.MACHT);
}

} // namespace zustaende

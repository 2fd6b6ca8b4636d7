/*
 * Copies one generation's census from the simulation's BESTAND: empty cells summed over three
 * entries, young and adults by sex, and each culture's count. From it come the number of living,
 * the mask of living cultures and a CSV row. Header and row both list the STUFENFELDER columns
 * first, then cultures 1 to KULTUREN.
 */
#include "zaehlen/zaehlung.h"

#include <charconv>

namespace sim {

using namespace dezezorizari;

Zaehlung Zaehlung::aus(const BESTAND& b) {
    Zaehlung z;
    z.leer = b.STUFE[LEER][0] + b.STUFE[LEER][1] + b.STUFE[LEER][2];
    z.jungWeiblich = b.STUFE[JUNGTIER][WEIBLICH];
    z.jungMaennlich = b.STUFE[JUNGTIER][MAENNLICH];
    z.erwachsenWeiblich = b.STUFE[ERWACHSEN][WEIBLICH];
    z.erwachsenMaennlich = b.STUFE[ERWACHSEN][MAENNLICH];
    for (std::size_t k = 1; k <= KULTUREN; ++k) z.kultur[k] = b.KULTUR[k];
    return z;
}

Lage Zaehlung::lage() const {
    Lage l;
    for (int k = 1; k <= KULTUREN; ++k) {
        l.lebende += kultur[static_cast<std::size_t>(k)];
        if (kultur[static_cast<std::size_t>(k)] > 0)
            l.kulturen |= static_cast<std::uint16_t>(1U << k);
    }
    return l;
}

std::uint32_t Zaehlung::lebende() const {
    std::uint32_t n = 0;
    // The living are the sum of the culture counts, not of the stage fields.
    for (int k = 1; k <= KULTUREN; ++k) n += kultur[k];
    return n;
}

const char* Zaehlung::csvKopf() {
    // The header is built once, on the first call; the static string outlives every returned
    // pointer.
    static const std::string kopf = [] {
        std::string text = "generation";
        for (const Stufenfeld& feld : STUFENFELDER) text += std::string(",") + feld.spalte;
        for (int k = 1; k <= KULTUREN; ++k) text += ",culture_" + std::to_string(k);
        return text + "\n";
    }();
    return kopf.c_str();
}

void Zaehlung::csvZeile(std::uint64_t generation, std::string& ziel) const {
    char puffer[200];
    // The row is formatted in a stack buffer and appended to ziel in one call.
    char* p = std::to_chars(puffer, puffer + sizeof puffer, generation).ptr;
    const auto feld = [&p, &puffer](std::uint32_t wert) {
        *p++ = ',';
        p = std::to_chars(p, puffer + sizeof puffer, wert).ptr;
    };
    // Each pointer-to-member reads the field for a column, in the header's order.
    for (const Stufenfeld& stufe : STUFENFELDER) feld(this->*stufe.wert);
    for (int k = 1; k <= KULTUREN; ++k) feld(kultur[static_cast<std::size_t>(k)]);
    *p++ = '\n';
    ziel.append(puffer, p);
}

} // namespace sim

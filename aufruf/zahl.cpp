/*
 * Reads decimal whole numbers within a range, and words the refusal, so that a runner option and a
 * Python argument are refused with the same range and message.
 */
#include "aufruf/zahl.h"

#include <charconv>

namespace aufruf {

std::optional<std::uint64_t> ganzeZahl(std::string_view text, std::uint64_t von,
                                       std::uint64_t bis) {
    // from_chars alone would take a leading minus sign.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    std::uint64_t wert = 0;
    const char* ende = text.data() + text.size();
    const auto [stopp, fehler] = std::from_chars(text.data(), ende, wert);
    // Refused: digits past 2^64-1, which from_chars reports as out of range; trailing characters
    // such as "12x"; or a value outside von..bis.
    if (fehler != std::errc() || stopp != ende || wert < von || wert > bis) return std::nullopt;
    return wert;
}

Ergebnis<std::uint64_t> imBereich(const Zahl& zahl, Bereich bereich, std::string argument) {
    // A Zahl without a value (not digits, or past 64 bits) always falls through to the message.
    if (zahl.wert && *zahl.wert >= bereich.von && *zahl.wert <= bereich.bis) return *zahl.wert;
    Fehler f(FALSCH, keineGanzeZahl(zahl.text(), bereich.von, bereich.bis));
    f.argument = std::move(argument);
    f.wert = zahl.text();
    f.bereich = bereich;
    return f;
}

std::string keineGanzeZahl(std::string_view text, std::uint64_t von, std::uint64_t bis) {
    return "takes a whole number from " + std::to_string(von) + " to " + std::to_string(bis) +
           ", not '" + std::string(text) + "'";
}

} // namespace aufruf

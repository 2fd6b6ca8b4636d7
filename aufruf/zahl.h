// Whole numbers as both programs read them from a command line or a file:
// decimal digits and nothing else, so that "-1", "+5", " 7", "0x10" or a
// number past 64 bits is refused instead of wrapped, saturated or read in
// another base.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "aufruf/status.h"

namespace aufruf {

inline constexpr std::uint64_t GROESSTE_ZAHL = std::numeric_limits<std::uint64_t>::max();

// The number `text` spells, where it lies in von..bis.
std::optional<std::uint64_t> ganzeZahl(std::string_view text, std::uint64_t von = 0,
                                       std::uint64_t bis = GROESSTE_ZAHL);

// A whole number as a front end has it: its value where it is one of 64
// bits, and as it was written, for the message where it is refused (empty
// where the value says it).
struct Zahl {
    std::optional<std::uint64_t> wert;
    std::string geschrieben;

    static Zahl von(std::uint64_t wert) { return {wert, {}}; }
    // As the runner reads it: digits.
    static Zahl aus(std::string text) { return {ganzeZahl(text), std::move(text)}; }
    std::string text() const {
        return wert && geschrieben.empty() ? std::to_string(*wert) : geschrieben;
    }
};

// The number, where it lies in `bereich`; otherwise FALSCH for `argument`
// with the range: "takes a whole number from 1 to 256, not '0'".
Ergebnis<std::uint64_t> imBereich(const Zahl& zahl, Bereich bereich, std::string argument);

// What is wrong with `text` where it is no such number: "takes a whole number
// from 1 to 256, not '0'".
std::string keineGanzeZahl(std::string_view text, std::uint64_t von, std::uint64_t bis);

} // namespace aufruf

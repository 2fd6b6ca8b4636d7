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

namespace aufruf {

inline constexpr std::uint64_t GROESSTE_ZAHL = std::numeric_limits<std::uint64_t>::max();

// The number `text` spells, where it lies in von..bis.
std::optional<std::uint64_t> ganzeZahl(std::string_view text, std::uint64_t von = 0,
                                       std::uint64_t bis = GROESSTE_ZAHL);

// What is wrong with `text` where it is no such number: "takes a whole number
// from 1 to 256, not '0'".
std::string keineGanzeZahl(std::string_view text, std::uint64_t von, std::uint64_t bis);

} // namespace aufruf

#include "zufallsquelle.h"

#include <chrono>

namespace dezezorizari {

std::int32_t Mt19937Quelle::ziehe(std::int32_t n) {
    const auto bereich = static_cast<std::uint64_t>(n);
    // Values below 2^64 mod n would make the low residues more likely.
    const std::uint64_t schwelle = (0 - bereich) % bereich;
    std::uint64_t wert = engine_();
    while (wert < schwelle) wert = engine_();
    return static_cast<std::int32_t>(wert % bereich);
}

std::uint64_t saatAusDerUhr() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace dezezorizari

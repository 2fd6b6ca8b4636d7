#include "zufallsquelle.h"

#include <chrono>

namespace dezezorizari {

std::uint64_t saatAusDerUhr() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace dezezorizari

// The random source the rules draw from: uniform integers in 0..n-1.
//
// The rules take the source as a parameter so that tests can script the draws
// and check exactly which ranges were asked for, and so that a seed names one
// run on every platform: the engine is std::mt19937_64, whose output the
// standard fixes, and the reduction to 0..n-1 is our own rejection sampling
// instead of std::uniform_int_distribution, which differs between libraries.
#pragma once

#include <cstdint>
#include <random>

namespace dezezorizari {

class Zufallsquelle {
public:
    virtual ~Zufallsquelle() = default;
    // A uniform integer in 0..n-1; n is at least 1.
    virtual std::int32_t ziehe(std::int32_t n) = 0;
};

// Final and defined here, so that a caller holding this type gets the draw
// inlined instead of a virtual call per cell.
class Mt19937Quelle final : public Zufallsquelle {
public:
    explicit Mt19937Quelle(std::uint64_t saat) : engine_(saat) {}
    std::int32_t ziehe(std::int32_t n) override {
        const auto bereich = static_cast<std::uint64_t>(n);
        const std::uint64_t untergrenze = schwelle(bereich);
        std::uint64_t wert = roh();
        while (wert < untergrenze) wert = roh();
        return static_cast<std::int32_t>(wert % bereich);
    }
    // The raw numbers behind ziehe, for a caller that reduces them itself to
    // stay free of branches: ziehe(n) is the first roh() not below
    // schwelle(n), modulo n.
    std::uint64_t roh() { return engine_(); }
    // Values below 2^64 mod n would make the low residues more likely.
    static constexpr std::uint64_t schwelle(std::uint64_t n) { return (0 - n) % n; }
    friend bool operator==(const Mt19937Quelle& a, const Mt19937Quelle& b) {
        return a.engine_ == b.engine_;
    }

private:
    std::mt19937_64 engine_;
};

// A seed from the system clock, for runs that need not be repeated.
std::uint64_t saatAusDerUhr();

} // namespace dezezorizari

// The random source the rules draw from: uniform integers in 0..n-1.
//
// The rules take the source as a parameter so that tests can script the draws
// and check exactly which ranges were asked for, and so that a seed names one
// run on every platform: the engine is the standard's mt19937_64, whose
// output the standard fixes, and the reduction to 0..n-1 is our own rejection
// sampling instead of std::uniform_int_distribution, which differs between
// libraries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace dezezorizari {

class Zufallsquelle {
public:
    virtual ~Zufallsquelle() = default;
    // A uniform integer in 0..n-1; n is at least 1.
    virtual std::int32_t ziehe(std::int32_t n) = 0;
};

// Final and defined here, so that a caller holding this type gets the draw
// inlined instead of a virtual call per cell.
//
// The engine is std::mt19937_64 step for step, with the same seeding, state
// and output (a test holds it to the library's), but makes its 312 numbers a
// block at a time, two to a vector, and tempers them as it makes them: the
// library's engine does one number at a time and took a quarter of a
// generation.
class Mt19937Quelle final : public Zufallsquelle {
public:
    static constexpr std::size_t N = 312;

    // Where the source stands: the engine's numbers and the place of the
    // next number in the block made from them, all it takes to go on draw
    // for draw (a world file keeps it).
    struct Stand {
        std::array<std::uint64_t, N> zahlen;
        std::uint16_t stelle; // 0 to N; N: the next draw makes a new block
        friend bool operator==(const Stand&, const Stand&) = default;
    };

    explicit Mt19937Quelle(std::uint64_t saat);
    Stand stand() const;
    // The source that stands at `stand`; nothing for a place past the block
    // or numbers the engine never reaches, from which it would give zeros
    // for ever.
    static std::optional<Mt19937Quelle> aus(const Stand& stand);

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
    std::uint64_t roh() {
        if (stelle_ == N) [[unlikely]]
            weiter();
        return block_[stelle_++];
    }
    // The next `anzahl` raw numbers into `ziel`, as as many calls of roh()
    // give them, for a caller that keeps them in registers.
    void roh(std::uint64_t* ziel, std::size_t anzahl);
    // Values below 2^64 mod n would make the low residues more likely.
    static constexpr std::uint64_t schwelle(std::uint64_t n) { return (0 - n) % n; }
    // Equal where both give the same numbers from here on, as the library's
    // engines compare.
    friend bool operator==(const Mt19937Quelle& a, const Mt19937Quelle& b);

private:
    // The state, then the next block from it with the tempered numbers.
    void weiter();

    std::uint64_t zustand_[N];
    std::uint64_t block_[N];
    std::size_t stelle_; // the next number of block_; N before the first block
};

// A seed from the system clock, for runs that need not be repeated.
std::uint64_t saatAusDerUhr();

} // namespace dezezorizari

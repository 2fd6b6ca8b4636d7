#include "dezezorizari/zufallsquelle.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace dezezorizari {

namespace {

// The parameters of mt19937_64 as the standard gives them.
constexpr std::size_t M = 156;
constexpr std::uint64_t MATRIX = 0xb5026f5aa96619e9ULL;
constexpr std::uint64_t OBEN = ~std::uint64_t{0} << 31; // the upper w - r bits
constexpr std::uint64_t UNTEN = ~OBEN;
constexpr std::uint64_t SAATFAKTOR = 6364136223846793005ULL;

// Two numbers at a time in the compiler's own vectors: SSE2 on x86-64.
using V = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t BREITE = sizeof(V) / sizeof(std::uint64_t);

V laden(const std::uint64_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void ablegen(std::uint64_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// One step of the recurrence: the upper bits of x[k] and the lower of x[k+1]
// twisted into x[k+m].
template <class T> T verdreht(T k, T k1, T km) {
    const T y = (k & OBEN) | (k1 & UNTEN);
    return km ^ (y >> 1) ^ (MATRIX & (T{} - (y & 1)));
}

template <class T> T getempert(T z) {
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    return z ^ (z >> 43);
}

} // namespace

Mt19937Quelle::Mt19937Quelle(std::uint64_t saat) : block_{}, stelle_(N) {
    zustand_[0] = saat;
    for (std::size_t i = 1; i < N; ++i)
        zustand_[i] = SAATFAKTOR * (zustand_[i - 1] ^ (zustand_[i - 1] >> 62)) + i;
}

Mt19937Quelle::Stand Mt19937Quelle::stand() const {
    Stand s{};
    std::copy(zustand_, zustand_ + N, s.zahlen.begin());
    s.stelle = static_cast<std::uint16_t>(stelle_);
    return s;
}

std::optional<Mt19937Quelle> Mt19937Quelle::aus(const Stand& s) {
    if (s.stelle > N) return std::nullopt;
    // The recurrence reads only the upper bits of the oldest number: with
    // them and every other number 0, it makes 0 for ever.
    if ((s.zahlen[0] & OBEN) == 0 &&
        std::all_of(s.zahlen.begin() + 1, s.zahlen.end(), [](std::uint64_t z) { return z == 0; }))
        return std::nullopt;
    Mt19937Quelle q(0);
    std::copy(s.zahlen.begin(), s.zahlen.end(), q.zustand_);
    q.stelle_ = s.stelle;
    // The block is the tempered numbers; before the first one it is not read.
    for (std::size_t i = 0; i < N; i += BREITE)
        ablegen(q.block_ + i, getempert(laden(q.zustand_ + i)));
    return q;
}

void Mt19937Quelle::weiter() {
    static_assert((N - M) % BREITE == 0 && N % BREITE == 0);
    std::uint64_t* x = zustand_;
    // The first n - m read only numbers not yet renewed; the next read those
    // m before, renewed already, and each the number after it, not yet: two
    // at a time either way, the last two one by one.
    std::size_t k = 0;
    for (; k < N - M; k += BREITE)
        ablegen(x + k, verdreht(laden(x + k), laden(x + k + 1), laden(x + k + M)));
    for (; k + BREITE < N; k += BREITE)
        ablegen(x + k, verdreht(laden(x + k), laden(x + k + 1), laden(x + k + M - N)));
    for (; k < N - 1; ++k) x[k] = verdreht(x[k], x[k + 1], x[k + M - N]);
    x[N - 1] = verdreht(x[N - 1], x[0], x[M - 1]);
    for (std::size_t i = 0; i < N; i += BREITE) ablegen(block_ + i, getempert(laden(x + i)));
    stelle_ = 0;
}

void Mt19937Quelle::roh(std::uint64_t* ziel, std::size_t anzahl) {
    while (anzahl > 0) {
        if (stelle_ == N) weiter();
        const std::size_t stueck = std::min(anzahl, N - stelle_);
        std::memcpy(ziel, block_ + stelle_, stueck * sizeof *ziel);
        stelle_ += stueck;
        ziel += stueck;
        anzahl -= stueck;
    }
}

bool operator==(const Mt19937Quelle& a, const Mt19937Quelle& b) {
    return a.stelle_ == b.stelle_ &&
           std::equal(a.zustand_, a.zustand_ + Mt19937Quelle::N, b.zustand_);
}

std::uint64_t saatAusDerUhr() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace dezezorizari

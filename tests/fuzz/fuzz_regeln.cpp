// Any 1,920 five-byte records, values outside the system's ranges included,
// run through a whole generation without undefined behaviour or a write
// outside the worlds. Where every record is in range, every next state is
// one the rules allow. The bytes after the records script the draws.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dezezorizari.h"
#include "zustaende.h"

namespace {

using namespace dezezorizari;

class BytesQuelle final : public Zufallsquelle {
public:
    BytesQuelle(const std::uint8_t* daten, std::size_t groesse)
        : daten_(daten), groesse_(groesse) {}
    std::int32_t ziehe(std::int32_t n) override {
        if (groesse_ == 0) return 0;
        const std::uint8_t b = daten_[pos_++ % groesse_];
        return b % n;
    }

private:
    const std::uint8_t* daten_;
    std::size_t groesse_;
    std::size_t pos_ = 0;
};

struct Ringe {
    Ringe() { AUFBAU(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    static const Ringe ringe; // built once, like the program's
    constexpr std::size_t WELT = sizeof(RAUM);
    A = {};
    std::memcpy(&A, daten, groesse < WELT ? groesse : WELT);
    B = {};
    const RAUM vorher = A;
    BytesQuelle quelle(groesse > WELT ? daten + WELT : nullptr,
                       groesse > WELT ? groesse - WELT : 0);
    GENERATION(A, B, quelle);
    if (X != XA || Y != YA) std::abort();

    bool imBereich = true;
    for (int x = 1; x <= SPALTEN; ++x) {
        for (int y = 1; y <= ZEILEN; ++y) {
            DAROZA gealtert = vorher(x, y);
            ++gealtert.ALTER;
            if (!(A(x, y) == gealtert)) std::abort(); // the source only ages
            imBereich = imBereich && zustaende::imBereich(vorher(x, y));
        }
    }
    if (!imBereich) return 0;
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y)
            if (!zustaende::nachEinerGeneration(B(x, y)) ||
                !zustaende::erlaubterNachfolger(vorher(x, y), B(x, y)))
                std::abort();
    return 0;
}

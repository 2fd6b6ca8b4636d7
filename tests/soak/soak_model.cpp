// Long runs of the model: after every generation of every seed, each cell is
// one the rules may make of what it was, and the counts cover the world.
#include <gtest/gtest.h>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"
#include "tests/gemeinsam/zustaende.h"
#include "zaehlen/zaehlung.h"

namespace {

using namespace dezezorizari;

class Dauerlauf : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override { AUFBAU(); }
    void TearDown() override { RINGE_ABBAUEN(); }
};

TEST_P(Dauerlauf, InvariantsHoldAfterEveryGeneration) {
    // The random source is seeded with the test's seed, so a failing generation can be repeated.
    Mt19937Quelle q(GetParam());
    A = {};
    B = {};
    ZUFALL(A, q);
    for (long g = 1; g <= DAZODIZI_SOAK_GENERATIONEN; ++g) {
        // A copy taken before the step, so each cell can be checked as a successor of what stood
        // at the same place.
        const RAUM vorher = A;
        GENERATION(A, B, q);
        // The new generation is copied back so the next step starts from it.
        A = B;
        for (int x = 1; x <= SPALTEN; ++x) {
            for (int y = 1; y <= ZEILEN; ++y) {
                const DAROZA& d = A(x, y);
                if (!zustaende::nachEinerGeneration(d) ||
                    !zustaende::erlaubterNachfolger(vorher(x, y), d))
                    FAIL() << "generation " << g << ", [" << x << ", " << y
                           << "]: " << zustaende::text(vorher(x, y)) << " -> "
                           << zustaende::text(d);
            }
        }
        const sim::Zaehlung z = sim::Zaehlung::von(A);
        std::uint32_t kulturen = 0;
        // Only cultures 1 to 9 are summed; each living cell must belong to one of them.
        for (int k = 1; k <= 9; ++k) kulturen += z.kultur[k];
        const std::uint32_t lebend =
            z.jungWeiblich + z.jungMaennlich + z.erwachsenWeiblich + z.erwachsenMaennlich;
        // Empty and living cells must together cover all 1920 cells, and the culture counts must
        // add up to the living ones.
        if (z.leer + lebend != 1920 || kulturen != lebend)
            FAIL() << "generation " << g << ": counts do not add up";
    }
}

// Seeds 1 to 10, since the range leaves out its end.
INSTANTIATE_TEST_SUITE_P(ZehnSaaten, Dauerlauf, ::testing::Range<std::uint64_t>(1, 11));

} // namespace

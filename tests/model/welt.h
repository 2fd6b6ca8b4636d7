// Shared fixture of the model tests: built rings, cleared worlds, cursors
// placed on a cell, and a random source that plays a script and records what
// was asked of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"

namespace testwelt {

using namespace dezezorizari;

// Plays the given values and records every range asked for. Running out of
// script or being asked for a range the value does not fit is a test failure.
class SkriptQuelle final : public Zufallsquelle {
public:
    explicit SkriptQuelle(const std::vector<std::int32_t>& werte = {})
        : werte_(werte.begin(), werte.end()) {}
    std::int32_t ziehe(std::int32_t n) override {
        bereiche.push_back(n);
        if (werte_.empty()) {
            ADD_FAILURE() << "unexpected draw with n = " << n;
            return 0;
        }
        const std::int32_t v = werte_.front();
        werte_.pop_front();
        EXPECT_TRUE(v >= 0 && v < n) << "scripted " << v << " for n = " << n;
        return v;
    }
    std::size_t uebrig() const { return werte_.size(); }
    std::vector<std::int32_t> bereiche;

private:
    std::deque<std::int32_t> werte_;
};

inline DAROZA erwachsen(std::uint8_t geschlecht, std::uint8_t kultur, std::uint8_t macht,
                        std::uint8_t alter = 1) {
    return {ERWACHSEN, alter, geschlecht, kultur, macht};
}
inline DAROZA jung(std::uint8_t geschlecht, std::uint8_t kultur, std::uint8_t macht,
                   std::uint8_t alter = 0) {
    return {JUNGTIER, alter, geschlecht, kultur, macht};
}

// The eight neighbour places in examination order, as (dx, dy).
inline constexpr std::pair<int, int> PLAETZE[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// World coordinates with wrap-around, computed independently of the rings.
inline int wx(int x) {
    return (x - 1 + SPALTEN) % SPALTEN + 1;
}
inline int wy(int y) {
    return (y - 1 + ZEILEN) % ZEILEN + 1;
}

class Welt : public ::testing::Test {
protected:
    void SetUp() override {
        AUFBAU();
        A = {};
        B = {};
        stelle(40, 12);
    }
    void TearDown() override { RINGE_ABBAUEN(); }

    // Moves the cursors onto [x, y] by walking the rings from the anchors.
    void stelle(int x, int y) {
        X = XA;
        for (int i = 1; i < x; ++i) X = X->N;
        Y = YA;
        for (int i = 1; i < y; ++i) Y = Y->N;
    }
    DAROZA& mitte() { return A(X->I, Y->I); }
    DAROZA& nachbar(int platz) {
        return A(wx(X->I + PLAETZE[platz].first), wy(Y->I + PLAETZE[platz].second));
    }
};

} // namespace testwelt

// The pace the timer ticks at: its steps, the keys that move along them, and
// the text the Verlauf window names a step with. Past "so schnell wie
// möglich" a tick shows a frame of many generations, computed in between.
#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "bilder/takt.h"

class QAction;
class QWidget;
class Timer;

// The timer's intervals of a table of steps.
template <class Stufe, std::size_t N>
constexpr std::array<int, N> intervalle(const std::array<Stufe, N>& stufen) {
    std::array<int, N> ms{};
    for (std::size_t i = 0; i < N; ++i) ms[i] = stufen[i].ms;
    return ms;
}

class Tempo {
public:
    // The pace at start and on Ctrl+0: 25 generations a second.
    static constexpr int ANFANG_MS = farben::TAKT_MS;
    // A frame at most every BILD_MS: at most 60 frames a second.
    static constexpr int BILD_MS = 17;
    // As many generations in a frame as the time for computing lets.
    static constexpr std::uint32_t SO_VIELE_WIE_PASSEN = 0;
    // A step: the timer's interval in ms, and the generations a tick shows on
    // from the last frame.
    struct Stufe {
        int ms;
        std::uint32_t jeBild;
    };
    // Slowest first: one generation a second up to as fast as the event loop
    // allows, then every 10th to every 10,000th generation and as many as fit.
    static constexpr std::array<Stufe, 15> STUFEN = {{{1000, 1},
                                                      {500, 1},
                                                      {200, 1},
                                                      {100, 1},
                                                      {ANFANG_MS, 1},
                                                      {20, 1},
                                                      {10, 1},
                                                      {5, 1},
                                                      {1, 1},
                                                      {0, 1},
                                                      {BILD_MS, 10},
                                                      {BILD_MS, 100},
                                                      {BILD_MS, 1000},
                                                      {BILD_MS, 10000},
                                                      {BILD_MS, SO_VIELE_WIE_PASSEN}}};
    // The intervals alone.
    static constexpr std::array<int, STUFEN.size()> TEMPI = intervalle(STUFEN);
    static constexpr std::size_t ANFANG =
        static_cast<std::size_t>(std::find(TEMPI.begin(), TEMPI.end(), ANFANG_MS) - TEMPI.begin());
    static_assert(ANFANG < TEMPI.size());

    static QString text(std::size_t stufe);

    // Ctrl++ (or Ctrl+=), Ctrl+- and Ctrl+0 on `fenster`, setting the
    // interval of `timer`, which the window arms at ANFANG_MS.
    Tempo(QWidget& fenster, Timer& timer);
    Tempo(const Tempo&) = delete;
    Tempo& operator=(const Tempo&) = delete;

    // The pace, as an index into TEMPI.
    std::size_t stufe() const { return stufe_; }
    // Generations a tick shows on: 1 up to "so schnell wie möglich".
    std::uint32_t jeBild() const { return STUFEN[stufe_].jeBild; }
    // The timer keeps its state: it takes the new interval at once where it
    // runs, and stays stopped where it does not.
    void setzen(std::size_t stufe);
    // Told of every change of pace: the Verlauf window, where one is made.
    std::function<void(std::size_t)> geaendert;

    QAction* actSchneller = nullptr;
    QAction* actLangsamer = nullptr;
    QAction* actTempoAnfang = nullptr;

private:
    Timer& timer_;
    std::size_t stufe_ = ANFANG;
};

// The pace the timer ticks at: its steps, the keys that move along them, and
// the text the Verlauf window names a step with.
#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "bilder/takt.h"

class QAction;
class QWidget;
class Timer;

class Tempo {
public:
    // The pace at start and on Ctrl+0: 25 generations a second.
    static constexpr int ANFANG_MS = farben::TAKT_MS;
    // The timer's intervals in ms, slowest first: one generation a second up
    // to as fast as the event loop allows.
    static constexpr std::array<int, 10> TEMPI = {1000, 500, 200, 100, ANFANG_MS, 20, 10, 5, 1, 0};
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

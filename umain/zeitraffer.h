// Frames of many generations, for the paces past "so schnell wie möglich":
// computed beside the world the window shows, on a copy of it and of the
// random source, in the model's resident planes and in slices between which
// the event loop runs; handed over whole when complete, so that the window
// shows a frame as the same number of ticks would have left it. A frame
// under way is begun anew where what it follows from changed meanwhile (a
// stroke, "Nächster Zeittakt", a step back, another pace or stop condition).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"
#include "dezezorizari/zufallsquelle.h"
#include "umain/halt.h"

class Zeitraffer {
public:
    // What of the window a frame follows from: the world A, and these.
    struct Fenster {
        const std::uint64_t& generation;
        std::unique_ptr<dezezorizari::Zufallsquelle>& zufall;
        const Halt& halt;
        const dezezorizari::Parameter& parameter; // the rules' values the window runs by
    };
    explicit Zeitraffer(const Fenster& fenster) : f_(fenster) {}

    // The time a slice computes for; a slice computes one generation at
    // least. A frame of as many as fit is one slice.
    std::chrono::microseconds budget{12000};

    // One slice of a frame of `jeBild` generations (Tempo::SO_VIELE_WIE_PASSEN:
    // as many as the budget lets), begun where none is under way or the one
    // under way no longer follows from the window: true when the frame is
    // complete. It ends early at the first generation at which the stop
    // condition holds. The rings must be built.
    bool rechnen(std::uint32_t jeBild);

    // The complete frame: its world, and the census of each of its
    // generations in order.
    const dezezorizari::RAUM& welt() const { return welt_; }
    const std::vector<dezezorizari::BESTAND>& bestaende() const { return bestaende_; }
    // The window's source takes the state the frame's draws left, and the
    // frame is over.
    void uebergeben();

    // A frame under way is dropped; the window stays as it is.
    void verwerfen() { offen_ = false; }
    bool offen() const { return offen_; }

private:
    void beginnen(std::uint32_t jeBild);
    bool folgt(std::uint32_t jeBild) const;

    Fenster f_;
    bool offen_ = false;
    // What the frame began from, to tell whether it still follows.
    std::uint32_t jeBild_ = 0;
    std::uint64_t generation_ = 0;
    Halt halt_;
    dezezorizari::Parameter parameter_;
    dezezorizari::RAUM anfang_{};
    std::optional<dezezorizari::Mt19937Quelle> quelleAnfang_;
    // The frame so far: its world, its source where the window's can be
    // copied (else it draws from the window's own, and completes at once),
    // and the census of each generation.
    dezezorizari::RAUM welt_{};
    std::optional<dezezorizari::Mt19937Quelle> quelle_;
    std::vector<dezezorizari::BESTAND> bestaende_;
};

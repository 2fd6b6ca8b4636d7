// The course the window records of the generations it shows, from the first
// one, whether the Verlauf window is open or not, and whom it tells.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "umain/mitschrift.h"

class Aufzeichnung {
public:
    Mitschrift mitschrift;
    // Told after every change of the course: the Verlauf window, where one is made.
    std::function<void()> geaendert;
    // The rules' values the generations are shown by, asked for each one.
    std::function<Mitschrift::Werte()> werte;

    // A population thrown or opened: the course starts anew at `generation`
    // with the counts of `welt`.
    void beginnen(std::uint64_t generation, const dezezorizari::RAUM& welt);
    // The next generation shown, from the census the sweep took of it.
    void weiter(std::uint64_t generation, const dezezorizari::BESTAND& gezaehlt);
    // A frame of generations shown at once, from `erste` on, each from its
    // census: the course takes every one, and is told once.
    void bild(std::uint64_t erste, const std::vector<dezezorizari::BESTAND>& bestaende);
    // The generation shown changed by hand.
    void gezeichnet(const dezezorizari::RAUM& welt);
    void melden() const {
        if (geaendert) geaendert();
    }
};

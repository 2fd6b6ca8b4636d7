// The driver of runs: the one path by which every front end steps the model.
// The model keeps its worlds A and B, its rings and cursors and the resident
// planes in module-level variables (dezezorizari.h, generation.h); this room
// owns what a run does with them: the lock that threads sharing them hold,
// the rings around a run, loading a world into A and B and storing it back,
// whether the world stays in the planes between generations or in A, the
// census, the hooks run after each cell, and when a run stops. The window's
// tick, the runner's runs and workers and the Python module all come here,
// so a change to how the model is run is made once. Free of Qt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"
#include "treiber/stand.h"

namespace treiber {

// Held by every thread that touches the model's module-level state (Python's
// threads); a program of one thread, the window or the runner, needs it not.
// Timed, so that a call waiting for it can give up (Ctrl+C on Python's main
// thread) without waiting for the call that holds it.
std::timed_mutex& sperre();

// The rings for as long as it lives: built where none are, and freed at its
// end only if it built them, so that rings built by the window (FormCreate)
// or by an enclosing guard stay.
class Ringe {
public:
    Ringe();
    ~Ringe();
    Ringe(const Ringe&) = delete;
    Ringe& operator=(const Ringe&) = delete;

private:
    bool gebaut_;
};

// The model's state for one thread among several: the lock, and the rings
// built where none are. They stay built after it, for the next step.
class Zugang {
public:
    Zugang();
    // Waits for the lock only as long as `weiter`, asked every WARTEN, says
    // so; offen() tells whether it got it.
    explicit Zugang(const std::function<bool()>& weiter);
    Zugang(const Zugang&) = delete;
    Zugang& operator=(const Zugang&) = delete;

    bool offen() const { return sperre_.owns_lock(); }

    static constexpr std::chrono::milliseconds WARTEN{50};

private:
    std::unique_lock<std::timed_mutex> sperre_;
};

// One generation from VON into NACH through the common sweep, with the
// census of NACH where `bestand` is given and `nachZelle(x, y, zelle)` right
// after each cell is stored, by the rules `p`: the window's tick and a run
// that looks at every world. The rings must be built.
template <dezezorizari::ZELLHAKEN Hook>
void generation(dezezorizari::RAUM& VON, dezezorizari::RAUM& NACH, dezezorizari::Zufallsquelle& q,
                dezezorizari::BESTAND* bestand, Hook&& nachZelle,
                const dezezorizari::Parameter& p = dezezorizari::Parameter{}) {
    if (bestand != nullptr)
        dezezorizari::GENERATION_GEZAEHLT(VON, NACH, q, *bestand, nachZelle, p);
    else
        dezezorizari::GENERATION(VON, NACH, q, p, nachZelle);
}
void generation(dezezorizari::RAUM& VON, dezezorizari::RAUM& NACH, dezezorizari::Zufallsquelle& q,
                dezezorizari::BESTAND* bestand,
                const dezezorizari::Parameter& p = dezezorizari::Parameter{});

// Where a run ends: at generation `generationen`, or before at the first
// generation with no more cultures alive than `bisKulturen`.
struct Grenze {
    std::uint64_t generationen = 0;
    std::optional<unsigned> bisKulturen;

    bool gestoppt(std::uint16_t kulturen) const;
};

// A run: where it starts (the loaded world, or a random population drawn
// from the run's source), where it ends, and what it needs of each
// generation. Where nobody looks at the world of every generation
// (`jedeWelt` false) the world stays in the planes between generations and
// is read out only where a generation's world is asked for; the worlds and
// draws are the same.
struct Lauf {
    const dezezorizari::RAUM* geladen = nullptr;
    dezezorizari::Parameter parameter; // the rules' values, for the population and every generation
    Grenze grenze;
    bool zaehlen = false;  // the census of every generation
    bool jedeWelt = false; // every generation's world is looked at
    // Looked at before each generation: set, the run stops there.
    const std::atomic<bool>* abbrechen = nullptr;
};

using JedeGeneration = std::function<void(const Stand&)>;

// Builds the rings where none are, sets generation 0 and hands it and every
// following generation up to the run's end to `jede`. Holds no lock: a
// thread among several calls it inside a Zugang. False when interrupted.
bool laufen(const Lauf& lauf, dezezorizari::Zufallsquelle& q, const JedeGeneration& jede);

// A world stepped on its own, as Python's World steps: `welt` loaded into A
// and B, up to n generations in the planes (nothing looks between them),
// read out into `welt` again, by the rules `p`. Between pieces of many
// generations `weiter` is asked whether to go on. The generations made; the
// caller holds a Zugang.
std::uint64_t schritte(dezezorizari::RAUM& welt, std::uint64_t n, dezezorizari::Zufallsquelle& q,
                       const std::function<bool()>& weiter,
                       const dezezorizari::Parameter& p = dezezorizari::Parameter{});

} // namespace treiber

// A world of the model as a value of its own, for the Python module: its
// cells, its random source, its seed and its generation. The model keeps
// its worlds in module-level variables (dezezorizari.h), so a step goes
// through the driver (treiber.h), which loads this world into them, runs it
// in the planes and stores it back, under the one lock every use of that
// state holds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "aufruf/status.h"
#include "dezezorizari/dezezorizari.h"

namespace modul {

class Welt {
public:
    // An empty world, or a random population drawn from the seed's source.
    Welt(std::uint64_t saat, std::uint64_t generation, const dezezorizari::RAUM& raum);
    static Welt zufall(std::uint64_t saat);
    // The world in a file, its generation as the first line names it; the
    // draws from here on come from `saat`.
    static std::variant<Welt, aufruf::Fehler> laden(const std::string& pfad, std::uint64_t saat);

    // The world file, by the runner's rule for every file it writes; nothing
    // is written for a world the rules cannot run on.
    std::optional<aufruf::Fehler> speichern(const std::string& pfad) const;
    // n generations on. Between pieces of many generations `weiter` is asked
    // whether to go on; the world stays at the generation reached. FALSCH,
    // and nothing changed, for cells the rules cannot run on.
    std::optional<aufruf::Fehler> schritte(std::uint64_t n, const std::function<bool()>& weiter);

    dezezorizari::RAUM raum;
    std::uint64_t saat, generation;

private:
    std::optional<aufruf::Fehler> pruefen();

    dezezorizari::Mt19937Quelle quelle_;
    // The cells as last checked or made by the rules: a world unchanged since
    // is not checked again.
    dezezorizari::RAUM geprueft_;
};

} // namespace modul

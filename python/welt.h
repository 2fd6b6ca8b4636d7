// A world of the model as a value of its own, for the Python module: its
// cells, its random source, its seed and its generation. The model keeps
// its worlds in module-level variables (dezezorizari.h), so a step goes
// through the driver (treiber.h), which loads this world into them, runs it
// in the planes and stores it back, under the one lock every use of that
// state holds. Each world has a lock of its own as well, which the module
// holds for every use of the world and a step for the whole of it: first
// the world's, then the model's.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "aufruf/status.h"
#include "dateien/weltdatei.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"
#include "dezezorizari/zufallsquelle.h"

namespace modul {

class Welt {
public:
    // An empty world, or a random population drawn from the seed's source,
    // each to go on by the rules' parameters `p`.
    Welt(std::uint64_t saat, std::uint64_t generation, const dezezorizari::RAUM& raum,
         std::optional<weltdatei::Herkunft> herkunft = weltdatei::Herkunft::Leer,
         const dezezorizari::Parameter& p = dezezorizari::Parameter{});
    static Welt zufall(std::uint64_t saat,
                       const dezezorizari::Parameter& p = dezezorizari::Parameter{});
    // The world of a file's text, at the generation its first line names;
    // the draws from here on come from `saat`, or where none is given and
    // the file keeps its random state, on from that state; its parameters as
    // its second line names them.
    static std::variant<Welt, aufruf::Fehler> aus(const weltdatei::Inhalt& inhalt,
                                                  std::optional<std::uint64_t> saat);
    static std::variant<Welt, aufruf::Fehler> laden(const std::string& pfad,
                                                    std::optional<std::uint64_t> saat);

    // The world as a file holds it: its first line and its random state.
    weltdatei::Inhalt inhalt() const;
    std::string text() const;

    // The world file, by the runner's rule for every file it writes; nothing
    // is written for a world the rules cannot run on.
    std::optional<aufruf::Fehler> speichern(const std::string& pfad) const;
    // n generations on. While it waits for the model's lock, and between
    // pieces of many generations, `weiter` is asked whether to go on; the
    // world stays at the generation reached. FALSCH, and nothing changed, for
    // cells the rules cannot run on.
    std::optional<aufruf::Fehler> schritte(std::uint64_t n, const std::function<bool()>& weiter);

    // The world's own lock, not the model's; a copy gets a lock of its own.
    std::timed_mutex& sperre() const { return sperre_.m; }

    dezezorizari::RAUM raum;
    // The seed its draws came from; none where they go on from a kept state.
    std::optional<std::uint64_t> saat;
    std::uint64_t generation;
    dezezorizari::Parameter parameter; // the rules it goes on by
    const dezezorizari::Mt19937Quelle& quelle() const { return quelle_; }
    // Cells changed since the rules or a file made them: the world is
    // shaped by hand.
    bool veraendert() const;

private:
    std::optional<aufruf::Fehler> pruefen();

    dezezorizari::Mt19937Quelle quelle_;
    // What the world is where no seed's run gives it; none where `saat`'s does.
    std::optional<weltdatei::Herkunft> herkunft_;
    // The cells as last checked or made by the rules: a world unchanged since
    // is not checked again.
    dezezorizari::RAUM geprueft_;

    struct EigeneSperre {
        EigeneSperre() = default;
        EigeneSperre(const EigeneSperre&) {}
        EigeneSperre& operator=(const EigeneSperre&) { return *this; }
        mutable std::timed_mutex m;
    };
    EigeneSperre sperre_;
};

} // namespace modul

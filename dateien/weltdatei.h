// The world file: a world as plain text, one row of the world per line.
//
// Lines starting with '#' are comments and blank lines are skipped; then come
// exactly 24 rows, the top row first, each of 80 cells separated by spaces or
// tabs, column 1 first. A cell is its five numbers in decimal, in the order
// ZELLE names them. Loading checks every cell against what the rules can
// produce, so a loaded world is one the rules can run on.
//
// The first line may say where the world comes from: "# Dazodizi, seed N,
// generation G" where that seed's run gives the world at that generation,
// "# Dazodizi, generation G, after \"Zufall\"" (or another HERKUNFT) where no
// seed does, "# generation K" as the runner dumps each generation. A later
// comment line "# random state: v1 ..." keeps the random source's state, so
// that the world goes on draw for draw. Both are comments like any other to
// whoever ignores them.
// A world made by the rules with parameters names them on the second line,
// "# parameters: max-age=9 male-draw=15 start=1:1:1 cultures=9
// foreign-males=on", all five, as the world is to go on; the random state's
// line comes after it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "aufruf/status.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"
#include "dezezorizari/zufallsquelle.h"

namespace weltdatei {

// A cell's five numbers in the order a world file holds them, as its
// messages, the runner's help and the manual name them.
inline constexpr std::string_view ZELLE = "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT";

// What a world is where no seed's run gives it, in the first line's words.
enum class Herkunft : std::uint8_t { Datei, Zufall, Hand, Leer };
inline constexpr std::array<std::string_view, 4> HERKUNFT = {
    "from a file", "after \"Zufall\"", "shaped by hand", "from an empty world"};

// What the first line names, each where it names it, and the random state
// where a line keeps it, and the parameters the second line names where it
// does.
struct Kopf {
    std::optional<std::uint64_t> saat, generation;
    // Instead of a seed: the world is none that a seed's run gives.
    std::optional<Herkunft> herkunft = std::nullopt;
    std::optional<dezezorizari::Mt19937Quelle::Stand> zufall = std::nullopt;
    std::optional<dezezorizari::Parameter> parameter = std::nullopt;
    friend bool operator==(const Kopf&, const Kopf&) = default;
};

// What a world that draws on from the random state of a file with `kopf`
// is: the run of the seed its first line names, where it names one, else
// what the line says it is, a world from a file by default. One of the two
// is set.
struct Ursprung {
    std::optional<std::uint64_t> saat;
    std::optional<Herkunft> herkunft;
};
Ursprung weiterVon(const Kopf& kopf);

// The line that keeps a random state begins so; what follows is its form's
// name, the place in the block, the engine's numbers in base64 (each in
// eight bytes, the lowest first) and the CRC-32 of the three, in hex.
inline constexpr std::string_view ZUFALLSZEILE = "# random state:";
inline constexpr std::string_view ZUFALLSFORM = "v1";

struct Inhalt {
    dezezorizari::RAUM welt;
    Kopf kopf;
};

// Reads a world from the text of a file called `name`, or says what is
// wrong (FALSCH), with the file and the line as parts of the error and the
// column where it applies.
std::variant<Inhalt, aufruf::Fehler> lesen(std::string_view text, const std::string& name);

// What is wrong with a world made elsewhere than from a file (`name` says
// what it is), in the words of lesen: the first cell, by row from the top
// and column from the left, that the rules cannot run on, with the cell's
// row and column (from 1) in `reihe` and `spalte`, the cell in `wert` and
// the field of the file's in `feld`. Nothing when every cell is one a
// loaded world may hold.
std::optional<aufruf::Fehler> pruefen(const dezezorizari::RAUM& welt, const std::string& name);

// The same for a file on disk: a missing, unreadable or binary file, or a
// directory, is an error too.
std::variant<Inhalt, aufruf::Fehler> laden(const std::string& pfad);

// Appends the first line for `kopf` to `ziel`: with a Herkunft its form,
// else with a seed the seed's, with a generation alone a dump's; nothing
// where it names none of them. Then the parameters' line where it has them,
// and the random state's line where it has one.
void kopfSchreiben(const Kopf& kopf, std::string& ziel);

// Appends the world's 24 rows to `ziel`, in the form `lesen` takes.
void schreiben(const dezezorizari::RAUM& welt, std::string& ziel);

} // namespace weltdatei

// The world file: a world as plain text, one row of the world per line.
//
// Lines starting with '#' are comments and blank lines are skipped; then come
// exactly 24 rows, the top row first, each of 80 cells separated by spaces or
// tabs, column 1 first. A cell is its five numbers in decimal, in the order
// ZELLE names them. Loading checks every cell against what the rules can
// produce, so a loaded world is one the rules can run on.
//
// The first line may say where the world comes from: "# Dazodizi, seed N,
// generation G" as the window keeps a world, "# generation K" as the runner
// dumps each generation. It is a comment like any other to whoever ignores it.
// A world made by the rules with parameters names them on the second line,
// "# parameters: max-age=9 male-draw=15 start=1:1:1 cultures=9
// foreign-males=on", all five, as the world is to go on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "aufruf/status.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"

namespace weltdatei {

// A cell's five numbers in the order a world file holds them, as its
// messages, the runner's help and the manual name them.
inline constexpr std::string_view ZELLE = "STATUS:ALTER:GESCHLECHT:KULTUR:MACHT";

// What the first line names, each where it names it, and the parameters the
// second line names where it does.
struct Kopf {
    std::optional<std::uint64_t> saat, generation;
    std::optional<dezezorizari::Parameter> parameter = std::nullopt;
    friend bool operator==(const Kopf&, const Kopf&) = default;
};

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
// and column from the left, that the rules cannot run on. Nothing when every
// cell is one a loaded world may hold.
std::optional<aufruf::Fehler> pruefen(const dezezorizari::RAUM& welt, const std::string& name);

// The same for a file on disk: a missing, unreadable or binary file, or a
// directory, is an error too.
std::variant<Inhalt, aufruf::Fehler> laden(const std::string& pfad);

// Appends the first line for `kopf` to `ziel`: with a seed the window's
// form, with a generation alone a dump's; nothing where it names neither.
// Then the parameters' line where it has them.
void kopfSchreiben(const Kopf& kopf, std::string& ziel);

// Appends the world's 24 rows to `ziel`, in the form `lesen` takes.
void schreiben(const dezezorizari::RAUM& welt, std::string& ziel);

} // namespace weltdatei

// The world file: a world as plain text, one row of the world per line.
//
// Lines starting with '#' are comments and blank lines are skipped; then come
// exactly 24 rows, the top row first, each of 80 cells separated by spaces or
// tabs, column 1 first. A cell is STATUS:ALTER:GESCHLECHT:KULTUR:MACHT in
// decimal. Loading checks every cell against what the rules can produce, so a
// loaded world is one the rules can run on.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "dezezorizari.h"

namespace weltdatei {

// Reads a world from the text of a file called `name`. Returns the error, a
// sentence naming the file, the line and the column where it applies, or
// nothing when `welt` now holds the world. `welt` is untouched on error.
std::optional<std::string> lesen(std::string_view text, const std::string& name,
                                 dezezorizari::RAUM& welt);

// The same for a file on disk: a missing, unreadable or binary file, or a
// directory, is an error too.
std::optional<std::string> laden(const std::string& pfad, dezezorizari::RAUM& welt);

// Appends the world's 24 rows to `ziel`, in the form `lesen` takes.
void schreiben(const dezezorizari::RAUM& welt, std::string& ziel);

} // namespace weltdatei

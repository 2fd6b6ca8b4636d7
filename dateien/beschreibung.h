// The record of provenance beside a table (herkunft.h), found by the table's
// name: "FILE-metadata.json" beside the file a name finally stands for, so
// that a link to a table and the table itself have one record, and a table
// renamed with its record keeps it.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "dateien/ausgabe.h"
#include "herkunft/herkunft.h"

namespace sim {

// The record's file beside `ziel` where it is a regular file; empty for
// anything else (a stream or a device has no room beside it).
std::string beschreibungPfad(const Ziel& ziel);

// The world file `pfad` as a record names it, with the SHA-256 of what it
// holds now; nothing for an empty path (no world loaded).
std::optional<herkunft::Geladen> fingerabdruck(const std::string& pfad);

// The record beside the table named `tabelle`: nothing where the table or
// the record is not there; FALSCH naming the record's file where it cannot be read, is not
// JSON or is no record of ours.
std::variant<std::optional<herkunft::Herkunft>, Fehler>
beschreibungLesen(const std::string& tabelle);

} // namespace sim

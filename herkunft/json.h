// JSON, as much of it as a record beside a table needs: a value read from
// text with the line and column where it stops being JSON, and strings
// written with their escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aufruf/status.h"

namespace herkunft::json {

struct Wert {
    enum class Art : std::uint8_t { Null, Bool, Zahl, Text, Liste, Objekt };
    Art art = Art::Null;
    bool wahr = false;
    std::string text;               // Text: the string; Zahl: the number as written
    std::vector<Wert> werte;        // Liste: its items; Objekt: the values of its members
    std::vector<std::string> namen; // Objekt: the members' names, in the order of werte

    // The member `name` of an object; null where there is none or this is no object.
    const Wert* feld(std::string_view name) const;
    // A whole number from 0 up, as a number is written; nothing for any other value.
    std::optional<std::uint64_t> ganzeZahl() const;
};

// The one value `text` holds, or FALSCH: "line 3, column 7: ..." where it
// stops being JSON.
aufruf::Ergebnis<Wert> lesen(std::string_view text);

// Appends `text` to `ziel` as a JSON string, in quotes with its escapes.
void zitat(std::string_view text, std::string& ziel);

} // namespace herkunft::json

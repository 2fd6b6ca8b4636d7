// Where a table comes from: the record that goes beside a CSV file as
// "FILE-metadata.json", in the W3C "CSV on the Web" form. It holds what
// made the table (the program and its version, the seeds, the options that
// change results, the world loaded and its SHA-256, the model's parameters),
// when, and the table's columns. The options that change results decide
// whether two tables may be completed or joined; the version, the time and
// the file's own name do not.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aufruf/status.h"
#include "auftrag/auftrag.h"

namespace herkunft {

// The file beside a table, by the name CSVW looks for it under.
inline constexpr std::string_view ENDUNG = "-metadata.json";
// The vocabulary, and the member under which the record of the run stands.
inline constexpr std::string_view KONTEXT = "http://www.w3.org/ns/csvw";
inline constexpr std::string_view LAUF = "dazodizi:run";

// Name and value as text, in the order given: a model parameter or a sweep.
using Paare = std::vector<std::pair<std::string, std::string>>;

struct Spalte {
    std::string name;  // the title with every character CSVW does not allow in a name as '_'
    std::string titel; // as the header has it
    std::string datentyp;
    friend bool operator==(const Spalte&, const Spalte&) = default;
};

struct Geladen {
    std::string datei; // as given
    std::string sha256;
    friend bool operator==(const Geladen&, const Geladen&) = default;
};

struct Herkunft {
    std::string url; // the table's file name, beside the record
    std::string programm, version;
    // The first seed; none for one run that draws on from a kept world's
    // random state.
    std::optional<std::uint64_t> ersteSaat = 0;
    std::uint64_t laeufe = 1;
    std::uint64_t generationen = 0;
    std::optional<unsigned> bisKulturen; // --until, as the most cultures alive
    std::optional<Geladen> laden;
    Paare parameter;      // empty: the model's defaults
    Paare sweep;          // empty: no sweep
    std::string erstellt; // the time it was made, ISO 8601 in UTC
    std::vector<Spalte> spalten;
    friend bool operator==(const Herkunft&, const Herkunft&) = default;
};

// The record of a run or an ensemble of `auftrag` from the seed
// `ersteSaat`, of the world `laden` where it loads one, made at `jetzt` by
// `programm` in its `version`. The table's name and columns are filled where
// it is written.
Herkunft fuer(const auftrag::Auftrag& auftrag, std::optional<std::uint64_t> ersteSaat,
              std::optional<Geladen> laden, std::string programm, std::string version,
              std::time_t jetzt);

// The columns of a header line (its line end may stand at its end), each of
// the datatype `datentyp`.
std::vector<Spalte> spalten(std::string_view kopf, std::string_view datentyp = "integer");
// A CSVW name for the title: ASCII letters, digits and '_' stay, any other
// character (of UTF-8) becomes one '_'.
std::string spaltenName(std::string_view titel);

// "2026-12-17T18:05:00Z".
std::string zeitpunkt(std::time_t zeit);

// The record as the JSON of a metadata file, with its line end.
std::string schreiben(const Herkunft& h);
// The record in the text of a metadata file, or FALSCH: "not JSON: line 2,
// column 5: ..." or "not the metadata of a table of ours: ...".
aufruf::Ergebnis<Herkunft> lesen(std::string_view text);

// An option that changes results, in which a table and a command (or two
// tables) differ: its name and each side's value, none where a side does not
// give the option.
struct Abweichung {
    std::string option; // "--generations"
    std::optional<std::string> a, b;
};
// The first option that changes results in which `a` and `b` differ.
std::optional<Abweichung> abweichung(const Herkunft& a, const Herkunft& b);
// How a side of it is made: "with --generations 300", "without --until".
std::string gemacht(const std::string& option, const std::optional<std::string>& wert);

} // namespace herkunft

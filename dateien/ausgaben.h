// The runner's outputs, one row each: the option that names it, what it
// holds and the rules it follows. The options are registered, checked and
// opened from this table, so that a new output is a new row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "aufruf/festtext.h"
#include "bilder/takt.h"
#include "dateien/ausgabe.h"

namespace sim {

// Where an output goes when its option is not given: nowhere, or to standard
// output as the result of one run or of an ensemble.
enum class Vorgabe { Nirgends, EinLauf, Schar };

struct Ausgang {
    const char* option;      // "--stats"
    const char* platzhalter; // its value in --help
    const char* was;         // what it holds, for messages: "the counts"
    Ausgabe::Inhalt inhalt;
    bool bild;        // an image, never written to a terminal
    bool einLauf;     // it describes one run and cannot go with --runs
    Vorgabe vorgabe;  // where it goes without the option
    const char* ohne; // for messages about that: "the counts go"
    const char* hilfe;
    bool beschrieben = false; // a table: in a regular file, its record of provenance beside it
};

// The outputs' places in the table; also the order in which they are
// examined, opened and named in messages.
enum Ausgangsnummer : std::size_t {
    DUMP,
    PROTOKOLL,
    STATISTIK,
    DIAGRAMM,
    FILM,
    BILANZ,
    SICHERUNG,
    AUSGAENGE
};

inline constexpr auto FILM_HILFE =
    aufruf::verbunden("an animated GIF of the run, a frame per generation\n"
                      "from 0: the playing field above the culture monitor,\n",
                      aufruf::ziffern<farben::TAKT_MS>(), " ms a frame; one run only");

inline constexpr std::array<Ausgang, AUSGAENGE> AUSGANG = {{
    {"--dump", "FILE", "the dump", Ausgabe::Inhalt::Zeilen, false, true, Vorgabe::Nirgends, nullptr,
     "write the world at generation 0 and after every\n"
     "generation; one run only"},
    {"--trace-draws", "FILE", "the draws", Ausgabe::Inhalt::Zeilen, false, true, Vorgabe::Nirgends,
     nullptr,
     "write every draw of the random source as a line\n"
     "\"n v\"; one run only"},
    {"--stats", "FILE", "the counts", Ausgabe::Inhalt::ZeilenMitKopf, false, false,
     Vorgabe::EinLauf, "the counts go",
     "write the counts of every generation to FILE; one\n"
     "run writes them to standard output without it,\n"
     "several runs only with it, with a leading column seed",
     true},
    {"--plot", "FILE.png", "the chart", Ausgabe::Inhalt::Bytes, true, false, Vorgabe::Nirgends,
     nullptr,
     "draw each culture's population over the generations\n"
     "(1000x600); for several runs, the cultures alive and\n"
     "the population: the median and the band from the\n"
     "10th to the 90th percentile, and with --until the\n"
     "share of runs still going; for a sweep, each point's\n"
     "in a colour of its own"},
    {"--animation", "FILE.gif", "the animation", Ausgabe::Inhalt::Bytes, true, true,
     Vorgabe::Nirgends, nullptr, FILM_HILFE.c_str()},
    {"--summary", "FILE", "the summary", Ausgabe::Inhalt::ZeilenMitKopf, false, false,
     Vorgabe::Schar, "the summary goes",
     "one CSV row a run: survivors at the end, when each\n"
     "culture died out, when one culture was left alone,\n"
     "when the world emptied; several runs write it to\n"
     "standard output without it",
     true},
    {"--save", "FILE", "the world", Ausgabe::Inhalt::Zeilen, false, true, Vorgabe::Nirgends,
     nullptr,
     "write the world after the last generation with the\n"
     "random source's state: --load FILE goes on from it\n"
     "draw for draw; one run only"},
}};

// The files the options name, by their place in the table; empty where an
// option is not given.
using Pfade = std::array<std::string, AUSGAENGE>;

// Every output of a run. All are examined and opened before the run, so a
// bad path costs nothing, and all take their places only when everything
// went well.
class Ausgaben {
public:
    // Examines and opens what `pfade` names for one run or an ensemble, and
    // the command's own result on `standardAus` where its option is not given.
    std::optional<Fehler> oeffnen(const Pfade& pfade, bool ensemble, std::FILE* standardAus);
    // The output in place `nummer`; null where there is none.
    Ausgabe* operator[](std::size_t nummer) const { return alle_[nummer].get(); }
    // The record of provenance beside the table in place `nummer`, taking
    // its place with it; null where the table is not in a regular file.
    Ausgabe* beschreibung(std::size_t nummer) const { return beschreibungen_[nummer].get(); }
    // The name the record gives its table: the file's own, beside it.
    const std::string& url(std::size_t nummer) const { return urls_[nummer]; }
    // The table in place `nummer` goes without a record: none is written,
    // and one left there from before is removed once the table is in place,
    // since it no longer describes it.
    void unbeschrieben(std::size_t nummer);
    std::optional<Fehler> abschliessen();
    // Puts the output in place `nummer` alone in its place, when a run fails
    // but what it holds is worth keeping.
    std::optional<Fehler> behalten(std::size_t nummer);
    // What a failed run leaves: nothing, or streams that hold part of it;
    // besides the output in place `behalten`, which speaks for itself (empty
    // when there is no other).
    std::string verbleib(std::size_t behalten = AUSGAENGE);

private:
    std::array<std::unique_ptr<Ausgabe>, AUSGAENGE> alle_, beschreibungen_;
    std::array<std::string, AUSGAENGE> urls_;
    // The records' regular files, and those to be removed at the end.
    std::array<std::string, AUSGAENGE> neben_, entfernen_;
};

} // namespace sim

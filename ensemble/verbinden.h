// Summaries of several ensembles joined into one: the header once, the rows
// in seed order, checked to be one gapless range of seeds. Their reader, and
// the missing seeds named, serve a summary that is resumed as well.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dateien/ausgabe.h"

namespace sim {

// The header of a summary, without its line end; with the parameter
// columns before it where `spalten`.
std::string summenKopf(bool spalten = false);

// One summary file, read a row at a time.
class Leser {
public:
    explicit Leser(std::string name) : name_(std::move(name)) {}

    // Opens the file and checks its header.
    std::optional<Fehler> oeffnen(std::string_view kopf);
    // Moves on to the next row: true, or false at the end; an error when the
    // row is wrong or comes out of order.
    std::variant<bool, Fehler> weiter();
    // A last line without its line end, as a crash cuts a row, is taken as
    // the end of the file rather than checked.
    void schnittUebergehen() { schnittUebergehen_ = true; }
    bool abgeschnitten() const { return abgeschnitten_; }

    void schliessen() { datei_.close(); }
    std::uint64_t saat() const { return saat_; }
    // A row's parameter columns, with their commas; empty in a summary
    // without them. Rows of one point list their seeds in order.
    const std::string& punkt() const { return punkt_; }
    const std::string& text() const { return text_; }
    std::string stelle() const { return name_ + ":" + std::to_string(zeile_); }
    // FALSCH at the row read last, its file and line as parts of the error.
    Fehler falsch(std::string text) const { return falsch(std::move(text), zeile_); }

private:
    Fehler falsch(std::string text, std::uint64_t zeile) const;
    bool lesen();

    std::string name_;
    std::ifstream datei_;
    std::string text_;
    std::uint64_t zeile_ = 0, saat_ = 0;
    std::string punkt_;
    std::size_t felder_ = 0, vorn_ = 0;
    bool schnittUebergehen_ = false, abgeschnitten_ = false;
};

// Ranges of missing seeds, given in order, named in a message: "missing seeds
// 5, 9-12", the first ten ranges and how many more.
class Fehlende {
public:
    void hinzu(std::uint64_t von, std::uint64_t bis);
    bool leer() const { return bereiche_ == 0; }
    std::string text() const;

private:
    static constexpr std::size_t GENANNT = 10;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> genannt_;
    std::uint64_t bereiche_ = 0, letzte_ = 0;
};

// The seeds a joined summary holds: the first and how many.
struct Spanne {
    std::uint64_t erste = 0, anzahl = 0;
};

// Joins the summaries in `dateien` into `aus`, and where asked says in
// `spanne` which seeds it wrote. Every file is read through
// once to check it before anything is written, and once to write, holding
// one row of each file whose seeds are under way. Summaries of a sweep are
// joined point by point, the points in the order they first come in the
// files, each point's seeds in order and without a gap; they are read once
// more first to find the points. FALSCH naming the file
// and line of a wrong header, a row with the wrong number of fields, a seed
// out of order or a seed that appears twice; FEHLSCHLAG naming the missing
// seeds when the seeds have a gap.
std::optional<Fehler> verbinden(const std::vector<std::string>& dateien, Ausgabe& aus,
                                Spanne* spanne = nullptr);

} // namespace sim

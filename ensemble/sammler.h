// What the runs of an ensemble give, and where it goes: a run hands its
// pieces to a Bote, which takes them straight to the Sammler or down a
// worker's pipe; the Sammler writes them in seed order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/ausgabe.h"
#include "zaehlen/schar.h"

namespace sim {

class Bote {
public:
    virtual ~Bote() = default;
    // Counts of run `lauf` as CSV lines, in pieces as they come.
    virtual void zeilen(std::uint64_t lauf, std::string_view text) = 0;
    // Generations done since the last report, for the progress.
    virtual void generationen(std::uint64_t dazu) = 0;
    // The run ended: its summary row, and its course where there is a chart.
    virtual void ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur) = 0;
};

// Takes what the runs give and writes it in seed order: the counts of a run
// (where they are written) as they come when it is the earliest one still
// going, held back otherwise.
class Sammler {
public:
    // Where the summary rows go, one line each in seed order: an output, or
    // a front end that keeps them itself.
    using Bilanzziel = std::function<void(std::string_view zeile)>;
    // Where the counts go, in pieces of whole lines in seed order: likewise.
    using Zeilenziel = std::function<void(std::string_view text)>;
    // The course each run goes into for the chart, by its number; none
    // where there is no chart.
    using Scharziel = std::function<Schar*(std::uint64_t lauf)>;
    // `frueher`, for a summary that is resumed: the rows it held, by the run
    // they come before (the last entry after every run); empty otherwise.
    Sammler(Zeilenziel statistik, Bilanzziel bilanz, Scharziel schar,
            std::vector<std::string> frueher = {})
        : statistik_(std::move(statistik)), bilanz_(std::move(bilanz)), schar_(std::move(schar)),
          frueher_(std::move(frueher)) {}
    Sammler(Ausgabe* statistik, Bilanzziel bilanz, Scharziel schar,
            std::vector<std::string> frueher = {})
        : Sammler(
              statistik == nullptr
                  ? Zeilenziel{}
                  : [statistik](std::string_view text) { statistik->schreibe(text); },
              std::move(bilanz), std::move(schar), std::move(frueher)) {}
    Sammler(Ausgabe* statistik, Ausgabe& bilanz, Scharziel schar,
            std::vector<std::string> frueher = {})
        : Sammler(
              statistik, [&bilanz](std::string_view zeile) { bilanz.schreibe(zeile); },
              std::move(schar), std::move(frueher)) {}
    void zeilen(std::uint64_t lauf, std::string_view text);
    // `spur` is the run's course where there is a chart, null otherwise.
    void ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur);
    // The earliest run not yet written in full.
    std::uint64_t naechster() const { return naechster_; }
    // Writes the summary rows still held back, once the `laeufe` runs have
    // ended or stopped: of the runs that ended behind one that did not, and
    // the earlier rows of a resumed summary. Returns the runs that did not end.
    std::vector<std::uint64_t> nachtragen(std::uint64_t laeufe);

private:
    struct Offen {
        std::string zeilen, bilanz;
        std::optional<Spur> spur;
        bool fertig = false;
    };
    void abschliessen(std::string_view bilanzZeile, const Spur* spur);

    Zeilenziel statistik_;
    Bilanzziel bilanz_;
    Scharziel schar_;
    std::vector<std::string> frueher_;
    std::uint64_t naechster_ = 0;
    std::map<std::uint64_t, Offen> offen_;
};

} // namespace sim

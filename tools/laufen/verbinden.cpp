/*
 * Merges summary CSV files, each listing its seeds in rising order, into one summary sorted by
 * seed. Leser reads one file a row at a time and checks its header, its field counts and the order
 * of seeds within it. durchgehen keeps the open readers in a priority queue whose top always holds
 * the smallest current seed, which catches seeds repeated across files and gaps in the sequence.
 * verbinden runs that walk twice: first only to check, then to write, so the output gets rows only
 * after every file has passed.
 */
#include "verbinden.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <queue>
#include <string_view>

#include "ausgabe.h"
#include "status.h"
#include "zaehlung.h"

namespace sim {

namespace {

// Only the first ten gaps are spelled out: with 12 gaps the message names ten and ends with "and 2
// more ranges".
constexpr std::size_t GENANNT = 10; // missing ranges named in the message

// One summary file, read a row at a time.
class Leser {
public:
    explicit Leser(std::string name) : name_(std::move(name)) {}

    // Opens the file and checks its header; false with `fehler` otherwise.
    bool oeffnen(std::string_view kopf, std::string& fehler) {
        // Reopening after schliessen works because a successful open clears the stream state, and
        // zeile_ is reset so positions count from the header again.
        datei_.open(name_, std::ios::binary);
        if (!datei_) {
            fehler = "cannot read " + name_ + ": " + std::strerror(errno);
            return false;
        }
        zeile_ = 0;
        if (!lesen()) {
            fehler = name_ + ":1: empty, where the header of a summary belongs";
            return false;
        }
        if (text_ != kopf) {
            fehler = stelle() + ": not the header of a summary";
            return false;
        }
        // The header fixes how many fields every row must have: a header with 5 commas gives 6.
        felder_ = static_cast<std::size_t>(std::count(kopf.begin(), kopf.end(), ',')) + 1;
        return true;
    }

    // Moves on to the next row; false at the end, or with `fehler` when the
    // row is wrong or comes out of order.
    bool weiter(std::string& fehler) {
        // When zeile_ is 1, only the header has been read, so there is no earlier seed in this
        // pass; saat_ may still hold a value from before a reopening, and this flag keeps it out
        // of the checks.
        const bool erste = zeile_ <= 1;
        const std::uint64_t vorige = saat_;
        // At end of file this returns false and leaves fehler empty, which callers read as a clean
        // end; only a stream failure fills it.
        if (!lesen()) {
            if (datei_.bad()) fehler = "cannot read " + name_ + ": " + std::strerror(errno);
            return false;
        }
        const std::size_t felder =
            static_cast<std::size_t>(std::count(text_.begin(), text_.end(), ',')) + 1;
        if (felder != felder_) {
            fehler = stelle() + ": " + std::to_string(felder) + " fields where the header has " +
                     std::to_string(felder_);
            return false;
        }
        const std::size_t komma = text_.find(',');
        const char* ende = text_.data() + komma;
        // The seed is the first field, parsed up to the first comma. The digit test rejects an
        // empty field or a leading sign, and stopp != ende rejects trailing text such as "12a".
        const auto [stopp, fehlerZahl] = std::from_chars(text_.data(), ende, saat_);
        if (komma == 0 || text_[0] < '0' || text_[0] > '9' || fehlerZahl != std::errc() ||
            stopp != ende) {
            fehler = stelle() + ": the seed '" + text_.substr(0, komma) + "' is not a number";
            return false;
        }
        // Seeds must rise strictly within one file; equality is tested first so that a repeat gets
        // its own message.
        if (!erste && saat_ == vorige) {
            fehler = stelle() + ": seed " + std::to_string(saat_) + " appears twice";
            return false;
        }
        if (!erste && saat_ < vorige) {
            fehler = stelle() + ": seed " + std::to_string(saat_) + " comes after seed " +
                     std::to_string(vorige) + "; a summary lists its seeds in order";
            return false;
        }
        return true;
    }

    void schliessen() { datei_.close(); }
    std::uint64_t saat() const { return saat_; }
    const std::string& text() const { return text_; }
    std::string stelle() const { return name_ + ":" + std::to_string(zeile_); }

private:
    bool lesen() {
        if (!std::getline(datei_, text_)) return false;
        ++zeile_;
        return true;
    }

    std::string name_;
    std::ifstream datei_;
    std::string text_;
    std::uint64_t zeile_ = 0, saat_ = 0;
    std::size_t felder_ = 0;
};

// Names a gap: from 3 to 3 gives "3", from 3 to 7 gives "3-7".
std::string bereich(std::uint64_t von, std::uint64_t bis) {
    return von == bis ? std::to_string(von) : std::to_string(von) + "-" + std::to_string(bis);
}

// One pass over all files in seed order: checks every row and hands it to
// `aus` where there is one. Files are opened when their first seed comes up
// and closed at their end, so contiguous batches keep one or two open.
std::optional<Fehler> durchgehen(const std::vector<std::string>& dateien, Ausgabe* aus) {
    std::string fehler;
    // The line end is dropped because getline strips it from every row that is compared with this
    // header.
    const std::string_view kopf = [] {
        std::string_view k = Bilanz::csvKopf();
        return k.substr(0, k.size() - 1); // without its line end
    }();
    std::vector<std::unique_ptr<Leser>> leser;
    struct Anfang {
        std::uint64_t saat;
        std::size_t nummer;
    };
    std::vector<Anfang> anfaenge;
    // First round: each file is opened, its header and first row are checked, and it is closed
    // again. A file with only a header stays in leser but never joins the merge.
    for (const std::string& name : dateien) {
        auto l = std::make_unique<Leser>(name);
        if (!l->oeffnen(kopf, fehler)) return Fehler{FALSCH, fehler};
        if (l->weiter(fehler))
            anfaenge.push_back({l->saat(), leser.size()});
        else if (!fehler.empty())
            return Fehler{FALSCH, fehler};
        l->schliessen();
        leser.push_back(std::move(l));
    }
    std::stable_sort(anfaenge.begin(), anfaenge.end(),
                     [](const Anfang& a, const Anfang& b) { return a.saat < b.saat; });

    if (aus != nullptr) {
        aus->schreibe(kopf);
        aus->schreibe("\n");
    }
    // Ordering by "later" turns priority_queue's max-heap into a min-heap, so top is the open file
    // whose current row has the smallest seed.
    const auto spaeter = [&](std::size_t a, std::size_t b) {
        return leser[a]->saat() > leser[b]->saat();
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(spaeter)> offen(spaeter);
    std::size_t naechster = 0;
    bool begonnen = false;
    std::uint64_t vorige = 0;
    std::string vorigeStelle;
    std::vector<std::string> fehlend;
    std::uint64_t fehlendeBereiche = 0;
    // Before each pop, a file joins if its first seed is at most the smallest open seed. Joining
    // on equal seeds makes a seed shared by two files meet the duplicate check.
    while (naechster < anfaenge.size() || !offen.empty()) {
        // A file joins when its first seed is the next to come.
        if (naechster < anfaenge.size() &&
            (offen.empty() || anfaenge[naechster].saat <= leser[offen.top()]->saat())) {
            Leser& l = *leser[anfaenge[naechster++].nummer];
            if (!l.oeffnen(kopf, fehler) || !l.weiter(fehler)) {
                // The first round found a row here, so an empty result now means the file changed
                // between the rounds.
                if (fehler.empty()) fehler = l.stelle() + ": no longer holds its rows";
                return Fehler{FALSCH, fehler};
            }
            offen.push(anfaenge[naechster - 1].nummer);
            continue;
        }
        const std::size_t nummer = offen.top();
        offen.pop();
        Leser& l = *leser[nummer];
        // Pops come in rising seed order, so a duplicate across files equals the previous seed,
        // and a gap shows as a jump: after seed 4, seed 8 records "5-7". No gap is checked before
        // the first seed.
        if (begonnen && l.saat() == vorige) {
            fehler = l.stelle() + ": seed " + std::to_string(vorige) + " appears twice, also at " +
                     vorigeStelle;
            return Fehler{FALSCH, fehler};
        }
        if (begonnen && l.saat() > vorige + 1) {
            if (fehlend.size() < GENANNT) fehlend.push_back(bereich(vorige + 1, l.saat() - 1));
            ++fehlendeBereiche;
        }
        if (aus != nullptr) {
            aus->schreibe(l.text());
            aus->schreibe("\n");
        }
        begonnen = true;
        vorige = l.saat();
        vorigeStelle = l.stelle();
        if (l.weiter(fehler))
            offen.push(nummer);
        else if (!fehler.empty())
            return Fehler{FALSCH, fehler};
        else
            l.schliessen();
    }
    // Gaps give FEHLSCHLAG; bad rows and duplicates above give FALSCH.
    if (fehlend.empty()) return std::nullopt;
    fehler = "missing seeds ";
    for (std::size_t i = 0; i < fehlend.size(); ++i) fehler += (i ? ", " : "") + fehlend[i];
    if (fehlendeBereiche > fehlend.size())
        fehler += " and " + std::to_string(fehlendeBereiche - fehlend.size()) + " more ranges";
    return Fehler{FEHLSCHLAG, fehler};
}

} // namespace

// The first pass writes nothing and returns any error, so aus gets rows only when the whole set
// has checked out; with no files it gets just the header.
std::optional<Fehler> verbinden(const std::vector<std::string>& dateien, Ausgabe& aus) {
    if (auto fehler = durchgehen(dateien, nullptr)) return fehler;
    return durchgehen(dateien, &aus);
}

} // namespace sim

/*
 * Writes the runs' counts and summary rows in run order. The run numbered naechster_ writes
 * straight through, and later runs wait in offen_ until every earlier one has ended. The rows of a
 * resumed summary, held in frueher_, go out before each run's own row.
 */
#include "ensemble/sammler.h"

namespace sim {

void Sammler::zeilen(std::uint64_t lauf, std::string_view text) {
    if (lauf == naechster_)
        statistik_(text);
    else
        offen_[lauf].zeilen += text;
}

void Sammler::ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur) {
    if (lauf != naechster_) {
        Offen& o = offen_[lauf];
        o.bilanz = bilanzZeile;
        if (spur != nullptr) o.spur = *spur;
        o.fertig = true;
        return;
    }
    abschliessen(bilanzZeile, spur);
    // Runs that ended while they waited for this one follow it at once.
    for (auto it = offen_.find(naechster_); it != offen_.end(); it = offen_.find(naechster_)) {
        Offen o = std::move(it->second);
        offen_.erase(it);
        if (statistik_) statistik_(o.zeilen);
        // A run still going becomes the earliest. Its buffered counts are written and the loop
        // stops, and its later pieces pass straight through zeilen.
        if (!o.fertig) break;
        abschliessen(o.bilanz, o.spur ? &*o.spur : nullptr);
    }
}

std::vector<std::uint64_t> Sammler::nachtragen(std::uint64_t laeufe) {
    std::vector<std::uint64_t> offen;
    for (std::uint64_t lauf = naechster_; lauf < laeufe; ++lauf) {
        // frueher_[k] holds the old rows before run k. Runs that did not end still get theirs, and
        // the entry at `laeufe` comes after the last run.
        if (lauf < frueher_.size()) bilanz_(frueher_[lauf]);
        const auto it = offen_.find(lauf);
        if (it != offen_.end() && it->second.fertig)
            bilanz_(it->second.bilanz);
        else
            offen.push_back(lauf);
    }
    if (laeufe < frueher_.size()) bilanz_(frueher_[laeufe]);
    offen_.clear();
    // naechster_ moves past the runs that did not end; their numbers are returned.
    naechster_ = laeufe;
    return offen;
}

void Sammler::abschliessen(std::string_view bilanzZeile, const Spur* spur) {
    if (naechster_ < frueher_.size()) bilanz_(frueher_[naechster_]);
    bilanz_(bilanzZeile);
    // A Schar is asked for only when there is a Scharziel and a course. A null Schar leaves the
    // course unused.
    if (Schar* schar = schar_ && spur != nullptr ? schar_(naechster_) : nullptr)
        schar->hinzu(*spur);
    ++naechster_;
}

} // namespace sim

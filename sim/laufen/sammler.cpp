/*
 * Writes the rows and summary lines of runs in seed order, even when runs arrive out of order. The
 * run numbered naechster_ writes straight through, and any later run is held in offen_ until every
 * run before it has been finished.
 */
#include "sammler.h"

namespace sim {

void Sammler::zeilen(std::uint64_t lauf, std::string_view text) {
    if (lauf == naechster_)
        statistik_->schreibe(text);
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
        if (statistik_ != nullptr) statistik_->schreibe(o.zeilen);
        // A held run that has not ended becomes the current one: its rows so far are out, and what
        // it sends next goes straight through.
        if (!o.fertig) break;
        abschliessen(o.bilanz, o.spur ? &*o.spur : nullptr);
    }
}

void Sammler::abschliessen(std::string_view bilanzZeile, const Spur* spur) {
    bilanz_.schreibe(bilanzZeile);
    if (schar_ != nullptr && spur != nullptr) schar_->hinzu(*spur);
    ++naechster_;
}

} // namespace sim

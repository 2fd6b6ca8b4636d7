/*
 * Opens the runner's outputs as the AUSGANG table describes them, and later puts them in their
 * places or reports what a failed run left. oeffnen turns each option's path, or "-" for the
 * command's own result when its option is absent, into a Ziel. It refuses an image on a terminal
 * and two outputs on one target, adds a record file beside each described table in a regular file,
 * and then opens everything into alle_ and beschreibungen_. abschliessen closes every output and
 * then renames them, tables before records, and last removes the stale records that unbeschrieben
 * scheduled. behalten does the same for one output of a failed run, and verbleib words what the
 * others left; all of these need oeffnen to have run first.
 */
#include "dateien/ausgaben.h"

#include <unistd.h>
#include <variant>

#include "dateien/beschreibung.h"

namespace sim {

std::optional<Fehler> Ausgaben::oeffnen(const Pfade& pfade, bool ensemble, std::FILE* standardAus) {
    // Each command's own result goes to standard output unless its option
    // names a file: the counts of one run, the summary of an ensemble.
    const Vorgabe ergebnis = ensemble ? Vorgabe::Schar : Vorgabe::EinLauf;
    // AUSGAENGE here means no row has this default; otherwise the last matching row wins, which is
    // STATISTIK for one run and BILANZ for an ensemble.
    std::size_t eigenes = AUSGAENGE;
    for (std::size_t i = 0; i < AUSGAENGE; ++i)
        if (AUSGANG[i].vorgabe == ergebnis) eigenes = i;
    // True only for the command's own output when its option is empty; for one run without
    // --stats, vorgabe(STATISTIK) holds and that output is given "-".
    const auto vorgabe = [&](std::size_t i) { return i == eigenes && pfade[i].empty(); };
    // The name that the messages below treat as standard output.
    const std::string standard = "-";
    std::array<Ziel, AUSGAENGE> ziele;
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        const std::string& pfad = vorgabe(i) ? standard : pfade[i];
        // An option neither given nor defaulted keeps an empty Ziel, whose empty name makes every
        // later loop skip it.
        if (pfad.empty()) continue;
        auto gefunden = Ziel::von(pfad);
        // The first path that cannot be resolved stops everything before any output is opened.
        if (auto* fehler = std::get_if<Fehler>(&gefunden)) return *fehler;
        const Ziel& z = ziele[i] = std::move(std::get<Ziel>(gefunden));
        // Only a terminal is refused; an image may still go to standard output when it is
        // redirected.
        if (AUSGANG[i].bild && z.art == Ziel::Art::StandardAus &&
            ::isatty(::fileno(standardAus)) == 1)
            return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                      " would write an image to the terminal"};
    }
    // Each pair is compared once with j before i, so messages name the option earlier in the table
    // first.
    for (std::size_t i = 0; i < AUSGAENGE; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (ziele[i].name.empty() || ziele[j].name.empty() || !ziele[i].gleich(ziele[j]))
                continue;
            const char* a = AUSGANG[j].option;
            const char* b = AUSGANG[i].option;
            // The message names the option the user gave. One run with "--dump -" meets i =
            // STATISTIK (the default) and j = DUMP, giving "option --dump names standard output,
            // where the counts go without --stats".
            if (vorgabe(i) || vorgabe(j))
                return Fehler{FALSCH, std::string("option ") + (vorgabe(i) ? a : b) +
                                          " names standard output, where " + AUSGANG[eigenes].ohne +
                                          " without " + AUSGANG[eigenes].option};
            // Neither side is the default, yet both were given as standard output.
            if (ziele[i].art == Ziel::Art::StandardAus)
                return Fehler{FALSCH, std::string("options ") + a + " and " + b +
                                          " both name standard output"};
            return Fehler{FALSCH, std::string("options ") + a + " and " + b +
                                      " name the same file " + pfade[i]};
        }
    // A table in a regular file gets its record beside it, which no other
    // option may name.
    std::array<Ziel, AUSGAENGE> neben;
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        // Only rows marked beschrieben get a record, and beschreibungPfad is empty unless the
        // table is a regular file, so streams and devices skip this.
        const std::string pfad = AUSGANG[i].beschrieben ? beschreibungPfad(ziele[i]) : "";
        if (pfad.empty()) continue;
        auto gefunden = Ziel::von(pfad);
        if (auto* fehler = std::get_if<Fehler>(&gefunden)) return *fehler;
        neben[i] = std::move(std::get<Ziel>(gefunden));
        // Only a regular file is remembered, since unbeschrieben may later unlink it.
        neben_[i] = neben[i].art == Ziel::Art::Datei ? neben[i].pfad : "";
        // The record is checked against every output, the table itself included.
        for (std::size_t j = 0; j < AUSGAENGE; ++j)
            if (!ziele[j].name.empty() && neben[i].gleich(ziele[j]))
                return Fehler{FALSCH, std::string("option ") + AUSGANG[j].option + " names " +
                                          pfad + ", where the metadata of " + AUSGANG[i].option +
                                          " goes"};
        const std::size_t schnitt = ziele[i].pfad.find_last_of('/');
        // The last path component, so "out/runs.csv" gives "runs.csv"; a path without a slash is
        // kept whole.
        urls_[i] = schnitt == std::string::npos ? ziele[i].pfad : ziele[i].pfad.substr(schnitt + 1);
    }
    const auto oeffne = [&](const Ziel& ziel, const char* was, Ausgabe::Inhalt inhalt,
                            std::unique_ptr<Ausgabe>& in) -> std::optional<Fehler> {
        auto geoeffnet = Ausgabe::oeffnen(ziel, standardAus, was, inhalt);
        if (auto* fehler = std::get_if<Fehler>(&geoeffnet)) return *fehler;
        in = std::get<std::unique_ptr<Ausgabe>>(std::move(geoeffnet));
        return std::nullopt;
    };
    // A table's record is opened right after the table, and the first failure ends the loop.
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        if (ziele[i].name.empty()) continue;
        if (auto f = oeffne(ziele[i], AUSGANG[i].was, AUSGANG[i].inhalt, alle_[i])) return f;
        if (neben[i].name.empty()) continue;
        if (auto f = oeffne(neben[i], "the metadata", Ausgabe::Inhalt::Bytes, beschreibungen_[i]))
            return f;
    }
    return std::nullopt;
}

std::optional<Fehler> Ausgaben::abschliessen() {
    // Every output is closed before any is renamed, and the first failure returns at once.
    for (const auto* alle : {&alle_, &beschreibungen_})
        for (const auto& a : *alle)
            if (a != nullptr)
                if (auto f = a->schliessen()) return f;
    // Each table before its record, so that a record never describes a
    // table that is not there.
    for (const auto* alle : {&alle_, &beschreibungen_})
        for (const auto& a : *alle)
            if (a != nullptr)
                if (auto f = a->umbenennen()) return f;
    // Entries stay empty where no record is scheduled; removal comes after every table is in
    // place.
    for (const std::string& pfad : entfernen_)
        if (!pfad.empty()) ::unlink(pfad.c_str());
    return std::nullopt;
}

void Ausgaben::unbeschrieben(std::size_t nummer) {
    // Without an open record there is nothing to drop and nothing to remove.
    if (beschreibungen_[nummer] == nullptr) return;
    beschreibungen_[nummer].reset();
    // Empty unless the record was a regular file, so only such a file is ever unlinked.
    entfernen_[nummer] = neben_[nummer];
}

// alle_[nummer] is dereferenced, so that output must have been opened. Both files are closed
// before either is renamed, and the table is renamed before its record.
std::optional<Fehler> Ausgaben::behalten(std::size_t nummer) {
    Ausgabe* neben = beschreibungen_[nummer].get();
    if (auto f = alle_[nummer]->schliessen()) return f;
    if (neben != nullptr)
        if (auto f = neben->schliessen()) return f;
    if (auto f = alle_[nummer]->umbenennen()) return f;
    return neben != nullptr ? neben->umbenennen() : std::nullopt;
}

std::string Ausgaben::verbleib(std::size_t behalten) {
    std::string text;
    bool sonst = false;
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        // Outputs never opened, and the kept one, are left out.
        if (alle_[i] == nullptr || i == behalten) continue;
        // The parts that streams report are joined with "; "; an output that reports nothing only
        // sets sonst.
        if (auto teil = alle_[i]->unvollstaendig())
            text += (text.empty() ? "" : "; ") + *teil;
        else
            sonst = true;
    }
    // The default argument AUSGAENGE means no output is kept.
    const bool eines = behalten < AUSGAENGE;
    // If nothing is reported: with none kept the text is "no output was written"; with one kept
    // and others open it is "no other output was written"; with one kept and no others it is
    // empty. A kept STATISTIK, a DUMP reporting "x" and a silent PROTOKOLL give "x; no other
    // output was written".
    if (text.empty())
        return !eines ? "no output was written" : sonst ? "no other output was written" : "";
    return sonst ? text + "; no other output was written" : text;
}

} // namespace sim

#include "dateien/ausgaben.h"

#include <unistd.h>
#include <variant>

namespace sim {

std::optional<Fehler> Ausgaben::oeffnen(const Pfade& pfade, bool ensemble, std::FILE* standardAus) {
    // Each command's own result goes to standard output unless its option
    // names a file: the counts of one run, the summary of an ensemble.
    const Vorgabe ergebnis = ensemble ? Vorgabe::Schar : Vorgabe::EinLauf;
    std::size_t eigenes = AUSGAENGE;
    for (std::size_t i = 0; i < AUSGAENGE; ++i)
        if (AUSGANG[i].vorgabe == ergebnis) eigenes = i;
    const auto vorgabe = [&](std::size_t i) { return i == eigenes && pfade[i].empty(); };
    const std::string standard = "-";
    std::array<Ziel, AUSGAENGE> ziele;
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        const std::string& pfad = vorgabe(i) ? standard : pfade[i];
        if (pfad.empty()) continue;
        auto gefunden = Ziel::von(pfad);
        if (auto* fehler = std::get_if<Fehler>(&gefunden)) return *fehler;
        const Ziel& z = ziele[i] = std::move(std::get<Ziel>(gefunden));
        if (AUSGANG[i].bild && z.art == Ziel::Art::StandardAus &&
            ::isatty(::fileno(standardAus)) == 1)
            return Fehler{FALSCH, std::string("option ") + AUSGANG[i].option +
                                      " would write an image to the terminal"};
    }
    for (std::size_t i = 0; i < AUSGAENGE; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (ziele[i].name.empty() || ziele[j].name.empty() || !ziele[i].gleich(ziele[j]))
                continue;
            const char* a = AUSGANG[j].option;
            const char* b = AUSGANG[i].option;
            if (vorgabe(i) || vorgabe(j))
                return Fehler{FALSCH, std::string("option ") + (vorgabe(i) ? a : b) +
                                          " names standard output, where " + AUSGANG[eigenes].ohne +
                                          " without " + AUSGANG[eigenes].option};
            if (ziele[i].art == Ziel::Art::StandardAus)
                return Fehler{FALSCH, std::string("options ") + a + " and " + b +
                                          " both name standard output"};
            return Fehler{FALSCH, std::string("options ") + a + " and " + b +
                                      " name the same file " + pfade[i]};
        }
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        if (ziele[i].name.empty()) continue;
        auto geoeffnet = Ausgabe::oeffnen(ziele[i], standardAus, AUSGANG[i].was, AUSGANG[i].inhalt);
        if (auto* fehler = std::get_if<Fehler>(&geoeffnet)) return *fehler;
        alle_[i] = std::get<std::unique_ptr<Ausgabe>>(std::move(geoeffnet));
    }
    return std::nullopt;
}

std::optional<Fehler> Ausgaben::abschliessen() {
    for (const auto& a : alle_)
        if (a != nullptr)
            if (auto f = a->schliessen()) return f;
    for (const auto& a : alle_)
        if (a != nullptr)
            if (auto f = a->umbenennen()) return f;
    return std::nullopt;
}

std::optional<Fehler> Ausgaben::behalten(std::size_t nummer) {
    if (auto f = alle_[nummer]->schliessen()) return f;
    return alle_[nummer]->umbenennen();
}

std::string Ausgaben::verbleib(std::size_t behalten) {
    std::string text;
    bool sonst = false;
    for (std::size_t i = 0; i < AUSGAENGE; ++i) {
        if (alle_[i] == nullptr || i == behalten) continue;
        if (auto teil = alle_[i]->unvollstaendig())
            text += (text.empty() ? "" : "; ") + *teil;
        else
            sonst = true;
    }
    const bool eines = behalten < AUSGAENGE;
    if (text.empty())
        return !eines ? "no output was written" : sonst ? "no other output was written" : "";
    return sonst ? text + "; no other output was written" : text;
}

} // namespace sim

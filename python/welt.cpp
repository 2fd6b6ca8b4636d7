#include "python/welt.h"

#include <cstring>
#include <memory>

#include "dateien/ausgabe.h"
#include "dateien/weltdatei.h"
#include "treiber/treiber.h"

namespace modul {

using namespace dezezorizari;
using aufruf::Fehler;

Welt::Welt(std::uint64_t s, std::uint64_t g, const RAUM& r, const Parameter& p)
    : raum(r), saat(s), generation(g), parameter(p), quelle_(s), geprueft_(r) {}

Welt Welt::zufall(std::uint64_t saat, const Parameter& p) {
    Welt w(saat, 0, RAUM{}, p);
    ZUFALL(w.raum, w.quelle_, p);
    w.geprueft_ = w.raum;
    return w;
}

std::variant<Welt, Fehler> Welt::laden(const std::string& pfad, std::uint64_t saat) {
    auto gelesen = weltdatei::laden(pfad);
    if (auto* fehler = std::get_if<Fehler>(&gelesen)) return std::move(*fehler);
    const auto& inhalt = std::get<weltdatei::Inhalt>(gelesen);
    return Welt(saat, inhalt.kopf.generation.value_or(0), inhalt.welt,
                inhalt.kopf.parameter.value_or(Parameter{}));
}

std::optional<Fehler> Welt::pruefen() {
    if (std::memcmp(&raum, &geprueft_, sizeof raum) == 0) return std::nullopt;
    if (auto fehler = weltdatei::pruefen(raum, "the world")) return fehler;
    geprueft_ = raum;
    return std::nullopt;
}

std::optional<Fehler> Welt::speichern(const std::string& pfad) const {
    if (auto fehler = weltdatei::pruefen(raum, "the world")) return fehler;
    const auto ziel = sim::Ziel::von(pfad);
    if (const auto* f = std::get_if<Fehler>(&ziel)) return *f;
    auto geoeffnet = sim::Ausgabe::oeffnen(std::get<sim::Ziel>(ziel), stdout, "the world",
                                           sim::Ausgabe::Inhalt::Zeilen);
    if (const auto* f = std::get_if<Fehler>(&geoeffnet)) return *f;
    sim::Ausgabe& aus = *std::get<std::unique_ptr<sim::Ausgabe>>(geoeffnet);
    std::string text;
    // A world of other rules than the defaults names them.
    weltdatei::kopfSchreiben(
        {saat, generation, parameter != Parameter{} ? std::optional(parameter) : std::nullopt},
        text);
    weltdatei::schreiben(raum, text);
    aus.schreibe(text);
    if (auto f = aus.schliessen()) return f;
    return aus.umbenennen();
}

std::optional<Fehler> Welt::schritte(std::uint64_t n, const std::function<bool()>& weiter) {
    if (auto fehler = pruefen()) return fehler;
    const treiber::Zugang zugang(weiter);
    if (!zugang.offen()) return std::nullopt;
    generation += treiber::schritte(raum, n, quelle_, weiter, parameter);
    geprueft_ = raum;
    return std::nullopt;
}

} // namespace modul

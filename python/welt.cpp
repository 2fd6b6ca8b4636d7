/*
 * Holds one world of the model as a value, with its cells, seed, generation, rules and random
 * source, made at random, from a file's contents or from a path, and written back as text or a
 * file. The copy geprueft_ holds the cells as last checked or made by the rules, so veraendert
 * tells hand edits apart, and pruefen checks the cells only after such edits.
 */
#include "python/welt.h"

#include <cstring>
#include <memory>

#include "dateien/ausgabe.h"
#include "dateien/weltdatei.h"
#include "treiber/treiber.h"

namespace modul {

using namespace dezezorizari;
using aufruf::Fehler;

Welt::Welt(std::uint64_t s, std::uint64_t g, const RAUM& r,
           std::optional<weltdatei::Herkunft> herkunft, const Parameter& p)
    : raum(r), saat(s), generation(g), parameter(p), quelle_(s), herkunft_(herkunft), geprueft_(r) {
}

Welt Welt::zufall(std::uint64_t saat, const Parameter& p) {
    Welt w(saat, 0, RAUM{}, std::nullopt, p);
    ZUFALL(w.raum, w.quelle_, p);
    // The drawn population is the rules' work, so it is recorded as checked.
    w.geprueft_ = w.raum;
    return w;
}

std::variant<Welt, Fehler> Welt::aus(const weltdatei::Inhalt& inhalt,
                                     std::optional<std::uint64_t> saat) {
    const weltdatei::Kopf& kopf = inhalt.kopf;
    Welt w(saat.value_or(0), kopf.generation.value_or(0), inhalt.welt, weltdatei::Herkunft::Datei);
    // A kept random state is used only when no seed is given; the seed and origin then come from
    // the header.
    if (kopf.zufall && !saat) {
        w.quelle_ = *Mt19937Quelle::aus(*kopf.zufall);
        const weltdatei::Ursprung u = weltdatei::weiterVon(kopf);
        w.saat = u.saat;
        w.herkunft_ = u.herkunft;
    } else if (!saat) {
        // With neither, the world is rebuilt around a clock seed, keeping its generation;
        // parameters are set after either branch.
        w = Welt(saatAusDerUhr(), w.generation, inhalt.welt, weltdatei::Herkunft::Datei);
    }
    w.parameter = kopf.parameter.value_or(Parameter{});
    return w;
}

std::variant<Welt, Fehler> Welt::laden(const std::string& pfad, std::optional<std::uint64_t> saat) {
    auto gelesen = weltdatei::laden(pfad);
    if (auto* fehler = std::get_if<Fehler>(&gelesen)) return std::move(*fehler);
    return aus(std::get<weltdatei::Inhalt>(gelesen), saat);
}

bool Welt::veraendert() const {
    return std::memcmp(&raum, &geprueft_, sizeof raum) != 0;
}

std::optional<Fehler> Welt::pruefen() {
    if (!veraendert()) return std::nullopt;
    if (auto fehler = weltdatei::pruefen(raum, "the world")) return fehler;
    // Only cells that passed are recorded as checked, and the world then counts as shaped by hand.
    geprueft_ = raum;
    herkunft_ = weltdatei::Herkunft::Hand;
    return std::nullopt;
}

weltdatei::Inhalt Welt::inhalt() const {
    weltdatei::Inhalt i{raum, {}};
    i.kopf.generation = generation;
    i.kopf.herkunft = veraendert() ? weltdatei::Herkunft::Hand : herkunft_;
    // The seed is written only where no origin is named.
    if (!i.kopf.herkunft) i.kopf.saat = saat;
    i.kopf.zufall = quelle_.stand();
    // A world of other rules than the defaults names them.
    if (parameter != Parameter{}) i.kopf.parameter = parameter;
    return i;
}

std::string Welt::text() const {
    const weltdatei::Inhalt i = inhalt();
    std::string text;
    weltdatei::kopfSchreiben(i.kopf, text);
    weltdatei::schreiben(i.welt, text);
    return text;
}

std::optional<Fehler> Welt::speichern(const std::string& pfad) const {
    if (auto fehler = weltdatei::pruefen(raum, "the world")) return fehler;
    const auto ziel = sim::Ziel::von(pfad);
    if (const auto* f = std::get_if<Fehler>(&ziel)) return *f;
    auto geoeffnet = sim::Ausgabe::oeffnen(std::get<sim::Ziel>(ziel), stdout, "the world",
                                           sim::Ausgabe::Inhalt::Zeilen);
    if (const auto* f = std::get_if<Fehler>(&geoeffnet)) return *f;
    sim::Ausgabe& aus = *std::get<std::unique_ptr<sim::Ausgabe>>(geoeffnet);
    aus.schreibe(text());
    // The output is closed before it is renamed, and the first error of either is returned.
    if (auto f = aus.schliessen()) return f;
    return aus.umbenennen();
}

std::optional<Fehler> Welt::schritte(std::uint64_t n, const std::function<bool()>& weiter) {
    // Invalid cells end the call before any step, leaving the world as it was.
    if (auto fehler = pruefen()) return fehler;
    const treiber::Zugang zugang(weiter);
    // Without access the call returns no error and takes no step.
    if (!zugang.offen()) return std::nullopt;
    // The generation grows by the count the driver returns; the stepped cells are the rules' work,
    // so they become the checked copy.
    generation += treiber::schritte(raum, n, quelle_, weiter, parameter);
    geprueft_ = raum;
    return std::nullopt;
}

} // namespace modul

/*
 * Turns what a front end was given into an Auftrag. lesen checks each argument on its own in a
 * fixed order and stops at the first Fehler; zusammenPruefen then checks the seed range that the
 * runs span, and bauen runs both in that order. Also here: the first seed, the total runs of a
 * sweep, and the jobs a run uses, the jobs bounded by the processors the process may use.
 */
#include "auftrag/auftrag.h"

#include <algorithm>
#include <sched.h>
#include <type_traits>

#include "dezezorizari/zufallsquelle.h"

namespace auftrag {

namespace {

// The stop condition's form with a number, as read and as written.
constexpr std::string_view BIS_KULTUREN = "cultures<=";

} // namespace

std::uint64_t Auftrag::ersteSaat(std::uint64_t uhr) const {
    if (saat) return *saat;
    // Leaves laeufe - 1 seeds above the first. With laeufe 3 and a clock value of GROESSTE_ZAHL,
    // the first seed becomes GROESSTE_ZAHL - 2. laeufe is at least 1 once read, so laeufe - 1 does
    // not wrap.
    return std::min(uhr, aufruf::GROESSTE_ZAHL - (laeufe - 1));
}

std::uint64_t Auftrag::ersteSaat() const {
    return saat ? *saat : ersteSaat(dezezorizari::saatAusDerUhr());
}

std::uint64_t Auftrag::alleLaeufe() const {
    std::uint64_t punkte = 1;
    // The empty product is 1, so without a sweep this is just laeufe; two axes of 3 and 4 values
    // with laeufe 10 give 120.
    for (const Achse& achse : versuch.achsen) punkte *= achse.werte.size();
    return laeufe * punkte;
}

unsigned Auftrag::jobsFuer(std::uint64_t runs) const {
    // With jobs 0, one per processor; the min keeps workers from outnumbering runs, so 8
    // processors and 3 runs give 3, and 0 runs give 0.
    return static_cast<unsigned>(std::min<std::uint64_t>(jobs != 0 ? jobs : prozessoren(), runs));
}

std::optional<Fehler> pruefen(Argument a, const Zahl& zahl) {
    auto gelesen = aufruf::imBereich(zahl, BEREICH[static_cast<std::size_t>(a)], name(a));
    if (auto* f = std::get_if<Fehler>(&gelesen)) return std::move(*f);
    return std::nullopt;
}

Ergebnis<unsigned> bedingung(std::string_view text) {
    // Each a largest number of cultures alive: nobody alive is no culture alive.
    if (text == "empty") return 0U;
    if (text == "single-culture") return 1U;
    constexpr std::string_view vorn = BIS_KULTUREN;
    // Only one digit may follow "cultures<=", so "cultures<=10" and a bare "cultures<=" are
    // refused.
    if (text.size() == vorn.size() + 1 && text.substr(0, vorn.size()) == vorn &&
        text.back() >= '0' && text.back() <= '8')
        return static_cast<unsigned>(text.back() - '0');
    Fehler f(aufruf::FALSCH,
             "takes cultures<=K with K from 0 to 8, single-culture or empty, not '" +
                 std::string(text) + "'");
    f.argument = name(Argument::Bis);
    f.wert = text;
    return f;
}

std::string bedingungText(unsigned kulturen) {
    return std::string(BIS_KULTUREN) + std::to_string(kulturen);
}

std::optional<Fehler> dateiName(std::string_view pfad, std::string argument) {
    if (!pfad.empty()) return std::nullopt;
    Fehler f(aufruf::FALSCH, "needs a file name");
    f.argument = std::move(argument);
    return f;
}

Ergebnis<Auftrag> lesen(const Eingabe& e) {
    Auftrag a;
    // Writes into a field of whatever type `ziel` has; the range is checked before the cast,
    // 1..256 for jobs, so the unsigned field gets a value that range allows.
    const auto zahl = [](Argument arg, const Zahl& z, auto& ziel) -> std::optional<Fehler> {
        auto gelesen = aufruf::imBereich(z, BEREICH[static_cast<std::size_t>(arg)], name(arg));
        if (auto* f = std::get_if<Fehler>(&gelesen)) return std::move(*f);
        ziel =
            static_cast<std::remove_reference_t<decltype(ziel)>>(std::get<std::uint64_t>(gelesen));
        return std::nullopt;
    };
    if (e.saat) {
        std::uint64_t saat = 0;
        if (auto f = zahl(Argument::Saat, *e.saat, saat)) return std::move(*f);
        a.saat = saat;
    }
    if (auto f = zahl(Argument::Generationen, e.generationen, a.generationen)) return std::move(*f);
    if (auto f = zahl(Argument::Laeufe, e.laeufe, a.laeufe)) return std::move(*f);
    if (e.jobs)
        if (auto f = zahl(Argument::Jobs, *e.jobs, a.jobs)) return std::move(*f);
    if (e.bis) {
        auto b = bedingung(*e.bis);
        if (auto* f = std::get_if<Fehler>(&b)) return std::move(*f);
        a.bisKulturen = std::get<unsigned>(b);
    }
    a.laden = e.laden;
    a.fortschritt = e.fortschritt;
    auto versuch = versuchLesen(e.versuch);
    if (auto* f = std::get_if<Fehler>(&versuch)) return std::move(*f);
    a.versuch = std::move(std::get<Versuch>(versuch));
    return a;
}

std::optional<Fehler> zusammenPruefen(const Auftrag& a) {
    // There is nothing to check with one run or with no seed given. Otherwise the last seed, saat
    // + laeufe - 1, must not pass GROESSTE_ZAHL: saat GROESSTE_ZAHL - 1 with laeufe 3 is refused.
    if (a.laeufe <= 1 || !a.saat || *a.saat <= aufruf::GROESSTE_ZAHL - (a.laeufe - 1))
        return std::nullopt;
    const Bereich saaten = BEREICH[static_cast<std::size_t>(Argument::Saat)];
    Fehler f(aufruf::FALSCH, "goes beyond the largest seed " + std::to_string(saaten.bis));
    f.art = Fehler::Art::SaatenUeber;
    f.argument = name(Argument::Saat);
    f.wert = std::to_string(*a.saat);
    f.mit = name(Argument::Laeufe);
    f.mitWert = std::to_string(a.laeufe);
    f.bereich = saaten;
    return f;
}

Ergebnis<Auftrag> bauen(const Eingabe& e) {
    auto gelesen = lesen(e);
    // The combined check runs only on a fully read request; a Fehler from lesen is passed on
    // unchanged.
    if (const auto* a = std::get_if<Auftrag>(&gelesen))
        if (auto f = zusammenPruefen(*a)) return std::move(*f);
    return gelesen;
}

unsigned prozessoren() {
    cpu_set_t menge;
    CPU_ZERO(&menge);
    // Counts the CPUs this process is allowed to run on, which can be fewer than the machine has.
    // If the call fails, one is assumed, and the count is clamped to 1..MEHR_JOBS_NICHT.
    if (::sched_getaffinity(0, sizeof menge, &menge) != 0) return 1;
    const int anzahl = CPU_COUNT(&menge);
    return static_cast<unsigned>(std::clamp(anzahl, 1, static_cast<int>(MEHR_JOBS_NICHT)));
}

} // namespace auftrag

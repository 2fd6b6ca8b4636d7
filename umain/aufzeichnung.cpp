/*
 * Feeds the Mitschrift one count per generation, taken from a world or a census, together with the
 * values werte gives, and calls melden after each change.
 */
#include "umain/aufzeichnung.h"

#include "zaehlen/zaehlung.h"

namespace {

Mitschrift::Werte gefragt(const std::function<Mitschrift::Werte()>& werte) {
    // Without a werte function, the default values are used.
    return werte ? werte() : Mitschrift::Werte{};
}

} // namespace

void Aufzeichnung::beginnen(std::uint64_t generation, const dezezorizari::RAUM& welt) {
    mitschrift.beginnen(generation, sim::Zaehlung::von(welt), gefragt(werte));
    melden();
}

void Aufzeichnung::weiter(std::uint64_t generation, const dezezorizari::BESTAND& gezaehlt) {
    mitschrift.hinzu(generation, sim::Zaehlung::aus(gezaehlt), gefragt(werte));
    melden();
}

void Aufzeichnung::bild(std::uint64_t erste, const std::vector<dezezorizari::BESTAND>& bestaende) {
    // The values are asked for once for the whole batch, whose generations are numbered from
    // erste.
    const Mitschrift::Werte w = gefragt(werte);
    for (std::size_t i = 0; i < bestaende.size(); ++i)
        mitschrift.hinzu(erste + i, sim::Zaehlung::aus(bestaende[i]), w);
    melden();
}

void Aufzeichnung::gezeichnet(const dezezorizari::RAUM& welt) {
    mitschrift.ersetzen(sim::Zaehlung::von(welt));
    melden();
}

#include "umain/mitschrift.h"

#include <string>

using dezezorizari::KULTUREN;

Mitschrift::Zeile Mitschrift::zeile(const sim::Zaehlung& z) {
    Zeile zeile{};
    std::size_t i = 0;
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER)
        zeile[i++] = static_cast<std::uint16_t>(z.*feld.wert);
    for (int k = 1; k <= KULTUREN; ++k)
        zeile[i++] = static_cast<std::uint16_t>(z.kultur[static_cast<std::size_t>(k)]);
    return zeile;
}

sim::Zaehlung Mitschrift::zaehlung(const Zeile& zeile) {
    sim::Zaehlung z;
    std::size_t i = 0;
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER) z.*feld.wert = zeile[i++];
    for (int k = 1; k <= KULTUREN; ++k) z.kultur[static_cast<std::size_t>(k)] = zeile[i++];
    return z;
}

void Mitschrift::beginnen(std::uint64_t generation, const sim::Zaehlung& zaehlung) {
    zeilen_.clear();
    veraltet_ = false;
    verlauf_ = sim::Verlauf::offen(sim::PUNKTE);
    erste_ = generation;
    generation_ = generation;
    zaehlung_ = zaehlung;
    zeilen_.push_back(zeile(zaehlung));
    verlauf_.hinzu(0, zaehlung);
}

void Mitschrift::hinzu(std::uint64_t generation, const sim::Zaehlung& zaehlung) {
    generation_ = generation;
    zaehlung_ = zaehlung;
    zeilen_.push_back(zeile(zaehlung));
    if (!veraltet_) verlauf_.hinzu(generation - erste_, zaehlung);
}

void Mitschrift::zurueck() {
    if (zeilen_.size() < 2) return;
    zeilen_.pop_back();
    --generation_;
    zaehlung_ = zaehlung(zeilen_.back());
    veraltet_ = true;
}

void Mitschrift::ersetzen(const sim::Zaehlung& zaehlung) {
    zaehlung_ = zaehlung;
    zeilen_.back() = zeile(zaehlung);
    veraltet_ = true;
}

const sim::Verlauf& Mitschrift::verlauf() const {
    if (veraltet_) {
        verlauf_ = sim::Verlauf::offen(sim::PUNKTE);
        for (std::size_t g = 0; g < zeilen_.size(); ++g) verlauf_.hinzu(g, zaehlung(zeilen_[g]));
        veraltet_ = false;
    }
    return verlauf_;
}

// The lines are made by the runner's own code, from the counts kept.
QByteArray Mitschrift::csv() const {
    std::string text = sim::Zaehlung::csvKopf();
    for (std::size_t g = 0; g < zeilen_.size(); ++g)
        zaehlung(zeilen_[g]).csvZeile(erste_ + g, text);
    return QByteArray::fromStdString(text);
}

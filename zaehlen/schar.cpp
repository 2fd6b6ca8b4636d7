/*
 * Spur reduces one run to per-point averages over an Einteilung; Schar keeps, for each point, a
 * histogram of those averages across runs and reads percentiles from it. Spur::hinzu sums
 * generations into the open point and closes it when a generation maps to a later point or is the
 * last; ende closes a partial last point. alsBytes and ausBytes carry a Spur between processes in
 * little-endian order.
 */
#include "zaehlen/schar.h"

#include <algorithm>
#include <cmath>

namespace sim {

void Spur::hinzu(std::uint64_t generation, const Lage& lage) {
    if (vollstaendig()) return;
    // The open point's index equals the number of points closed, so a generation mapping elsewhere
    // closes it first.
    if (generationen_ > 0 && einteilung_->punkt(generation) != kulturen_.size()) punktSchliessen();
    kulturSumme_ += lage.anzahlKulturen();
    lebendSumme_ += lage.lebende;
    ++generationen_;
    letzte_ = generation;
    // The last generation closes its point at once; ende then finds no generations pending and
    // adds no empty point.
    if (generation == einteilung_->letzte()) punktSchliessen();
}

void Spur::ende(bool gestoppt) {
    if (generationen_ > 0) punktSchliessen();
    gestoppt_ = gestoppt;
}

void Spur::punktSchliessen() {
    // Rounded to the nearest, in whole numbers, so every process agrees.
    const std::uint64_t n = generationen_;
    // Rounding half up in integers: culture counts 3 and 4 over n=2 give (1400+2)/4=350, that is
    // 3.50; living 2 and 3 give (10+2)/4=3. Both clamp to the histogram's last value.
    kulturen_.push_back(static_cast<std::uint16_t>(
        std::min<std::uint64_t>((200 * kulturSumme_ + n) / (2 * n), Schar::KULTURWERTE - 1)));
    lebende_.push_back(static_cast<std::uint16_t>(
        std::min<std::uint64_t>((2 * lebendSumme_ + n) / (2 * n), Schar::LEBENDWERTE - 1)));
    kulturSumme_ = lebendSumme_ = generationen_ = 0;
}

std::string Spur::alsBytes() const {
    std::string bytes;
    bytes.reserve(9 + kulturen_.size() * 4);
    // Eight bytes of letzte_, low byte first, then the stop flag, then per point two 16-bit
    // values, low byte first.
    for (int b = 0; b < 64; b += 8) bytes.push_back(static_cast<char>(letzte_ >> b & 0xFF));
    bytes.push_back(gestoppt_ ? 1 : 0);
    for (std::size_t i = 0; i < kulturen_.size(); ++i)
        for (const std::uint16_t wert : {kulturen_[i], lebende_[i]}) {
            bytes.push_back(static_cast<char>(wert & 0xFF));
            bytes.push_back(static_cast<char>(wert >> 8));
        }
    return bytes;
}

bool Spur::ausBytes(std::string_view bytes, Spur& ziel) {
    const Einteilung& e = *ziel.einteilung_;
    if (bytes.size() < 9) return false;
    std::uint64_t letzte = 0;
    for (int b = 0; b < 8; ++b)
        letzte |= std::uint64_t{static_cast<unsigned char>(bytes[static_cast<std::size_t>(b)])}
                  << (8 * b);
    const auto gestoppt = static_cast<unsigned char>(bytes[8]);
    // A run reaches its limit or stops on the way, and has a point for
    // every point it reached.
    if (letzte > e.letzte() || gestoppt > 1 || (gestoppt == 0 && letzte != e.letzte()) ||
        bytes.size() != 9 + (e.punkt(letzte) + 1) * 4)
        return false;
    bytes.remove_prefix(9);
    ziel.letzte_ = letzte;
    ziel.gestoppt_ = gestoppt == 1;
    ziel.kulturen_.clear();
    ziel.lebende_.clear();
    const auto wert = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // By this point ziel's fields are already overwritten, so a false return leaves it partly
        // filled.
        if (wert(i) >= Schar::KULTURWERTE || wert(i + 2) >= Schar::LEBENDWERTE) return false;
        ziel.kulturen_.push_back(wert(i));
        ziel.lebende_.push_back(wert(i + 2));
    }
    return true;
}

Schar::Schar(std::uint64_t letzte, std::size_t punkte, bool mitBedingung)
    : einteilung_(letzte, punkte), mitBedingung_(mitBedingung),
      kulturen_(einteilung_.anzahl() * KULTURWERTE), lebende_(einteilung_.anzahl() * LEBENDWERTE),
      erreicht_(einteilung_.anzahl()) {}

void Schar::hinzu(const Spur& spur) {
    ++laeufe_;
    // Each run adds one to a single value's count per point it reached, and to erreicht_ for that
    // point.
    for (std::size_t i = 0; i < spur.kulturen().size() && i < einteilung_.anzahl(); ++i) {
        ++kulturen_[i * KULTURWERTE + spur.kulturen()[i]];
        ++lebende_[i * LEBENDWERTE + spur.lebende()[i]];
        ++erreicht_[i];
    }
    // Stops are counted by the run's last generation, which laufend sums.
    if (spur.gestoppt()) ++stopps_[spur.letzte()];
}

double Schar::laufend(std::uint64_t generation) const {
    if (laeufe_ == 0) return 0;
    std::uint64_t gestoppt = 0;
    // The map is ordered by generation, so the loop ends at the first key past it: 10 runs, 2
    // stopped at 5 and 1 at 8, give laufend(6)=0.8.
    for (auto it = stopps_.begin(); it != stopps_.end() && it->first <= generation; ++it)
        gestoppt += it->second;
    return static_cast<double>(laeufe_ - gestoppt) / static_cast<double>(laeufe_);
}

Schar::Band Schar::band(const std::uint32_t* haeufigkeit, std::size_t werte,
                        std::uint64_t laeufe) const {
    if (laeufe == 0) return {0, 0, 0};
    // The r-th smallest value (from 0) across the runs.
    const auto rang = [&](std::uint64_t r) {
        std::uint64_t bisher = 0;
        for (std::size_t v = 0; v < werte; ++v) {
            bisher += haeufigkeit[v];
            // The first value at which the running count exceeds r holds the run of rank r.
            if (bisher > r) return static_cast<double>(v);
        }
        return static_cast<double>(werte - 1);
    };
    // Interpolated between neighbouring ranks, as spreadsheets and R do.
    const auto quantil = [&](double q) {
        // With 5 runs the median is rank h=2; with 4 runs h=1.5 lies halfway between ranks 1 and
        // 2.
        const double h = static_cast<double>(laeufe - 1) * q;
        const auto unten = static_cast<std::uint64_t>(std::floor(h));
        const double a = rang(unten);
        const double b = unten + 1 < laeufe ? rang(unten + 1) : a;
        return a + (h - static_cast<double>(unten)) * (b - a);
    };
    return {quantil(0.1), quantil(0.5), quantil(0.9)};
}

Schar::Band Schar::kulturen(std::size_t punkt) const {
    const Band b = band(&kulturen_[punkt * KULTURWERTE], KULTURWERTE, erreicht_[punkt]);
    // Histogram values are hundredths of a culture.
    return {b.unten / 100, b.mitte / 100, b.oben / 100};
}

Schar::Band Schar::lebende(std::size_t punkt) const {
    return band(&lebende_[punkt * LEBENDWERTE], LEBENDWERTE, erreicht_[punkt]);
}

} // namespace sim

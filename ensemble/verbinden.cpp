#include "ensemble/verbinden.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <queue>
#include <string_view>
#include <variant>

#include "aufruf/zahl.h"
#include "dateien/ausgabe.h"
#include "zaehlen/bilanz.h"

namespace sim {

namespace {

// One pass over all files in seed order: checks every row and hands it to
// `aus` where there is one. Files are opened when their first seed comes up
// and closed at their end, so contiguous batches keep one or two open.
std::optional<Fehler> durchgehen(const std::vector<std::string>& dateien, Ausgabe* aus,
                                 Spanne* spanne) {
    const std::string_view kopf = summenKopf();
    std::vector<std::unique_ptr<Leser>> leser;
    struct Anfang {
        std::uint64_t saat;
        std::size_t nummer;
    };
    std::vector<Anfang> anfaenge;
    for (const std::string& name : dateien) {
        auto l = std::make_unique<Leser>(name);
        if (auto fehler = l->oeffnen(kopf)) return fehler;
        const auto zeile = l->weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (std::get<bool>(zeile)) anfaenge.push_back({l->saat(), leser.size()});
        l->schliessen();
        leser.push_back(std::move(l));
    }
    std::stable_sort(anfaenge.begin(), anfaenge.end(),
                     [](const Anfang& a, const Anfang& b) { return a.saat < b.saat; });

    if (aus != nullptr) {
        aus->schreibe(kopf);
        aus->schreibe("\n");
    }
    const auto spaeter = [&](std::size_t a, std::size_t b) {
        return leser[a]->saat() > leser[b]->saat();
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(spaeter)> offen(spaeter);
    std::size_t naechster = 0;
    bool begonnen = false;
    std::uint64_t vorige = 0;
    std::string vorigeStelle;
    Fehlende fehlend;
    while (naechster < anfaenge.size() || !offen.empty()) {
        // A file joins when its first seed is the next to come.
        if (naechster < anfaenge.size() &&
            (offen.empty() || anfaenge[naechster].saat <= leser[offen.top()]->saat())) {
            Leser& l = *leser[anfaenge[naechster++].nummer];
            if (auto fehler = l.oeffnen(kopf)) return fehler;
            const auto zeile = l.weiter();
            if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
            if (!std::get<bool>(zeile)) return l.falsch("no longer holds its rows");
            offen.push(anfaenge[naechster - 1].nummer);
            continue;
        }
        const std::size_t nummer = offen.top();
        offen.pop();
        Leser& l = *leser[nummer];
        if (begonnen && l.saat() == vorige)
            return l.falsch("seed " + std::to_string(vorige) + " appears twice, also at " +
                            vorigeStelle);
        if (begonnen && l.saat() > vorige + 1) fehlend.hinzu(vorige + 1, l.saat() - 1);
        if (aus != nullptr) {
            aus->schreibe(l.text());
            aus->schreibe("\n");
        }
        if (spanne != nullptr) {
            if (!begonnen) spanne->erste = l.saat();
            ++spanne->anzahl;
        }
        begonnen = true;
        vorige = l.saat();
        vorigeStelle = l.stelle();
        const auto zeile = l.weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (std::get<bool>(zeile))
            offen.push(nummer);
        else
            l.schliessen();
    }
    if (fehlend.leer()) return std::nullopt;
    return Fehler{FEHLSCHLAG, fehlend.text()};
}

} // namespace

Fehler Leser::falsch(std::string text, std::uint64_t zeile) const {
    Fehler f(FALSCH, std::move(text));
    f.datei = name_;
    f.zeile = zeile;
    return f;
}

std::optional<Fehler> Leser::oeffnen(std::string_view kopf) {
    datei_.open(name_, std::ios::binary);
    if (!datei_) return Fehler{FALSCH, "cannot read " + name_ + ": " + std::strerror(errno)};
    zeile_ = 0;
    if (!lesen()) return falsch("empty, where the header of a summary belongs", 1);
    if (text_ != kopf) return falsch("not the header of a summary");
    felder_ = static_cast<std::size_t>(std::count(kopf.begin(), kopf.end(), ',')) + 1;
    return std::nullopt;
}

std::variant<bool, Fehler> Leser::weiter() {
    const bool erste = zeile_ <= 1;
    const std::uint64_t vorige = saat_;
    if (!lesen()) {
        if (datei_.bad())
            return Fehler{FALSCH, "cannot read " + name_ + ": " + std::strerror(errno)};
        return false;
    }
    // getline met the end of the file before a line end.
    if (datei_.eof() && schnittUebergehen_) {
        abgeschnitten_ = true;
        return false;
    }
    const std::size_t felder =
        static_cast<std::size_t>(std::count(text_.begin(), text_.end(), ',')) + 1;
    if (felder != felder_)
        return falsch(std::to_string(felder) + " fields where the header has " +
                      std::to_string(felder_));
    const std::size_t komma = text_.find(',');
    const auto saat = aufruf::ganzeZahl(std::string_view(text_).substr(0, komma));
    if (!saat) return falsch("the seed '" + text_.substr(0, komma) + "' is not a number");
    saat_ = *saat;
    if (!erste && saat_ == vorige)
        return falsch("seed " + std::to_string(saat_) + " appears twice");
    if (!erste && saat_ < vorige)
        return falsch("seed " + std::to_string(saat_) + " comes after seed " +
                      std::to_string(vorige) + "; a summary lists its seeds in order");
    return true;
}

bool Leser::lesen() {
    if (!std::getline(datei_, text_)) return false;
    ++zeile_;
    return true;
}

void Fehlende::hinzu(std::uint64_t von, std::uint64_t bis) {
    if (bereiche_ > 0 && von == letzte_ + 1) {
        letzte_ = bis;
        if (bereiche_ <= GENANNT) genannt_.back().second = bis;
        return;
    }
    ++bereiche_;
    letzte_ = bis;
    if (bereiche_ <= GENANNT) genannt_.emplace_back(von, bis);
}

std::string Fehlende::text() const {
    std::string text = "missing seeds ";
    for (std::size_t i = 0; i < genannt_.size(); ++i) {
        const auto [von, bis] = genannt_[i];
        if (i > 0) text += ", ";
        text += std::to_string(von);
        if (bis != von) text.append("-").append(std::to_string(bis));
    }
    if (bereiche_ > genannt_.size())
        text += " and " + std::to_string(bereiche_ - genannt_.size()) + " more ranges";
    return text;
}

std::string_view summenKopf() {
    const std::string_view k = Bilanz::csvKopf();
    return k.substr(0, k.size() - 1); // without its line end
}

std::optional<Fehler> verbinden(const std::vector<std::string>& dateien, Ausgabe& aus,
                                Spanne* spanne) {
    if (auto fehler = durchgehen(dateien, nullptr, nullptr)) return fehler;
    return durchgehen(dateien, &aus, spanne);
}

} // namespace sim

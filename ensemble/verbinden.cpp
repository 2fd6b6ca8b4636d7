#include "ensemble/verbinden.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <queue>
#include <string_view>
#include <variant>

#include "aufruf/zahl.h"
#include "dateien/ausgabe.h"
#include "dezezorizari/parameter.h"
#include "zaehlen/bilanz.h"

namespace sim {

namespace {

// One pass over all files in seed order: checks every row and hands it to
// `aus` where there is one. Files are opened when their first seed comes up
// and closed at their end, so contiguous batches keep one or two open.
// The header the first file has: a summary with the parameter columns or
// one without; every other file must have the same.
std::variant<std::string, Fehler> kopfDerErsten(const std::string& datei) {
    std::ifstream ein(datei, std::ios::binary);
    std::string zeile;
    if (ein && std::getline(ein, zeile) && zeile == summenKopf(true)) return zeile;
    return summenKopf();
}

// The points of summaries with parameter columns, in the order they first
// come in the files as given, each with its rank.
using Raenge = std::map<std::string, std::size_t>;
std::optional<Fehler> punkteFinden(const std::vector<std::string>& dateien, const std::string& kopf,
                                   Raenge& raenge) {
    for (const std::string& name : dateien) {
        Leser l(name);
        if (auto fehler = l.oeffnen(kopf)) return fehler;
        for (;;) {
            const auto zeile = l.weiter();
            if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
            if (!std::get<bool>(zeile)) break;
            raenge.emplace(l.punkt(), raenge.size());
        }
    }
    return std::nullopt;
}

// A point of a sweep by its parameter columns, "max-age=8 male-draw=15 ...".
std::string punktName(const std::string& punkt) {
    const std::string namen = dezezorizari::spaltenKopf();
    std::string text;
    for (std::size_t n = 0, w = 0; n < namen.size() && w < punkt.size();) {
        const std::size_t nEnde = namen.find(',', n), wEnde = punkt.find(',', w);
        if (!text.empty()) text += ' ';
        text.append(namen, n, nEnde - n).append("=").append(punkt, w, wEnde - w);
        n = nEnde + 1;
        w = wEnde + 1;
    }
    return text;
}

// The seeds of one point, from the first to the last, without a gap.
struct Bereich {
    std::string punkt;
    std::uint64_t erste = 0, letzte = 0;
};

// The points of a sweep compare run for run: each must have the seeds of
// every other. FEHLSCHLAG naming each point's missing seeds where not.
std::optional<Fehler> gleicheSaaten(const std::vector<Bereich>& bereiche) {
    if (bereiche.size() < 2) return std::nullopt;
    std::uint64_t erste = bereiche.front().erste, letzte = bereiche.front().letzte;
    for (const Bereich& b : bereiche) {
        erste = std::min(erste, b.erste);
        letzte = std::max(letzte, b.letzte);
    }
    std::string text;
    for (const Bereich& b : bereiche) {
        Fehlende fehlend;
        if (b.erste > erste) fehlend.hinzu(erste, b.erste - 1);
        if (b.letzte < letzte) fehlend.hinzu(b.letzte + 1, letzte);
        if (fehlend.leer()) continue;
        if (!text.empty()) text += "; ";
        text += fehlend.text() + " at the point " + punktName(b.punkt);
    }
    if (text.empty()) return std::nullopt;
    return Fehler{FEHLSCHLAG, text + ", which other points have"};
}

std::optional<Fehler> durchgehen(const std::vector<std::string>& dateien, Ausgabe* aus,
                                 Spanne* spanne) {
    auto ersterKopf = kopfDerErsten(dateien.front());
    if (const auto* fehler = std::get_if<Fehler>(&ersterKopf)) return *fehler;
    const std::string kopf = std::get<std::string>(ersterKopf);
    Raenge raenge;
    if (kopf != summenKopf())
        if (auto fehler = punkteFinden(dateien, kopf, raenge)) return fehler;
    // A row's place in the joined summary: its point's rank, then its seed.
    const auto schluessel = [&raenge](const Leser& l) {
        const auto rang = raenge.find(l.punkt());
        return std::pair(rang == raenge.end() ? 0 : rang->second, l.saat());
    };
    std::vector<std::unique_ptr<Leser>> leser;
    struct Anfang {
        std::pair<std::size_t, std::uint64_t> schluessel;
        std::size_t nummer;
    };
    std::vector<Anfang> anfaenge;
    for (const std::string& name : dateien) {
        auto l = std::make_unique<Leser>(name);
        if (auto fehler = l->oeffnen(kopf)) return fehler;
        const auto zeile = l->weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (std::get<bool>(zeile)) anfaenge.push_back({schluessel(*l), leser.size()});
        l->schliessen();
        leser.push_back(std::move(l));
    }
    std::stable_sort(anfaenge.begin(), anfaenge.end(),
                     [](const Anfang& a, const Anfang& b) { return a.schluessel < b.schluessel; });

    if (aus != nullptr) {
        aus->schreibe(kopf);
        aus->schreibe("\n");
    }
    const auto spaeter = [&](std::size_t a, std::size_t b) {
        return schluessel(*leser[a]) > schluessel(*leser[b]);
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(spaeter)> offen(spaeter);
    std::size_t naechster = 0;
    bool begonnen = false;
    std::uint64_t vorige = 0;
    std::string vorigeStelle, vorigerPunkt, ersterPunkt;
    Fehlende fehlend;
    std::vector<Bereich> bereiche;
    while (naechster < anfaenge.size() || !offen.empty()) {
        // A file joins when its first row is the next to come.
        if (naechster < anfaenge.size() &&
            (offen.empty() || anfaenge[naechster].schluessel <= schluessel(*leser[offen.top()]))) {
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
        // Each point's seeds are a range of their own.
        if (l.punkt() != vorigerPunkt) begonnen = false;
        if (!begonnen) bereiche.push_back({l.punkt(), l.saat(), l.saat()});
        bereiche.back().letzte = l.saat();
        if (begonnen && l.saat() == vorige)
            return l.falsch("seed " + std::to_string(vorige) + " appears twice, also at " +
                            vorigeStelle);
        if (begonnen && l.saat() > vorige + 1) fehlend.hinzu(vorige + 1, l.saat() - 1);
        if (aus != nullptr) {
            aus->schreibe(l.text());
            aus->schreibe("\n");
        }
        // A sweep's points share their seeds: the first point's are those.
        if (spanne != nullptr && (spanne->anzahl == 0 || l.punkt() == ersterPunkt)) {
            if (spanne->anzahl == 0) {
                spanne->erste = l.saat();
                ersterPunkt = l.punkt();
            }
            ++spanne->anzahl;
        }
        begonnen = true;
        vorige = l.saat();
        vorigeStelle = l.stelle();
        vorigerPunkt = l.punkt();
        const auto zeile = l.weiter();
        if (const auto* fehler = std::get_if<Fehler>(&zeile)) return *fehler;
        if (std::get<bool>(zeile))
            offen.push(nummer);
        else
            l.schliessen();
    }
    if (fehlend.leer()) return gleicheSaaten(bereiche);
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
    vorn_ = kopf == summenKopf() ? 0 : dezezorizari::PARAMETER_ANZAHL;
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
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < vorn_; ++i) anfang = text_.find(',', anfang) + 1;
    const std::string vorigerPunkt = std::move(punkt_);
    punkt_ = text_.substr(0, anfang);
    // Another point begins its seeds again.
    const bool neu = erste || punkt_ != vorigerPunkt;
    const std::size_t komma = text_.find(',', anfang);
    const auto saat = aufruf::ganzeZahl(std::string_view(text_).substr(anfang, komma - anfang));
    if (!saat)
        return falsch("the seed '" + text_.substr(anfang, komma - anfang) + "' is not a number");
    saat_ = *saat;
    if (!neu && saat_ == vorige) return falsch("seed " + std::to_string(saat_) + " appears twice");
    if (!neu && saat_ < vorige)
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

std::string summenKopf(bool spalten) {
    const std::string_view k = Bilanz::csvKopf();
    std::string kopf = spalten ? dezezorizari::spaltenKopf() : std::string();
    return kopf.append(k.substr(0, k.size() - 1)); // without its line end
}

std::optional<Fehler> verbinden(const std::vector<std::string>& dateien, Ausgabe& aus,
                                Spanne* spanne) {
    if (auto fehler = durchgehen(dateien, nullptr, nullptr)) return fehler;
    return durchgehen(dateien, &aus, spanne);
}

} // namespace sim

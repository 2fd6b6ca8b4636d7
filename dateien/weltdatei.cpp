#include "dateien/weltdatei.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "aufruf/zahl.h"

namespace weltdatei {

using namespace dezezorizari;
using aufruf::FALSCH;
using aufruf::Fehler;

namespace {

constexpr std::string_view VON_UNS = "# Dazodizi, seed ";
constexpr std::string_view GENERATION = "generation ";
constexpr std::string_view PARAMETER = "# parameters: ";

struct Feld {
    const char* name;
    unsigned kleinste, groesste;
};

bool istTrenner(char c) {
    return c == ' ' || c == '\t';
}

// Where a line stops being UTF-8 text without control characters: a comment
// may hold any text, but a binary file is refused as such.
std::size_t keinText(std::string_view zeile) {
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        const auto c = static_cast<unsigned char>(zeile[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
            continue;
        }
        // The lead byte says how many continuation bytes follow.
        const int folge = c >= 0xC2 && c <= 0xDF   ? 1
                          : c >= 0xE0 && c <= 0xEF ? 2
                          : c >= 0xF0 && c <= 0xF4 ? 3
                                                   : -1;
        if (folge < 0 || i + static_cast<std::size_t>(folge) >= zeile.size()) return i;
        const auto zweites = static_cast<unsigned char>(zeile[i + 1]);
        // Overlong forms, the UTF-16 surrogates and values past U+10FFFF.
        if ((c == 0xE0 && zweites < 0xA0) || (c == 0xED && zweites > 0x9F) ||
            (c == 0xF0 && zweites < 0x90) || (c == 0xF4 && zweites > 0x8F))
            return i;
        for (int k = 1; k <= folge; ++k)
            if ((static_cast<unsigned char>(zeile[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return i;
        i += static_cast<std::size_t>(folge);
    }
    return std::string_view::npos;
}

// The seed and generation a first line names, in either form kopfSchreiben
// writes; a line of any other form is a comment and names nothing.
Kopf kopfLesen(std::string_view zeile) {
    while (!zeile.empty() && (zeile.back() == ' ' || zeile.back() == '\t')) zeile.remove_suffix(1);
    Kopf kopf;
    const auto zahl = [](std::string_view text) { return aufruf::ganzeZahl(text); };
    if (zeile.substr(0, 2) == "# " && zeile.substr(2, GENERATION.size()) == GENERATION) {
        kopf.generation = zahl(zeile.substr(2 + GENERATION.size()));
        return kopf;
    }
    if (zeile.substr(0, VON_UNS.size()) != VON_UNS) return kopf;
    zeile.remove_prefix(VON_UNS.size());
    const std::size_t komma = zeile.find(", " + std::string(GENERATION));
    kopf.saat = zahl(zeile.substr(0, komma));
    if (!kopf.saat) return {};
    if (komma != std::string_view::npos) {
        kopf.generation = zahl(zeile.substr(komma + 2 + GENERATION.size()));
        if (!kopf.generation) return {};
    }
    return kopf;
}

// What is wrong with a cell: its English words and the parts a front end
// words for itself.
struct Befund {
    Fehler::Grund grund;
    std::string text;
    const char* feld = nullptr;
    unsigned wert = 0, kleinste = 0, groesste = 0;
};

Befund ausserhalb(Fehler::Grund grund, const Feld& feld, unsigned wert, const char* dazu) {
    return {grund,
            std::string(feld.name) + " " + std::to_string(wert) + " is outside " +
                std::to_string(feld.kleinste) + ".." + std::to_string(feld.groesste) + dazu,
            feld.name,
            wert,
            feld.kleinste,
            feld.groesste};
}

// What the rules cannot run on in a cell of these five values.
std::optional<Befund> werteFehler(const unsigned (&werte)[5]) {
    using G = Fehler::Grund;
    static constexpr Feld STATUS{"STATUS", 0, 2}, ALTER{"ALTER", 0, 255};
    static constexpr Feld LEBEND[3] = {{"GESCHLECHT", 1, 2}, {"KULTUR", 1, 9}, {"MACHT", 1, 9}};
    for (const auto& [feld, wert] : {std::pair{STATUS, werte[0]}, std::pair{ALTER, werte[1]}})
        if (wert < feld.kleinste || wert > feld.groesste)
            return ausserhalb(G::FeldAusserhalb, feld, wert, "");
    if (werte[0] == LEER) {
        if (werte[2] != 0 || werte[3] != 0 || werte[4] != 0)
            return Befund{G::LeerMitWerten,
                          "an empty cell (STATUS 0) must have GESCHLECHT, KULTUR and MACHT 0"};
    } else {
        for (int i = 0; i < 3; ++i)
            if (werte[2 + i] < LEBEND[i].kleinste || werte[2 + i] > LEBEND[i].groesste)
                return ausserhalb(G::FeldAusserhalbLebend, LEBEND[i], werte[2 + i],
                                  " for a living cell");
    }
    return std::nullopt;
}

// One cell "S:A:G:K:M" into d; the error otherwise.
std::optional<Befund> zelleLesen(std::string_view text, DAROZA& d) {
    using G = Fehler::Grund;
    const Befund keineZahlen{G::OhneZahl,
                             "expected " + std::string(ZELLE) + ", five decimal numbers"};
    unsigned werte[5] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ':')
                return Befund{G::OhneTrenner, "expected " + std::string(ZELLE)};
            ++pos;
        }
        const std::size_t anfang = pos;
        unsigned wert = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (pos - anfang == 3)
                return Befund{G::ZuVieleZiffern, "a number has more than three digits"};
            wert = wert * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (pos == anfang) return keineZahlen;
        werte[i] = wert;
    }
    if (pos != text.size()) return keineZahlen;

    if (auto fehler = werteFehler(werte)) return fehler;
    d = {static_cast<std::uint8_t>(werte[0]), static_cast<std::uint8_t>(werte[1]),
         static_cast<std::uint8_t>(werte[2]), static_cast<std::uint8_t>(werte[3]),
         static_cast<std::uint8_t>(werte[4])};
    return std::nullopt;
}

} // namespace

std::variant<Inhalt, Fehler> lesen(std::string_view text, const std::string& name) {
    // Each error names the file and the line, and the column where it lies in a cell.
    using G = Fehler::Grund;
    const auto falsch = [&name](std::size_t zeile, G grund, std::string text,
                                std::optional<std::uint64_t> spalte = std::nullopt) {
        Fehler f(FALSCH, std::move(text));
        f.grund = grund;
        f.datei = name;
        f.zeile = zeile;
        f.spalte = spalte;
        return f;
    };
    Inhalt neu{};
    int reihe = 0; // rows read so far
    std::size_t zeile = 0, letzteZeile = 0;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string_view::npos) ende = text.size();
        std::string_view inhalt = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        ++zeile;
        if (!inhalt.empty() && inhalt.back() == '\r') inhalt.remove_suffix(1);
        if (const std::size_t fremd = keinText(inhalt); fremd != std::string_view::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(inhalt[fremd]));
            Fehler f = falsch(zeile, G::KeinText,
                              std::string("not a world file: byte ") + byte + " at character " +
                                  std::to_string(fremd + 1) + " (a world file is plain text)");
            f.zahl = static_cast<unsigned char>(inhalt[fremd]);
            f.zeichen = fremd + 1;
            return f;
        }
        if (zeile == 1) neu.kopf = kopfLesen(inhalt);
        if (zeile == 2 && inhalt.substr(0, PARAMETER.size()) == PARAMETER) {
            std::string_view werte = inhalt.substr(PARAMETER.size());
            while (!werte.empty() &&
                   (werte.back() == ' ' || werte.back() == '\t' || werte.back() == '\r'))
                werte.remove_suffix(1);
            neu.kopf.parameter = dezezorizari::ausZeile(werte);
            if (!neu.kopf.parameter)
                return falsch(zeile, G::Sonst,
                              "a parameters line names each of " + dezezorizari::namen(false) +
                                  " once with a value of its range, not '" + std::string(werte) +
                                  "'");
            continue;
        }
        std::size_t erstes = 0;
        while (erstes < inhalt.size() && istTrenner(inhalt[erstes])) ++erstes;
        if (erstes == inhalt.size() || inhalt[erstes] == '#') continue;

        if (++reihe > ZEILEN)
            return falsch(zeile, G::ReiheZuViel,
                          "a 25th row; a world has exactly 24 rows of 80 cells");
        letzteZeile = zeile;
        int spalte = 0;
        std::size_t pos = erstes;
        while (pos < inhalt.size()) {
            const std::size_t zellAnfang = pos;
            while (pos < inhalt.size() && !istTrenner(inhalt[pos])) ++pos;
            const std::string_view zelle = inhalt.substr(zellAnfang, pos - zellAnfang);
            while (pos < inhalt.size() && istTrenner(inhalt[pos])) ++pos;
            if (++spalte > SPALTEN)
                return falsch(zeile, G::ZelleZuViel, "column 81: a row has exactly 80 cells",
                              SPALTEN + 1);
            if (auto befund = zelleLesen(zelle, neu.welt(spalte, reihe))) {
                Fehler f = falsch(zeile, befund->grund,
                                  "column " + std::to_string(spalte) + ", cell \"" +
                                      std::string(zelle) + "\": " + befund->text,
                                  spalte);
                f.wert = zelle;
                if (befund->feld != nullptr) {
                    f.feld = befund->feld;
                    f.zahl = befund->wert;
                    f.bereich = aufruf::Bereich{befund->kleinste, befund->groesste};
                }
                return f;
            }
        }
        if (spalte < SPALTEN) {
            Fehler f = falsch(zeile, G::ZuWenigZellen,
                              "row " + std::to_string(reihe) + " has " + std::to_string(spalte) +
                                  " cells; a row has exactly 80");
            f.reihe = static_cast<std::uint64_t>(reihe);
            f.zahl = static_cast<std::uint64_t>(spalte);
            return f;
        }
    }
    if (reihe < ZEILEN) {
        Fehler f = falsch(letzteZeile == 0 ? zeile : letzteZeile, G::ZuWenigReihen,
                          "the file ends after " + std::to_string(reihe) +
                              " rows; a world has exactly 24");
        f.zahl = static_cast<std::uint64_t>(reihe);
        return f;
    }
    return neu;
}

std::optional<Fehler> pruefen(const RAUM& welt, const std::string& name) {
    for (int y = 1; y <= ZEILEN; ++y)
        for (int x = 1; x <= SPALTEN; ++x) {
            const DAROZA& d = welt(x, y);
            const unsigned werte[5] = {d.STATUS, d.ALTER, d.GESCHLECHT, d.KULTUR, d.MACHT};
            if (auto befund = werteFehler(werte))
                return Fehler{FALSCH,
                              name + ": row " + std::to_string(y) + ", column " +
                                  std::to_string(x) + ", cell \"" + std::to_string(werte[0]) + ":" +
                                  std::to_string(werte[1]) + ":" + std::to_string(werte[2]) + ":" +
                                  std::to_string(werte[3]) + ":" + std::to_string(werte[4]) +
                                  "\": " + befund->text};
        }
    return std::nullopt;
}

std::variant<Inhalt, Fehler> laden(const std::string& pfad) {
    using G = Fehler::Grund;
    const auto falsch = [&pfad](G grund, const std::string& warum, int systemfehler = 0) {
        Fehler f{FALSCH, "cannot read " + pfad + ": " + warum};
        f.grund = grund;
        f.pfad = pfad;
        f.systemfehler = systemfehler;
        return f;
    };
    const auto vomSystem = [&falsch](int nummer) {
        return falsch(G::NichtLesbar, std::strerror(nummer), nummer);
    };
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0) return vomSystem(errno);
    if (S_ISDIR(info.st_mode)) return falsch(G::Verzeichnis, "it is a directory, not a world file");
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) return vomSystem(errno);
    // A world file is some 20 KB; anything much larger is not one.
    constexpr std::streamsize GRENZE = std::streamsize{16} * 1024 * 1024;
    std::string text(static_cast<std::size_t>(GRENZE) + 1, '\0');
    datei.read(text.data(), GRENZE + 1);
    if (datei.bad()) return vomSystem(errno);
    if (datei.gcount() > GRENZE) return falsch(G::ZuGross, "larger than 16 MiB, not a world file");
    text.resize(static_cast<std::size_t>(datei.gcount()));
    return lesen(text, pfad);
}

void kopfSchreiben(const Kopf& kopf, std::string& ziel) {
    if (kopf.saat) {
        ziel += VON_UNS;
        ziel += std::to_string(*kopf.saat);
        if (kopf.generation)
            ziel += ", " + std::string(GENERATION) + std::to_string(*kopf.generation);
        ziel += '\n';
    } else if (kopf.generation) {
        ziel += "# " + std::string(GENERATION) + std::to_string(*kopf.generation) + "\n";
    }
    if (kopf.parameter)
        ziel += std::string(PARAMETER) + dezezorizari::zeile(*kopf.parameter) + "\n";
}

void schreiben(const RAUM& welt, std::string& ziel) {
    char zelle[24];
    for (int y = 1; y <= ZEILEN; ++y) {
        for (int x = 1; x <= SPALTEN; ++x) {
            const DAROZA& d = welt(x, y);
            const int n = std::snprintf(zelle, sizeof zelle, "%s%u:%u:%u:%u:%u", x > 1 ? " " : "",
                                        d.STATUS, d.ALTER, d.GESCHLECHT, d.KULTUR, d.MACHT);
            ziel.append(zelle, static_cast<std::size_t>(n));
        }
        ziel.push_back('\n');
    }
}

} // namespace weltdatei

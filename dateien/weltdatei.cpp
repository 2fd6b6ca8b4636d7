#include "dateien/weltdatei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "aufruf/zahl.h"

namespace weltdatei {

using namespace dezezorizari;
using aufruf::FALSCH;
using aufruf::Fehler;

namespace {

// VON_UNS begins with UNSER, so kopfLesen must test the generation form that follows UNSER before
// this one.
constexpr std::string_view VON_UNS = "# Dazodizi, seed ";
constexpr std::string_view UNSER = "# Dazodizi, ";
constexpr std::string_view GENERATION = "generation ";
constexpr std::string_view PARAMETER = "# parameters: ";

// A cell field's name with its inclusive range, for checks and messages.
struct Feld {
    const char* name;
    unsigned kleinste, groesste;
};

// Only spaces and tabs separate cells; any other character belongs to a cell.
bool istTrenner(char c) {
    return c == ' ' || c == '\t';
}

// Where a line stops being UTF-8 text without control characters: a comment
// may hold any text, but a binary file is refused as such.
std::size_t keinText(std::string_view zeile) {
    // Returns the index of the first offending byte, or npos when the whole line passes; tab is
    // the only control character allowed.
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
        // Bytes outside the three lead ranges, stray continuation bytes among them, are refused,
        // and so is a sequence that would run past the line's end: a line ending in a three-byte
        // lead and one more byte gives i + 2 == size.
        if (folge < 0 || i + static_cast<std::size_t>(folge) >= zeile.size()) return i;
        // It exists, since folge is at least 1 and the bound was checked.
        const auto zweites = static_cast<unsigned char>(zeile[i + 1]);
        // Overlong forms, the UTF-16 surrogates and values past U+10FFFF.
        if ((c == 0xE0 && zweites < 0xA0) || (c == 0xED && zweites > 0x9F) ||
            (c == 0xF0 && zweites < 0x90) || (c == 0xF4 && zweites > 0x8F))
            return i;
        // Each continuation byte must have its top two bits 10.
        for (int k = 1; k <= folge; ++k)
            if ((static_cast<unsigned char>(zeile[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return i;
        // Skips the continuation bytes; the loop's ++i reaches the next lead.
        i += static_cast<std::size_t>(folge);
    }
    return std::string_view::npos;
}

// The seed and generation a first line names, in either form kopfSchreiben
// writes; a line of any other form is a comment and names nothing.
Kopf kopfLesen(std::string_view zeile) {
    while (!zeile.empty() && (zeile.back() == ' ' || zeile.back() == '\t')) zeile.remove_suffix(1);
    // An empty Kopf names nothing; it is what every comment line and every malformed header gives.
    Kopf kopf;
    const auto zahl = [](std::string_view text) { return aufruf::ganzeZahl(text); };
    // The bare generation form; an unreadable number leaves the generation unset but still
    // returns.
    if (zeile.substr(0, 2) == "# " && zeile.substr(2, GENERATION.size()) == GENERATION) {
        kopf.generation = zahl(zeile.substr(2 + GENERATION.size()));
        return kopf;
    }
    // The origin form: UNSER, "generation N", then a word from HERKUNFT; any defect yields an
    // empty Kopf, not an error.
    if (zeile.substr(0, UNSER.size()) == UNSER &&
        zeile.substr(UNSER.size(), GENERATION.size()) == GENERATION) {
        zeile.remove_prefix(UNSER.size() + GENERATION.size());
        const std::size_t komma = zeile.find(", ");
        kopf.generation = zahl(zeile.substr(0, komma));
        if (!kopf.generation || komma == std::string_view::npos) return {};
        const auto* wort = std::find(HERKUNFT.begin(), HERKUNFT.end(), zeile.substr(komma + 2));
        if (wort == HERKUNFT.end()) return {};
        // The word's index becomes the Herkunft, so HERKUNFT must list its words in the enum's
        // order.
        kopf.herkunft = static_cast<Herkunft>(wort - HERKUNFT.begin());
        return kopf;
    }
    // Any other first line is a comment.
    if (zeile.substr(0, VON_UNS.size()) != VON_UNS) return kopf;
    zeile.remove_prefix(VON_UNS.size());
    // The generation is optional in this form: VON_UNS followed by "42, generation 7" gives seed
    // 42 and generation 7, and "42" alone gives only the seed.
    const std::size_t komma = zeile.find(", " + std::string(GENERATION));
    kopf.saat = zahl(zeile.substr(0, komma));
    if (!kopf.saat) return {};
    if (komma != std::string_view::npos) {
        kopf.generation = zahl(zeile.substr(komma + 2 + GENERATION.size()));
        if (!kopf.generation) return {};
    }
    return kopf;
}

// The random state's line: its numbers in base64, checked by a CRC-32.

constexpr std::string_view BASE64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Each of the generator's N 64-bit numbers is written as eight bytes.
constexpr std::size_t ZUSTANDSBYTES = Mt19937Quelle::N * 8;
static_assert(ZUSTANDSBYTES % 3 == 0, "base64 without padding");

// Each base64 character's value, -1 for a character that is none.
constexpr std::array<std::int8_t, 256> BASE64_WERT = [] {
    // Every byte that is not in BASE64 stays -1, so the reader can refuse it.
    std::array<std::int8_t, 256> w{};
    w.fill(-1);
    std::int8_t wert = 0;
    // A character's value is its place in BASE64.
    for (const char c : BASE64) w[static_cast<unsigned char>(c)] = wert++;
    return w;
}();

// CRC-32 as zlib and PNG have it, a byte at a time through its table.
constexpr std::array<std::uint32_t, 256> CRC_TAFEL = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

std::uint32_t crc32(std::string_view text) {
    std::uint32_t c = 0xFFFFFFFFU;
    // The table is indexed by the low byte of the running value XORed with the input byte.
    for (const char z : text) c = CRC_TAFEL[(c ^ static_cast<unsigned char>(z)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

std::string hex8(std::uint32_t n) {
    char text[9];
    // Eight lowercase hex digits with leading zeros: 255 gives "000000ff".
    std::snprintf(text, sizeof text, "%08x", n);
    return text;
}

void zufallSchreiben(const Mt19937Quelle::Stand& stand, std::string& ziel) {
    // The checksum covers only "form place base64", the same span zufallLesen cuts back out before
    // checking it.
    std::string inhalt = std::string(ZUFALLSFORM) + " " + std::to_string(stand.stelle) + " ";
    std::array<unsigned char, ZUSTANDSBYTES> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(stand.zahlen[i / 8] >> (8 * (i % 8)));
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, written as four 6-bit digits from the highest down; bytes 00
        // 00 01 become "AAAB".
        const std::uint32_t drei =
            std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        for (int k = 3; k >= 0; --k) inhalt += BASE64[drei >> (6 * k) & 63];
    }
    // The line is ZUFALLSZEILE, the checksummed content and its checksum, each separated by one
    // space.
    ziel += ZUFALLSZEILE;
    ziel += ' ';
    ziel += inhalt;
    ziel += ' ';
    ziel += hex8(crc32(inhalt));
    ziel += '\n';
}

// The state a line after ZUFALLSZEILE keeps, or what is wrong with it: its
// Grund and the English words after "random state: ".
struct Zustandsfehler {
    Fehler::Grund grund;
    std::string text;
    // Set only for an unknown form, which lesen passes on as the error's wert; empty otherwise.
    std::string form;
};

// rest is what follows ZUFALLSZEILE on the line, and it must begin with exactly one space.
std::variant<Mt19937Quelle::Stand, Zustandsfehler> zufallLesen(std::string_view rest) {
    using G = Fehler::Grund;
    const auto verdorben = [](std::string warum) {
        return Zustandsfehler{G::ZustandVerdorben, "cut off or altered: " + std::move(warum), {}};
    };
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    if (rest.empty() || rest.front() != ' ') return verdorben("nothing after the colon");
    rest.remove_prefix(1);
    std::vector<std::string_view> teile;
    // Splits on single spaces; pos may equal size, so a trailing empty field is kept, and two
    // spaces in a row make an empty field that spoils the count.
    for (std::size_t pos = 0; pos <= rest.size();) {
        const std::size_t ende = std::min(rest.find(' ', pos), rest.size());
        teile.push_back(rest.substr(pos, ende - pos));
        pos = ende + 1;
    }
    const std::string_view form = teile[0];
    // A well-formed name such as "v" followed by digits that is not ZUFALLSFORM counts as foreign,
    // not corrupted, so a file from another version gets its own Grund.
    const bool formName =
        form.size() >= 2 && form[0] == 'v' &&
        std::all_of(form.begin() + 1, form.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!formName) return verdorben("no form such as " + std::string(ZUFALLSFORM) + " in front");
    if (form != ZUFALLSFORM)
        return Zustandsfehler{G::ZustandFremd,
                              "of form " + std::string(form) + ", which this version does not read",
                              std::string(form)};
    // Form, place, base64 and checksum.
    if (teile.size() != 4)
        return verdorben("four fields expected, " + std::to_string(teile.size()) + " found");
    // rest without the last field and the space before it: the exact span the writer checksummed.
    const std::string_view inhalt = rest.substr(0, rest.size() - teile[3].size() - 1);
    if (teile[3] != hex8(crc32(inhalt))) return verdorben("its checksum does not match");
    Mt19937Quelle::Stand stand{};
    const auto stelle = aufruf::ganzeZahl(teile[1]);
    // The place may be anything from 0 to N inclusive.
    if (!stelle || *stelle > Mt19937Quelle::N)
        return verdorben("place " + std::string(teile[1]) + " is outside 0.." +
                         std::to_string(Mt19937Quelle::N));
    stand.stelle = static_cast<std::uint16_t>(*stelle);
    const std::string_view text = teile[2];
    // Four characters for every three bytes.
    if (text.size() != ZUSTANDSBYTES / 3 * 4)
        return verdorben(std::to_string(text.size()) + " characters of base64 where " +
                         std::to_string(ZUSTANDSBYTES / 3 * 4) + " belong");
    // The reverse of zufallSchreiben: four characters give three bytes high first, and each byte
    // is ORed into its number's slot, least significant first, which works because stand starts
    // zeroed.
    for (std::size_t i = 0, byte = 0; i < text.size(); i += 4) {
        std::uint32_t drei = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int8_t wert = BASE64_WERT[static_cast<unsigned char>(text[i + k])];
            if (wert < 0) return verdorben("a character that is not base64");
            drei = drei << 6 | static_cast<std::uint32_t>(wert);
        }
        for (int k = 2; k >= 0; --k, ++byte)
            stand.zahlen[byte / 8] |= std::uint64_t{(drei >> (8 * k)) & 0xFF} << (8 * (byte % 8));
    }
    // A matching checksum is not enough; the state must also be one that Mt19937Quelle::aus
    // accepts.
    if (!Mt19937Quelle::aus(stand)) return verdorben("numbers the random source never reaches");
    return stand;
}

// What is wrong with a cell: its English words and the parts a front end
// words for itself.
struct Befund {
    Fehler::Grund grund;
    std::string text;
    // Null for errors that concern no single field's range; teile then sets only the cell's text.
    const char* feld = nullptr;
    unsigned wert = 0, kleinste = 0, groesste = 0;

    // Its parts into the error about `zelle`.
    void teile(Fehler& f, std::string_view zelle) const {
        f.wert = zelle;
        if (feld == nullptr) return;
        f.feld = feld;
        f.zahl = wert;
        f.bereich = aufruf::Bereich{kleinste, groesste};
    }
};

// A message such as "KULTUR 12 is outside 1..9 for a living cell", plus the parts a front end
// needs to word it itself.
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
    // STATUS and ALTER are checked first, for every cell.
    for (const auto& [feld, wert] : {std::pair{STATUS, werte[0]}, std::pair{ALTER, werte[1]}})
        if (wert < feld.kleinste || wert > feld.groesste)
            return ausserhalb(G::FeldAusserhalb, feld, wert, "");
    // An empty cell may have any ALTER in range, but the other three must be 0.
    if (werte[0] == LEER) {
        if (werte[2] != 0 || werte[3] != 0 || werte[4] != 0)
            return Befund{G::LeerMitWerten,
                          "an empty cell (STATUS 0) must have GESCHLECHT, KULTUR and MACHT 0"};
    } else {
        // A living cell needs each of GESCHLECHT, KULTUR and MACHT within its own range.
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
    // Missing digits and text left over after five numbers both give this error.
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
            // A fourth digit is refused before it is added, so wert stays at most 999; "1000"
            // fails here, and "300" fails later against its range.
            if (pos - anfang == 3)
                return Befund{G::ZuVieleZiffern, "a number has more than three digits"};
            wert = wert * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (pos == anfang) return keineZahlen;
        werte[i] = wert;
    }
    // "1:2:3:4:5:6" stops at the sixth colon and ends here.
    if (pos != text.size()) return keineZahlen;

    // The ranges are checked before d is written, so d is left untouched on error.
    if (auto fehler = werteFehler(werte)) return fehler;
    // Every value is at most 255 by now, so the narrowing keeps it.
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
    // After its increment, reihe is also the 1-based y of the row being filled.
    int reihe = 0; // rows read so far
    // The line of the last row, so that too few rows are reported where the rows end rather than
    // after trailing comments.
    std::size_t zeile = 0, letzteZeile = 0;
    std::size_t anfang = 0;
    // A text ending in '\n' yields no extra empty line, since anfang then reaches the size.
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string_view::npos) ende = text.size();
        std::string_view inhalt = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        ++zeile;
        // Lines ending in CRLF read like lines ending in LF.
        if (!inhalt.empty() && inhalt.back() == '\r') inhalt.remove_suffix(1);
        // Checked before any parsing, so header and comment lines must be text too.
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
        // The first line is not skipped afterwards: a header form starts with '#' and is passed
        // over below, while a first line of cells is read as the first row.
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
        // The random-state line may stand on any line, but only once.
        if (inhalt.substr(0, ZUFALLSZEILE.size()) == ZUFALLSZEILE) {
            if (neu.kopf.zufall)
                return falsch(zeile, G::ZustandDoppelt,
                              "the random state line is there a second time");
            auto gelesen = zufallLesen(inhalt.substr(ZUFALLSZEILE.size()));
            if (auto* z = std::get_if<Zustandsfehler>(&gelesen)) {
                Fehler f = falsch(zeile, z->grund, "the random state line is " + z->text);
                f.wert = z->form;
                return f;
            }
            neu.kopf.zufall = std::get<Mt19937Quelle::Stand>(gelesen);
            continue;
        }
        std::size_t erstes = 0;
        while (erstes < inhalt.size() && istTrenner(inhalt[erstes])) ++erstes;
        // Blank lines and lines whose first non-blank character is '#' are comments.
        if (erstes == inhalt.size() || inhalt[erstes] == '#') continue;

        // The count is checked before the row is parsed, so a 25th row fails even if it is well
        // formed.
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
            // Checked before the cell is parsed, and the error names column 81.
            if (++spalte > SPALTEN)
                return falsch(zeile, G::ZelleZuViel, "column 81: a row has exactly 80 cells",
                              SPALTEN + 1);
            // The cell is parsed straight into the world at the 1-based position (spalte, reihe).
            if (auto befund = zelleLesen(zelle, neu.welt(spalte, reihe))) {
                Fehler f = falsch(zeile, befund->grund,
                                  "column " + std::to_string(spalte) + ", cell \"" +
                                      std::string(zelle) + "\": " + befund->text,
                                  spalte);
                befund->teile(f, zelle);
                return f;
            }
        }
        // A short row is reported with its row number and its count of cells.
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
        // Without any row, the error points at the file's last line.
        Fehler f = falsch(letzteZeile == 0 ? zeile : letzteZeile, G::ZuWenigReihen,
                          "the file ends after " + std::to_string(reihe) +
                              " rows; a world has exactly 24");
        f.zahl = static_cast<std::uint64_t>(reihe);
        return f;
    }
    return neu;
}

// Applies werteFehler to a world in memory and reports the first bad cell in row order, rebuilding
// its text as "S:A:G:K:M".
std::optional<Fehler> pruefen(const RAUM& welt, const std::string& name) {
    for (int y = 1; y <= ZEILEN; ++y)
        for (int x = 1; x <= SPALTEN; ++x) {
            const DAROZA& d = welt(x, y);
            const unsigned werte[5] = {d.STATUS, d.ALTER, d.GESCHLECHT, d.KULTUR, d.MACHT};
            if (auto befund = werteFehler(werte)) {
                std::string zelle = std::to_string(werte[0]);
                for (int i = 1; i < 5; ++i) zelle.append(":").append(std::to_string(werte[i]));
                std::string text = name;
                text.append(": row ")
                    .append(std::to_string(y))
                    .append(", column ")
                    .append(std::to_string(x))
                    .append(", cell \"")
                    .append(zelle)
                    .append("\": ")
                    .append(befund->text);
                Fehler f{FALSCH, std::move(text)};
                // The parts, for a front end that names the cell in its own terms.
                f.grund = befund->grund;
                f.reihe = y;
                f.spalte = x;
                befund->teile(f, zelle);
                return f;
            }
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
    // A path that cannot be stat'ed is reported with the system's errno.
    if (::stat(pfad.c_str(), &info) != 0) return vomSystem(errno);
    if (S_ISDIR(info.st_mode)) return falsch(G::Verzeichnis, "it is a directory, not a world file");
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) return vomSystem(errno);
    // A world file is some 20 KB; anything much larger is not one.
    constexpr std::streamsize GRENZE = std::streamsize{16} * 1024 * 1024;
    // One byte more than the limit is read, so a file of exactly 16 MiB passes and anything larger
    // is seen as too large.
    std::string text(static_cast<std::size_t>(GRENZE) + 1, '\0');
    datei.read(text.data(), GRENZE + 1);
    // Hitting the end before the buffer is full is normal; only bad() is an error.
    if (datei.bad()) return vomSystem(errno);
    if (datei.gcount() > GRENZE) return falsch(G::ZuGross, "larger than 16 MiB, not a world file");
    text.resize(static_cast<std::size_t>(datei.gcount()));
    return lesen(text, pfad);
}

Ursprung weiterVon(const Kopf& kopf) {
    // A seed alone means going on from that seed; an origin, or no header at all, gives an origin
    // that defaults to Herkunft::Datei.
    if (kopf.saat && !kopf.herkunft) return {kopf.saat, std::nullopt};
    return {std::nullopt, kopf.herkunft.value_or(Herkunft::Datei)};
}

void kopfSchreiben(const Kopf& kopf, std::string& ziel) {
    // The origin form wins over the seed form, and a missing generation is written as 0.
    if (kopf.herkunft) {
        ziel += UNSER;
        ziel += GENERATION;
        ziel += std::to_string(kopf.generation.value_or(0)) + ", ";
        ziel += HERKUNFT[static_cast<std::size_t>(*kopf.herkunft)];
        ziel += '\n';
    } else if (kopf.saat) {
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
    if (kopf.zufall) zufallSchreiben(*kopf.zufall, ziel);
}

void schreiben(const RAUM& welt, std::string& ziel) {
    char zelle[24];
    for (int y = 1; y <= ZEILEN; ++y) {
        for (int x = 1; x <= SPALTEN; ++x) {
            const DAROZA& d = welt(x, y);
            // A single space separates cells, none starts a row, and the buffer holds that space
            // and five numbers.
            const int n = std::snprintf(zelle, sizeof zelle, "%s%u:%u:%u:%u:%u", x > 1 ? " " : "",
                                        d.STATUS, d.ALTER, d.GESCHLECHT, d.KULTUR, d.MACHT);
            ziel.append(zelle, static_cast<std::size_t>(n));
        }
        ziel.push_back('\n');
    }
}

} // namespace weltdatei

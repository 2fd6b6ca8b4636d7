/*
 * A small recursive-descent JSON reader and a JSON string writer. lesen builds a Leser whose ganz
 * reads one value, then allows only whitespace after it. wert dispatches on the first character to
 * objekt, liste, zeichenkette, wort or zahl, and each advances the shared position i_. At the
 * first error falschBei stores a FALSCH with line and column in fehler_, and every caller passes
 * false up unchanged, so only that first error survives. Numbers keep their written text, and
 * string escapes are decoded to UTF-8.
 */
#include "herkunft/json.h"

#include <cstdio>

#include "aufruf/zahl.h"

namespace herkunft::json {

namespace {

// Deeper than any record of ours; a file nested deeper is no record, and
// the reader's stack stays small.
constexpr int TIEFSTE = 32;

// Single-use: the position and error belong to one read of one text.
class Leser {
public:
    explicit Leser(std::string_view text) : text_(text) {}

    aufruf::Ergebnis<Wert> ganz() {
        Wert w;
        // Every path on which wert returns false goes through falschBei, so fehler_ is always set
        // here.
        if (!wert(w, 0)) return *fehler_;
        leer();
        if (i_ < text_.size()) return falsch("more after the value");
        return w;
    }

private:
    bool falschBei(std::size_t stelle, const std::string& was) {
        std::size_t zeile = 1, spalte = 1;
        for (std::size_t k = 0; k < stelle && k < text_.size(); ++k) {
            if (text_[k] == '\n') {
                ++zeile;
                spalte = 1;
            } else {
                ++spalte;
            }
        }
        fehler_.emplace(aufruf::FALSCH, "line " + std::to_string(zeile) + ", column " +
                                            std::to_string(spalte) + ": " + was);
        return false;
    }
    aufruf::Fehler falsch(const std::string& was) {
        falschBei(i_, was);
        return *fehler_;
    }
    void leer() {
        while (i_ < text_.size() &&
               (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r'))
            ++i_;
    }
    // Only the literal is checked. In "nullx" the extra text is then refused by whichever caller
    // looks next, for example as "more after the value".
    bool wort(std::string_view w) {
        if (text_.substr(i_, w.size()) != w) return falschBei(i_, "not a JSON value");
        i_ += w.size();
        return true;
    }

    // Whitespace and the end of the text are checked before depth. The top value has depth 0 and
    // each container adds one, so a value at depth 33 is refused.
    bool wert(Wert& w, int tiefe) {
        leer();
        if (i_ >= text_.size()) return falschBei(i_, "the text ends where a value belongs");
        if (tiefe > TIEFSTE) return falschBei(i_, "nested too deeply");
        switch (text_[i_]) {
        case '{':
            return objekt(w, tiefe);
        case '[':
            return liste(w, tiefe);
        case '"':
            w.art = Wert::Art::Text;
            return zeichenkette(w.text);
        case 't':
            w.art = Wert::Art::Bool;
            w.wahr = true;
            return wort("true");
        case 'f':
            w.art = Wert::Art::Bool;
            return wort("false");
        // Nothing is set for null: the Wert is freshly made by ganz or emplace_back, so its
        // default art is already Null.
        case 'n':
            return wort("null");
        // Anything else is tried as a number, so a stray character is reported by zahl as "not a
        // JSON value".
        default:
            w.art = Wert::Art::Zahl;
            return zahl(w.text);
        }
    }

    // Duplicate names are all kept in order; feld finds the first.
    bool objekt(Wert& w, int tiefe) {
        w.art = Wert::Art::Objekt;
        ++i_;
        leer();
        if (i_ < text_.size() && text_[i_] == '}') return ++i_, true;
        // After ',' a quoted name is required, so a trailing comma before '}' is refused.
        for (;;) {
            leer();
            if (i_ >= text_.size() || text_[i_] != '"')
                return falschBei(i_, "a member's name in quotes belongs here");
            std::string name;
            if (!zeichenkette(name)) return false;
            leer();
            if (i_ >= text_.size() || text_[i_] != ':')
                return falschBei(i_, "':' belongs after a member's name");
            ++i_;
            // namen and werte grow together, one entry each per member, which keeps their indices
            // paired for feld.
            w.namen.push_back(std::move(name));
            if (!wert(w.werte.emplace_back(), tiefe + 1)) return false;
            leer();
            if (i_ < text_.size() && text_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < text_.size() && text_[i_] == '}') return ++i_, true;
            return falschBei(i_, "',' or '}' belongs here");
        }
    }

    bool liste(Wert& w, int tiefe) {
        w.art = Wert::Art::Liste;
        ++i_;
        leer();
        if (i_ < text_.size() && text_[i_] == ']') return ++i_, true;
        for (;;) {
            // A trailing comma before ']' reaches wert, which hands ']' to zahl and fails there.
            if (!wert(w.werte.emplace_back(), tiefe + 1)) return false;
            leer();
            if (i_ < text_.size() && text_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < text_.size() && text_[i_] == ']') return ++i_, true;
            return falschBei(i_, "',' or ']' belongs here");
        }
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // An error points at the first character that is not a hex digit, or at the end of the text.
    bool vierHex(unsigned& wert) {
        wert = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = i_ < text_.size() ? hex(text_[i_]) : -1;
            if (h < 0) return falschBei(i_, "\\u takes four hexadecimal digits");
            wert = wert * 16 + static_cast<unsigned>(h);
            ++i_;
        }
        return true;
    }
    // Encodes one code point as 1 to 4 UTF-8 bytes; U+00E9 gives 0xC3 0xA9. A surrogate pair
    // yields at most 0x10FFFF, which fits the four-byte form.
    static void utf8(unsigned c, std::string& ziel) {
        if (c < 0x80) {
            ziel += static_cast<char>(c);
        } else if (c < 0x800) {
            ziel += static_cast<char>(0xc0 | (c >> 6));
            ziel += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            ziel += static_cast<char>(0xe0 | (c >> 12));
            ziel += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            ziel += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            ziel += static_cast<char>(0xf0 | (c >> 18));
            ziel += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            ziel += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            ziel += static_cast<char>(0x80 | (c & 0x3f));
        }
    }

    // Bytes of 0x20 and above are copied as they are, with no UTF-8 check. An unterminated string
    // is reported at its opening quote.
    bool zeichenkette(std::string& ziel) {
        const std::size_t anfang = i_++;
        for (;;) {
            if (i_ >= text_.size()) return falschBei(anfang, "a string without its closing quote");
            const char c = text_[i_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return falschBei(i_ - 1, "a control character inside a string");
            if (c != '\\') {
                ziel += c;
                continue;
            }
            if (i_ >= text_.size()) return falschBei(anfang, "a string without its closing quote");
            const char e = text_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                ziel += e;
                break;
            case 'b':
                ziel += '\b';
                break;
            case 'f':
                ziel += '\f';
                break;
            case 'n':
                ziel += '\n';
                break;
            case 'r':
                ziel += '\r';
                break;
            case 't':
                ziel += '\t';
                break;
            case 'u': {
                unsigned c1 = 0;
                if (!vierHex(c1)) return false;
                if (c1 >= 0xd800 && c1 < 0xdc00 && text_.substr(i_, 2) == "\\u") {
                    i_ += 2;
                    unsigned c2 = 0;
                    if (!vierHex(c2)) return false;
                    if (c2 < 0xdc00 || c2 >= 0xe000)
                        return falschBei(i_ - 6, "a lone surrogate in \\u");
                    c1 = 0x10000 + ((c1 - 0xd800) << 10) + (c2 - 0xdc00);
                } else if (c1 >= 0xd800 && c1 < 0xe000) {
                    return falschBei(i_ - 6, "a lone surrogate in \\u");
                }
                utf8(c1, ziel);
                break;
            }
            default:
                // i_ - 2 points back at the backslash.
                return falschBei(i_ - 2, std::string("no escape \\") + e);
            }
        }
    }

    // Follows the JSON number grammar without computing a value. A leading '+' or a lone '-'
    // fails. "01" reads only "0" and leaves "1" for the caller to refuse.
    bool zahl(std::string& ziel) {
        const std::size_t anfang = i_;
        const auto ziffern = [&] {
            const std::size_t von = i_;
            while (i_ < text_.size() && text_[i_] >= '0' && text_[i_] <= '9') ++i_;
            return i_ > von;
        };
        if (i_ < text_.size() && text_[i_] == '-') ++i_;
        if (i_ < text_.size() && text_[i_] == '0')
            ++i_;
        else if (!ziffern())
            return falschBei(anfang, "not a JSON value");
        if (i_ < text_.size() && text_[i_] == '.') {
            ++i_;
            if (!ziffern()) return falschBei(i_, "a digit belongs after '.'");
        }
        if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
            ++i_;
            if (i_ < text_.size() && (text_[i_] == '+' || text_[i_] == '-')) ++i_;
            if (!ziffern()) return falschBei(i_, "a digit belongs in the exponent");
        }
        ziel = std::string(text_.substr(anfang, i_ - anfang));
        return true;
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::optional<aufruf::Fehler> fehler_;
};

} // namespace

// Linear search by name, first match wins; null for a non-object.
const Wert* Wert::feld(std::string_view name) const {
    if (art != Art::Objekt) return nullptr;
    for (std::size_t i = 0; i < namen.size(); ++i)
        if (namen[i] == name) return &werte[i];
    return nullptr;
}

std::optional<std::uint64_t> Wert::ganzeZahl() const {
    if (art != Art::Zahl) return std::nullopt;
    return aufruf::ganzeZahl(text);
}

aufruf::Ergebnis<Wert> lesen(std::string_view text) {
    return Leser(text).ganz();
}

void zitat(std::string_view text, std::string& ziel) {
    ziel += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            ziel += "\\\"";
            break;
        case '\\':
            ziel += "\\\\";
            break;
        case '\n':
            ziel += "\\n";
            break;
        case '\t':
            ziel += "\\t";
            break;
        case '\r':
            ziel += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char u[8];
                std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(c));
                ziel += u;
            } else {
                ziel += c;
            }
        }
    }
    ziel += '"';
}

} // namespace herkunft::json

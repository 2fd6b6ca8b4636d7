// Any 1,920 five-byte records, values outside the system's ranges included,
// run through a whole generation without undefined behaviour or a write
// outside the worlds, and the sweep gives exactly what its reference gives:
// both worlds, every draw. The same records folded into the rules' ranges
// run once more, so that the planned path is fuzzed as well as the fallback.
// Where every record is in range, every next state is one the rules allow.
// The census the sweep makes and the cultures followed from one generation
// to the next agree with the count cell by cell. A run kept in the planes
// gives the same two generations, draws, census and cultures, the second
// from the planes it made itself. The bytes after the records script the
// draws; their first six choose the rules' parameters too, the defaults
// where the sixth is even, so that the order of the draws and every path of
// the plan is fuzzed by other values as well, and a random population is
// thrown by them from the same draws.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/generation.h"
#include "tests/gemeinsam/zustaende.h"
#include "treiber/kulturfolge.h"
#include "zaehlen/zaehlung.h"

namespace {

using namespace dezezorizari;
using namespace sim;

class BytesQuelle final : public Zufallsquelle {
public:
    BytesQuelle(const std::uint8_t* daten, std::size_t groesse)
        : daten_(daten), groesse_(groesse) {}
    std::int32_t ziehe(std::int32_t n) override {
        const std::int32_t wert = groesse_ == 0 ? 0 : daten_[pos_++ % groesse_] % n;
        mitschrift.emplace_back(n, wert);
        return wert;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> mitschrift;

private:
    const std::uint8_t* daten_;
    std::size_t groesse_;
    std::size_t pos_ = 0;
};

struct Ringe {
    Ringe() { AUFBAU(); }
};

struct Welten {
    RAUM vorher;
    RAUM schnellVon, schnellNach;
    RAUM referenzVon, referenzNach;
    RAUM zweiteVon, zweiteNach, ausDenEbenen;
};

std::uint16_t kulturenVon(const RAUM& welt) {
    return Zaehlung::von(welt).lage().kulturen;
}

// Compared as bytes: the coverage the fuzzer traces for each comparison of a
// field would cost more than the sweeps.
template <class T> bool gleicheBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool gleicheWuerfe(const BytesQuelle& a, const BytesQuelle& b) {
    return a.mitschrift.size() == b.mitschrift.size() &&
           (a.mitschrift.empty() || std::memcmp(a.mitschrift.data(), b.mitschrift.data(),
                                                a.mitschrift.size() * sizeof a.mitschrift[0]) == 0);
}

// Generations in the planes from w.vorher: the first against w.referenzNach
// and the draws `referenz` made for it, and where the plan takes w.vorher a
// second, from the planes the first made, against today's sweep from there,
// which is held to the reference on every world, with a copy of that source.
// A world the plan refuses goes by the reference in the planes' place, which
// is the fuzzer's most expensive sweep, once.
void inDenEbenen(Welten& w, const std::uint8_t* wuerfe, std::size_t anzahl,
                 const BytesQuelle& referenz, const Parameter& p) {
    BytesQuelle ebenen(wuerfe, anzahl);
    BytesQuelle weiter = referenz;
    EBENEN_BETRETEN(w.vorher);
    if (EBENEN_KULTUREN() != kulturenVon(w.vorher)) std::abort();
    const int generationen = EBENEN_GEPLANT() ? 2 : 1;
    for (int g = 0; g < generationen; ++g) {
        const RAUM& erwartet = g == 0 ? w.referenzNach : w.zweiteNach;
        if (g == 1) {
            w.zweiteVon = w.referenzNach;
            GENERATION(w.zweiteVon, w.zweiteNach, weiter, p);
        }
        X = XA->N; // the planes put the cursors back
        EBENEN_GENERATION(ebenen, p);
        if (X != XA || Y != YA || !gleicheWuerfe(ebenen, g == 0 ? referenz : weiter)) std::abort();
        EBENEN_AUSLESEN(w.ausDenEbenen);
        if (!gleicheBytes(w.ausDenEbenen, erwartet) ||
            !gleicheBytes(EBENEN_GEZAEHLT(), ZAEHLEN(erwartet)) ||
            EBENEN_KULTUREN() != kulturenVon(erwartet))
            std::abort();
    }
}

void pruefe(Welten& w, const std::uint8_t* wuerfe, std::size_t anzahl, const Parameter& p) {
    w.schnellVon = w.referenzVon = w.vorher;
    w.schnellNach = w.referenzNach = RAUM{};
    BytesQuelle schnell(wuerfe, anzahl);
    BytesQuelle referenz(wuerfe, anzahl);
    GENERATION(w.schnellVon, w.schnellNach, schnell, p);
    if (X != XA || Y != YA) std::abort();
    GENERATION_REFERENZ(w.referenzVon, w.referenzNach, referenz, p);
    if (!(w.schnellVon == w.referenzVon) || !(w.schnellNach == w.referenzNach) ||
        schnell.mitschrift != referenz.mitschrift)
        std::abort();
    // The census the sweep makes, and the cultures followed from the world
    // before, against the count cell by cell.
    BESTAND bestand{};
    w.schnellVon = w.vorher;
    BytesQuelle gezaehlt(wuerfe, anzahl);
    GENERATION_GEZAEHLT(w.schnellVon, w.schnellNach, gezaehlt, bestand, p);
    if (!(bestand == ZAEHLEN(w.referenzNach))) std::abort();
    Kulturfolge folge;
    if (folge.naechste(w.vorher) != Zaehlung::von(w.vorher).lage().kulturen ||
        folge.naechste(w.referenzNach) != Zaehlung::von(w.referenzNach).lage().kulturen)
        std::abort();
    inDenEbenen(w, wuerfe, anzahl, referenz, p);

    bool imBereich = true;
    for (int x = 1; x <= SPALTEN; ++x) {
        for (int y = 1; y <= ZEILEN; ++y) {
            DAROZA gealtert = w.vorher(x, y);
            ++gealtert.ALTER;
            if (!(w.schnellVon(x, y) == gealtert)) std::abort(); // the source only ages
            imBereich = imBereich && zustaende::imBereich(w.vorher(x, y));
        }
    }
    if (!imBereich) return;
    for (int x = 1; x <= SPALTEN; ++x)
        for (int y = 1; y <= ZEILEN; ++y)
            if (!zustaende::nachEinerGeneration(w.schnellNach(x, y), p) ||
                !zustaende::erlaubterNachfolger(w.vorher(x, y), w.schnellNach(x, y), p))
                std::abort();
}

// A record's bytes read as a cell the rules could produce.
DAROZA gefaltet(const DAROZA& d) {
    const auto status = static_cast<std::uint8_t>(d.STATUS % 3);
    if (status == LEER) return {LEER, d.ALTER, 0, 0, 0};
    return {status, d.ALTER, static_cast<std::uint8_t>(1 + d.GESCHLECHT % 2),
            static_cast<std::uint8_t>(1 + d.KULTUR % 9),
            static_cast<std::uint8_t>(1 + d.MACHT % 9)};
}

// A random population thrown by p from the draws: every cell in range, no
// culture above p.kulturen, and every cell's four or one draws asked for
// with the ranges p gives, a range of one value included.
void wurfPruefen(RAUM& welt, const std::uint8_t* wuerfe, std::size_t anzahl, const Parameter& p) {
    BytesQuelle q(wuerfe, anzahl);
    ZUFALL(welt, q, p);
    std::size_t k = 0;
    for (int y = 1; y <= ZEILEN; ++y)
        for (int x = 1; x <= SPALTEN; ++x) {
            const DAROZA& d = welt(x, y);
            if (!zustaende::imBereich(d) || d.KULTUR > p.kulturen || d.ALTER != 0 ||
                k >= q.mitschrift.size() || q.mitschrift[k].first != p.start.summe())
                std::abort();
            k += d.STATUS == LEER ? 1 : 4;
            if (d.STATUS != LEER && q.mitschrift[k - 1].first != p.kulturen) std::abort();
        }
    if (k != q.mitschrift.size()) std::abort();
}

// The parameters the first six bytes of the draws choose, each over its
// whole range.
Parameter parameterAus(const std::uint8_t* wuerfe, std::size_t anzahl) {
    Parameter p;
    if (anzahl < 6 || wuerfe[5] % 2 == 0) return p;
    p.maxAlter = static_cast<std::uint8_t>(1 + wuerfe[0] % 255);
    p.maennchenZug = static_cast<std::uint8_t>(10 + wuerfe[1] % 246);
    p.start = {static_cast<std::uint8_t>(wuerfe[2] % 86),
               static_cast<std::uint8_t>(1 + wuerfe[3] % 85),
               static_cast<std::uint8_t>(wuerfe[4] % 85)};
    p.kulturen = static_cast<std::uint8_t>(1 + wuerfe[4] % 9);
    p.fremdeMaennchen = (wuerfe[5] & 2) != 0;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    static const Ringe ringe; // built once, like the program's
    static const auto w = std::make_unique<Welten>();
    constexpr std::size_t WELT = sizeof(RAUM);
    w->vorher = {};
    std::memcpy(&w->vorher, daten, groesse < WELT ? groesse : WELT);
    const std::uint8_t* wuerfe = groesse > WELT ? daten + WELT : nullptr;
    const std::size_t anzahl = groesse > WELT ? groesse - WELT : 0;
    const Parameter p = parameterAus(wuerfe, anzahl);
    wurfPruefen(w->ausDenEbenen, wuerfe, anzahl, p);
    pruefe(*w, wuerfe, anzahl, p);
    for (auto& spalte : w->vorher.Z)
        for (DAROZA& zelle : spalte) zelle = gefaltet(zelle);
    pruefe(*w, wuerfe, anzahl, p);
    return 0;
}

// The plan of a whole generation, sixteen cells at a time.
//
// Why the data are laid out this way: NEU branches on every field of a cell
// and of its neighbours, and those branches, not the ring walk, are what a
// sweep costs. Here every rule is a mask computed for sixteen cells at once
// without a branch. The world is copied, in the order the rings give, into
// byte planes: one byte per cell and field, one row of the world after the
// other, with a halo of the ring neighbours around the edges, so that the
// eight neighbours of sixteen cells are sixteen consecutive bytes one row up
// or down and one byte left or right. Wrap-around thus still comes from the
// rings alone, read once per generation.
//
// The vectors are the compiler's own (GCC's vector extension): SSE2 on
// x86-64, whatever the target has elsewhere, or plain scalar code, with the
// same results. A mask byte is 0xFF for yes and 0 for no.
#include <array>
#include <cstddef>
#include <cstring>
// SSE2 is part of x86-64; the build of the tests that proves the portable
// code equal to it switches it off.
#if defined(__SSE2__) && !defined(DEZEZORIZARI_PORTABEL)
#define DEZEZORIZARI_SSE2 1
#include <emmintrin.h>
#endif

#include "schnell.h"

namespace dezezorizari::schnell {

PLAN P;

namespace {

using V = std::uint8_t __attribute__((vector_size(16)));
constexpr std::ptrdiff_t BREITE = 16;

// A plane row holds the left halo, the 80 cells and the right halo, padded
// with empty cells to whole vectors; the plane has a halo row above and below.
constexpr std::ptrdiff_t RAND_SPALTEN = SPALTEN + 2;
constexpr std::ptrdiff_t RAND_ZEILEN = ZEILEN + 2;
constexpr std::ptrdiff_t SCHRITT = (RAND_SPALTEN + BREITE - 1) / BREITE * BREITE;
constexpr std::ptrdiff_t FLAECHE = RAND_ZEILEN * SCHRITT;
static_assert(SPALTEN % BREITE == 0, "a row is whole vectors of cells");

// A world with its halo, a plane per field in the order of DAROZA.
struct FELDER {
    alignas(BREITE) std::uint8_t FELD[sizeof(DAROZA)][FLAECHE];
};

// Derived for the neighbours. An adult male's key is his power in the high
// nibble and 15 minus his culture in the low one (0 for anyone else): the
// largest key nearby is the strongest father, of the lowest culture on equal
// power, as the birth rule chooses. A culture as a bit, 1..8 in one plane and
// 9 in another, for anyone and for adults by sex.
struct ABGELEITET {
    alignas(BREITE) std::uint8_t SCHLUESSEL[FLAECHE];
    alignas(BREITE) std::uint8_t BIT[FLAECHE];
    alignas(BREITE) std::uint8_t NEUN[FLAECHE];
    alignas(BREITE) std::uint8_t MAENNCHEN_BIT[FLAECHE];
    alignas(BREITE) std::uint8_t MAENNCHEN_9[FLAECHE];
    alignas(BREITE) std::uint8_t WEIBCHEN_BIT[FLAECHE];
    alignas(BREITE) std::uint8_t WEIBCHEN_9[FLAECHE];
};

// The planes PLANEN reads the world into, for one generation.
struct EBENEN : FELDER, ABGELEITET {};
EBENEN E;

// The world kept in the planes between generations: the world and the next
// one it is planned into, taking turns, with the neighbours' planes of the
// world, the cells that draw, and the ring order it was entered with.
struct VERBLEIB {
    FELDER WELTEN[2];
    ABGELEITET N;
    std::int16_t ZIEHEN[ZELLEN + 8];
    std::int32_t X[SPALTEN];
    std::int32_t Y[ZEILEN];
    std::int32_t welt;
    std::uint16_t kulturen;
};
VERBLEIB R;

constexpr std::size_t STATUS = offsetof(DAROZA, STATUS);
constexpr std::size_t ALTER = offsetof(DAROZA, ALTER);
constexpr std::size_t GESCHLECHT = offsetof(DAROZA, GESCHLECHT);
constexpr std::size_t KULTUR = offsetof(DAROZA, KULTUR);
constexpr std::size_t MACHT = offsetof(DAROZA, MACHT);

V alle(std::uint8_t wert) {
    V v{};
    return v + wert;
}
V laden(const std::uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void ablegen(std::uint8_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
V gleich(V a, V b) {
    return reinterpret_cast<V>(a == b);
}
V groesser(V a, V b) {
    return reinterpret_cast<V>(a > b);
}
V waehle(V maske, V ja, V nein) {
    return (maske & ja) | (~maske & nein);
}
V groesstes(V a, V b) {
#ifdef DEZEZORIZARI_SSE2
    return reinterpret_cast<V>(
        _mm_max_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    return waehle(groesser(a, b), a, b);
#endif
}
bool irgendeins(V maske) {
    std::uint64_t teile[2];
    std::memcpy(teile, &maske, sizeof teile);
    return (teile[0] | teile[1]) != 0;
}

// Where the rings run in storage order, as AUFBAU builds them, sixteen
// columns of a world are sixteen runs of 120 bytes, and the planes are their
// transpose: a 16 x 16 byte transpose per sixteen bytes of the runs moves
// them with a few vector operations per cell instead of five loads and
// stores. Any other ring order takes the cell-by-cell copy.
#ifdef DEZEZORIZARI_SSE2
constexpr std::ptrdiff_t SPALTENBYTES = ZEILEN * static_cast<std::ptrdiff_t>(sizeof(DAROZA));
// Sixteen-byte pieces covering a column's bytes; the last overlaps its
// neighbour, which costs a few stores of equal bytes twice.
constexpr std::ptrdiff_t STUECKE = (SPALTENBYTES + BREITE - 1) / BREITE;
constexpr std::ptrdiff_t stueckAnfang(std::ptrdiff_t stueck) {
    return stueck * BREITE < SPALTENBYTES - BREITE ? stueck * BREITE : SPALTENBYTES - BREITE;
}

[[gnu::always_inline]] inline void transponieren(__m128i (&r)[BREITE]) {
    __m128i a[BREITE];
    __m128i b[BREITE];
    // Each step interleaves pairs at twice the width; after four, vector j
    // holds byte j of every input.
    for (std::ptrdiff_t p = 0; p < 8; ++p) {
        a[p] = _mm_unpacklo_epi8(r[2 * p], r[2 * p + 1]);
        a[8 + p] = _mm_unpackhi_epi8(r[2 * p], r[2 * p + 1]);
    }
    for (std::ptrdiff_t h = 0; h < 2; ++h)
        for (std::ptrdiff_t q = 0; q < 4; ++q) {
            b[h * 8 + q] = _mm_unpacklo_epi16(a[h * 8 + 2 * q], a[h * 8 + 2 * q + 1]);
            b[h * 8 + 4 + q] = _mm_unpackhi_epi16(a[h * 8 + 2 * q], a[h * 8 + 2 * q + 1]);
        }
    for (std::ptrdiff_t g = 0; g < 4; ++g)
        for (std::ptrdiff_t u = 0; u < 2; ++u) {
            a[g * 4 + u] = _mm_unpacklo_epi32(b[g * 4 + 2 * u], b[g * 4 + 2 * u + 1]);
            a[g * 4 + 2 + u] = _mm_unpackhi_epi32(b[g * 4 + 2 * u], b[g * 4 + 2 * u + 1]);
        }
    for (std::ptrdiff_t e = 0; e < 8; ++e) {
        r[2 * e] = _mm_unpacklo_epi64(a[e * 2], a[e * 2 + 1]);
        r[2 * e + 1] = _mm_unpackhi_epi64(a[e * 2], a[e * 2 + 1]);
    }
}

bool inSpeicherfolge(const std::int32_t (&x)[SPALTEN], const std::int32_t (&y)[ZEILEN]) {
    for (std::ptrdiff_t s = 0; s < SPALTEN; ++s)
        if (x[s] != s + 1) return false;
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z)
        if (y[z] != z + 1) return false;
    return true;
}
#endif

// The halo of planes whose cells are in place: the ring's last column left
// of the first and its first right of the last, then its last row above and
// its first below.
void randFuellen(std::uint8_t* feld) {
    for (std::ptrdiff_t z = 1; z <= ZEILEN; ++z) {
        feld[z * SCHRITT] = feld[z * SCHRITT + SPALTEN];
        feld[z * SCHRITT + SPALTEN + 1] = feld[z * SCHRITT + 1];
    }
    std::memcpy(feld, feld + ZEILEN * SCHRITT, SCHRITT);
    std::memcpy(feld + (ZEILEN + 1) * SCHRITT, feld + SCHRITT, SCHRITT);
}

// Copies VON into the planes in ring order, halo included, and the ring
// order into P.
void einlesen(const RAUM& VON, FELDER& F) {
    ZAHL p = XA;
    for (std::ptrdiff_t s = 0; s < SPALTEN; ++s, p = p->N) {
        P.SPALTE[s] = p;
        P.X[s] = p->I;
    }
    p = YA;
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z, p = p->N) {
        P.ZEILE[z] = p;
        P.Y[z] = p->I;
    }
#ifdef DEZEZORIZARI_SSE2
    if (inSpeicherfolge(P.X, P.Y)) {
        const auto* welt = reinterpret_cast<const std::uint8_t*>(&VON);
        for (std::ptrdiff_t s0 = 0; s0 < SPALTEN; s0 += BREITE) {
            for (std::ptrdiff_t stueck = 0; stueck < STUECKE; ++stueck) {
                const std::ptrdiff_t anfang = stueckAnfang(stueck);
                __m128i r[BREITE];
                for (std::ptrdiff_t k = 0; k < BREITE; ++k)
                    std::memcpy(&r[k], welt + (s0 + k) * SPALTENBYTES + anfang, sizeof r[k]);
                transponieren(r);
                for (std::ptrdiff_t j = 0; j < BREITE; ++j) {
                    const std::ptrdiff_t byte = anfang + j;
                    const std::ptrdiff_t zeile =
                        byte / static_cast<std::ptrdiff_t>(sizeof(DAROZA)) + 1;
                    std::memcpy(F.FELD[byte % sizeof(DAROZA)] + zeile * SCHRITT + 1 + s0, &r[j],
                                sizeof r[j]);
                }
            }
        }
        for (auto& feld : F.FELD) randFuellen(feld);
        return;
    }
#endif
    std::int32_t x[RAND_SPALTEN];
    std::int32_t y[RAND_ZEILEN];
    x[0] = XA->V->I;
    std::memcpy(x + 1, P.X, sizeof P.X);
    x[RAND_SPALTEN - 1] = P.SPALTE[SPALTEN - 1]->N->I;
    y[0] = YA->V->I;
    std::memcpy(y + 1, P.Y, sizeof P.Y);
    y[RAND_ZEILEN - 1] = P.ZEILE[ZEILEN - 1]->N->I;
    for (std::ptrdiff_t z = 0; z < RAND_ZEILEN; ++z) {
        for (std::ptrdiff_t s = 0; s < RAND_SPALTEN; ++s) {
            std::uint8_t bytes[sizeof(DAROZA)];
            std::memcpy(bytes, &VON(x[s], y[z]), sizeof bytes);
            for (std::size_t f = 0; f < sizeof(DAROZA); ++f) F.FELD[f][z * SCHRITT + s] = bytes[f];
        }
    }
}

// What the neighbours' planes are derived for: a generation of PLANEN, a
// world entering the planes to stay, or the next world the planes made,
// which is known to be in range and holds the draws as VERBLEIB_ZIEHEN wrote
// them. Where the world stays, the cultures found are gathered.
enum class Zweck { PLANEN, EINTRETEN, WEITER };

// Derives the neighbours' planes of F; false when a cell holds what the rules
// never produce. The padding is zero, an empty cell, and passes.
template <Zweck ZWECK> bool ableiten(FELDER& F, ABGELEITET& N, std::uint16_t& kulturen) {
    V fehler{};
    V kulturBits{};
    V kultur9{};
    for (std::ptrdiff_t i = 0; i < FLAECHE; i += BREITE) {
        V status = laden(F.FELD[STATUS] + i);
        V geschlecht = laden(F.FELD[GESCHLECHT] + i);
        V kultur = laden(F.FELD[KULTUR] + i);
        V macht = laden(F.FELD[MACHT] + i);
        if constexpr (ZWECK == Zweck::WEITER) {
            // A young male whose draw killed him was left an adult of power
            // 0, which no living cell has; he becomes an empty cell of age 0.
            const V lebt = ~(gleich(status, alle(ERWACHSEN)) & gleich(macht, alle(0)));
            status &= lebt;
            geschlecht &= lebt;
            kultur &= lebt;
            ablegen(F.FELD[STATUS] + i, status);
            ablegen(F.FELD[ALTER] + i, laden(F.FELD[ALTER] + i) & lebt);
            ablegen(F.FELD[GESCHLECHT] + i, geschlecht);
            ablegen(F.FELD[KULTUR] + i, kultur);
        } else {
            const V leer = gleich(status, alle(LEER));
            fehler |= groesser(status, alle(ERWACHSEN));
            fehler |= leer & ~gleich(geschlecht | kultur | macht, alle(0));
            const V lebendigImBereich = ~gleich(geschlecht, alle(0)) &
                                        ~groesser(geschlecht, alle(2)) & ~gleich(kultur, alle(0)) &
                                        ~groesser(kultur, alle(9)) & ~gleich(macht, alle(0)) &
                                        ~groesser(macht, alle(9));
            fehler |= ~leer & ~lebendigImBereich;
        }

        const V erwachsen = gleich(status, alle(ERWACHSEN));
        const V mann = erwachsen & gleich(geschlecht, alle(MAENNLICH));
        const V weib = erwachsen & gleich(geschlecht, alle(WEIBLICH));
        V bit{};
        for (std::uint8_t k = 1; k <= 8; ++k)
            bit |= gleich(kultur, alle(k)) & alle(static_cast<std::uint8_t>(1U << (k - 1)));
        const V neun = gleich(kultur, alle(9));
        if constexpr (ZWECK != Zweck::PLANEN) {
            kulturBits |= bit;
            kultur9 |= neun;
        }
        ablegen(N.SCHLUESSEL + i, mann & ((macht << 4) | (alle(15) - kultur)));
        ablegen(N.BIT + i, bit);
        ablegen(N.NEUN + i, neun);
        ablegen(N.MAENNCHEN_BIT + i, mann & bit);
        ablegen(N.MAENNCHEN_9 + i, mann & neun);
        ablegen(N.WEIBCHEN_BIT + i, weib & bit);
        ablegen(N.WEIBCHEN_9 + i, weib & neun);
    }
    if constexpr (ZWECK != Zweck::PLANEN) {
        std::uint8_t bits = 0;
        for (std::ptrdiff_t j = 0; j < BREITE; ++j) bits |= kulturBits[j];
        kulturen = static_cast<std::uint16_t>(bits << 1 | (irgendeins(kultur9) ? 1U << 9 : 0));
    }
    return !irgendeins(fehler);
}

#ifdef DEZEZORIZARI_SSE2
// For eight flags as the bits of a byte, the places of those set, packed from
// the lowest, and how many there are.
struct STELLEN_EINES_BYTES {
    std::uint64_t stellen;
    std::int32_t anzahl;
};
constexpr auto STELLEN = [] {
    std::array<STELLEN_EINES_BYTES, 256> t{};
    for (std::ptrdiff_t bits = 0; bits < 256; ++bits)
        for (std::ptrdiff_t b = 0; b < 8; ++b)
            if ((bits >> b & 1) != 0)
                t[bits].stellen |= static_cast<std::uint64_t>(b) << (8 * t[bits].anzahl++);
    return t;
}();
#endif

// The eight neighbours as offsets in a plane.
constexpr std::ptrdiff_t NACHBARN[8] = {-SCHRITT - 1, -SCHRITT, -SCHRITT + 1, -1, 1,
                                        SCHRITT - 1,  SCHRITT,  SCHRITT + 1};

// Plans sixteen cells of F whose centre is at plane offset i, into the
// planes `ziel` of ABSTAND bytes at offset j; the cells that draw
// are listed in `ziehen` from place n, and the new length is returned.
template <std::ptrdiff_t ABSTAND>
std::int32_t planeSechzehn(const FELDER& F, const ABGELEITET& N, std::ptrdiff_t i,
                           std::uint8_t (*ziel)[ABSTAND], std::ptrdiff_t j, std::int16_t* ziehen,
                           std::int32_t n) {
    const V status = laden(F.FELD[STATUS] + i);
    const V geschlecht = laden(F.FELD[GESCHLECHT] + i);
    const V kultur = laden(F.FELD[KULTUR] + i);
    const V macht = laden(F.FELD[MACHT] + i);
    const V alter = laden(F.FELD[ALTER] + i) + alle(1); // unsigned bytes: 255 wraps to 0

    V mutterBit{}; // the cultures of the adult females nearby, as bits
    V mutter9{};
    for (const std::ptrdiff_t versatz : NACHBARN) {
        mutterBit |= laden(N.WEIBCHEN_BIT + i + versatz);
        mutter9 |= laden(N.WEIBCHEN_9 + i + versatz);
    }
    V gleicheKultur{}; // a neighbour shares the cell's culture
    V staerkster{};    // the key of the strongest adult male nearby
    V maennerBit{};    // the cultures of the adult males nearby, as bits
    V maenner9{};
    V vater{}; // the key of the strongest adult male with a mate nearby
    for (const std::ptrdiff_t versatz : NACHBARN) {
        const V nSchluessel = laden(N.SCHLUESSEL + i + versatz);
        const V nBit = laden(N.MAENNCHEN_BIT + i + versatz);
        const V n9 = laden(N.MAENNCHEN_9 + i + versatz);
        gleicheKultur |= gleich(laden(F.FELD[KULTUR] + i + versatz), kultur);
        staerkster = groesstes(staerkster, nSchluessel);
        maennerBit |= nBit;
        maenner9 |= n9;
        const V gepaart = (nBit & mutterBit) | (n9 & mutter9);
        vater = groesstes(vater, nSchluessel & ~gleich(gepaart, alle(0)));
    }
    const V maennchen = ~gleich(staerkster, alle(0));
    const V staerkeres = groesser(staerkster, (macht << 4) | alle(15));
    const V fremdesMaennchen =
        ~gleich((maennerBit & ~laden(N.BIT + i)) | (maenner9 & ~laden(N.NEUN + i)), alle(0));

    const V leer = gleich(status, alle(LEER));
    const V jung = gleich(status, alle(JUNGTIER));
    const V jungesWeibchen = jung & gleich(geschlecht, alle(WEIBLICH));
    const V jungesMaennchen = jung & gleich(geschlecht, alle(MAENNLICH));
    const V geburt = leer & ~gleich(vater, alle(0));
    // Alone among strangers, or too old; a young one also dies beside a
    // foreign adult male, a female with no adult male nearby, a male beside a
    // stronger one. A young female who lives takes the culture of the
    // strongest male nearby, which is hers: no foreign one stands there.
    const V tot = ~leer & (~gleicheKultur | groesser(alter, alle(8)) | (jung & fremdesMaennchen) |
                           (jungesWeibchen & ~maennchen) | (jungesMaennchen & staerkeres));
    const V lebt = ~tot & ~geburt;
    const V ziehtMacht = jungesMaennchen & ~tot;

    ablegen(ziel[STATUS] + j,
            waehle(geburt, alle(JUNGTIER), lebt & waehle(jung, alle(ERWACHSEN), status)));
    ablegen(ziel[ALTER] + j, lebt & alter);
    ablegen(ziel[GESCHLECHT] + j, lebt & geschlecht);
    ablegen(ziel[KULTUR] + j, waehle(geburt, alle(15) - (vater & alle(15)), lebt & kultur));
    ablegen(ziel[MACHT] + j, waehle(geburt, vater >> 4, lebt & ~ziehtMacht & macht));

    // The cells that draw, listed in sweep order without a branch: which
    // cells draw follows no pattern a branch predictor could learn.
    const V zieht = geburt | ziehtMacht;
#ifdef DEZEZORIZARI_SSE2
    const std::ptrdiff_t maske = _mm_movemask_epi8(reinterpret_cast<__m128i>(zieht));
    for (std::ptrdiff_t haelfte = 0; haelfte < 2; ++haelfte) {
        const std::ptrdiff_t bits = maske >> (8 * haelfte) & 0xFF;
        const __m128i stellen = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&STELLEN[bits].stellen)),
            _mm_setzero_si128());
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(ziehen + n),
            _mm_add_epi16(stellen, _mm_set1_epi16(static_cast<short>(j + 8 * haelfte))));
        n += STELLEN[bits].anzahl;
    }
#else
    for (std::ptrdiff_t k = 0; k < BREITE; ++k) {
        ziehen[n] = static_cast<std::int16_t>(j + k);
        n += zieht[k] & 1;
    }
#endif
    return n;
}

// Writes a world held in planes of FELD bytes, its rows ZEILE bytes apart
// from ANFANG, into NACH by the ring order x, y.
template <std::ptrdiff_t FELD, std::ptrdiff_t ZEILE, std::ptrdiff_t ANFANG>
void inWeltSchreiben(const std::uint8_t (*felder)[FELD], const std::int32_t (&x)[SPALTEN],
                     const std::int32_t (&y)[ZEILEN], RAUM& NACH) {
#ifdef DEZEZORIZARI_SSE2
    // The transpose of the reading: sixteen bytes of each plane that belong
    // to sixteen columns become sixteen bytes of each column's run.
    if (inSpeicherfolge(x, y)) {
        auto* nach = reinterpret_cast<std::uint8_t*>(&NACH);
        for (std::ptrdiff_t s0 = 0; s0 < SPALTEN; s0 += BREITE) {
            for (std::ptrdiff_t stueck = 0; stueck < STUECKE; ++stueck) {
                const std::ptrdiff_t anfang = stueckAnfang(stueck);
                __m128i r[BREITE];
                for (std::ptrdiff_t j = 0; j < BREITE; ++j) {
                    const std::ptrdiff_t byte = anfang + j;
                    const std::ptrdiff_t zeile = byte / static_cast<std::ptrdiff_t>(sizeof(DAROZA));
                    const auto feld = static_cast<std::ptrdiff_t>(byte % sizeof(DAROZA));
                    std::memcpy(&r[j], felder[feld] + ANFANG + zeile * ZEILE + s0, sizeof r[j]);
                }
                transponieren(r);
                for (std::ptrdiff_t k = 0; k < BREITE; ++k)
                    std::memcpy(nach + (s0 + k) * SPALTENBYTES + anfang, &r[k], sizeof r[k]);
            }
        }
        return;
    }
#endif
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z) {
        for (std::ptrdiff_t s = 0; s < SPALTEN; ++s) {
            const std::ptrdiff_t i = ANFANG + z * ZEILE + s;
            NACH(x[s], y[z]) = DAROZA{felder[STATUS][i], felder[ALTER][i], felder[GESCHLECHT][i],
                                      felder[KULTUR][i], felder[MACHT][i]};
        }
    }
}

// The census of a world held in planes as inWeltSchreiben reads them.
template <std::ptrdiff_t FELD, std::ptrdiff_t ZEILE, std::ptrdiff_t ANFANG>
BESTAND zaehlen(const std::uint8_t (*felder)[FELD]) {
    // The planes hold only what the rules produce: an empty cell has sex and
    // culture 0, a living one sex 1 or 2 and culture 1 to 9. Each lane of a
    // tally counts at most one cell of each of the planes' 120 vectors, so
    // bytes do not overflow.
    static_assert(ZELLEN % BREITE == 0 && ZELLEN / BREITE < 256);
    V jungW{}, jungM{}, altW{}, altM{};
    V kultur[10] = {};
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z)
        for (std::ptrdiff_t s = 0; s < SPALTEN; s += BREITE) {
            const std::ptrdiff_t i = ANFANG + z * ZEILE + s;
            const V status = laden(felder[STATUS] + i);
            const V geschlecht = laden(felder[GESCHLECHT] + i);
            const V k = laden(felder[KULTUR] + i);
            const V jung = gleich(status, alle(JUNGTIER));
            const V alt = gleich(status, alle(ERWACHSEN));
            const V weiblich = gleich(geschlecht, alle(WEIBLICH));
            const V maennlich = gleich(geschlecht, alle(MAENNLICH));
            // A mask byte is 0xFF, minus one: subtracting it counts.
            jungW -= jung & weiblich;
            jungM -= jung & maennlich;
            altW -= alt & weiblich;
            altM -= alt & maennlich;
            for (std::uint8_t c = 1; c <= 9; ++c) kultur[c] -= gleich(k, alle(c));
        }
    const auto summe = [](V v) {
        std::uint16_t n = 0;
        for (std::ptrdiff_t j = 0; j < BREITE; ++j) n = static_cast<std::uint16_t>(n + v[j]);
        return n;
    };
    BESTAND b{};
    b.STUFE[JUNGTIER][WEIBLICH] = summe(jungW);
    b.STUFE[JUNGTIER][MAENNLICH] = summe(jungM);
    b.STUFE[ERWACHSEN][WEIBLICH] = summe(altW);
    b.STUFE[ERWACHSEN][MAENNLICH] = summe(altM);
    b.STUFE[LEER][0] = static_cast<std::uint16_t>(
        ZELLEN - b.STUFE[JUNGTIER][WEIBLICH] - b.STUFE[JUNGTIER][MAENNLICH] -
        b.STUFE[ERWACHSEN][WEIBLICH] - b.STUFE[ERWACHSEN][MAENNLICH]);
    int lebende = 0;
    for (std::size_t c = 1; c <= 9; ++c) {
        b.KULTUR[c] = summe(kultur[c]);
        lebende += b.KULTUR[c];
    }
    b.KULTUR[0] = static_cast<std::uint16_t>(ZELLEN - lebende);
    return b;
}

} // namespace

bool PLANEN(const RAUM& VON) {
    einlesen(VON, E);
    std::uint16_t ungenutzt = 0;
    if (!ableiten<Zweck::PLANEN>(E, E, ungenutzt)) return false;
    std::int32_t n = 0;
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z)
        for (std::ptrdiff_t s = 0; s < SPALTEN; s += BREITE)
            n = planeSechzehn<ZELLEN>(E, E, (z + 1) * SCHRITT + 1 + s, P.FELD, z * SPALTEN + s,
                                      P.ZIEHEN, n);
    P.ZIEHENDE = n;
    return true;
}

void ABLEGEN(RAUM& VON, RAUM& NACH) {
    // Every age in VON raised at once: the world as bytes, sixteen at a time,
    // with a one at each ALTER byte of a run of cells that fills whole vectors.
    constexpr std::size_t LAUF = sizeof(DAROZA) * BREITE;
    static_assert(sizeof(RAUM) % LAUF == 0);
    static const auto EINSEN = [] {
        std::array<std::uint8_t, LAUF> e{};
        for (std::size_t b = ALTER; b < LAUF; b += sizeof(DAROZA)) e[b] = 1;
        return e;
    }();
    auto* von = reinterpret_cast<std::uint8_t*>(&VON);
    for (std::size_t lauf = 0; lauf < sizeof(RAUM); lauf += LAUF)
        for (std::size_t b = 0; b < LAUF; b += BREITE)
            ablegen(von + lauf + b, laden(von + lauf + b) + laden(EINSEN.data() + b));
    inWeltSchreiben<ZELLEN, SPALTEN, 0>(P.FELD, P.X, P.Y, NACH);
}

BESTAND GEZAEHLT() {
    return zaehlen<ZELLEN, SPALTEN, 0>(P.FELD);
}

bool VERBLEIB_EINLESEN(const RAUM& VON) {
    FELDER& welt = R.WELTEN[R.welt];
    einlesen(VON, welt);
    if (!ableiten<Zweck::EINTRETEN>(welt, R.N, R.kulturen)) return false;
    std::memcpy(R.X, P.X, sizeof R.X);
    std::memcpy(R.Y, P.Y, sizeof R.Y);
    return true;
}

ZUEGE VERBLEIB_PLANEN() {
    const FELDER& welt = R.WELTEN[R.welt];
    FELDER& naechste = R.WELTEN[1 - R.welt];
    std::int32_t n = 0;
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z)
        for (std::ptrdiff_t s = 0; s < SPALTEN; s += BREITE) {
            const std::ptrdiff_t i = (z + 1) * SCHRITT + 1 + s;
            n = planeSechzehn<FLAECHE>(welt, R.N, i, naechste.FELD, i, R.ZIEHEN, n);
        }
    constexpr auto ebene = [](std::size_t feld) {
        return static_cast<std::ptrdiff_t>(offsetof(FELDER, FELD) + feld * FLAECHE);
    };
    return {
        R.ZIEHEN,          n,           reinterpret_cast<std::uint8_t*>(&naechste), ebene(STATUS),
        ebene(GESCHLECHT), ebene(MACHT)};
}

void VERBLEIB_ABSCHLIESSEN() {
    FELDER& naechste = R.WELTEN[1 - R.welt];
    // ALTER has no neighbours to be read as.
    for (const std::size_t f : {STATUS, GESCHLECHT, KULTUR, MACHT}) randFuellen(naechste.FELD[f]);
    ableiten<Zweck::WEITER>(naechste, R.N, R.kulturen);
    R.welt = 1 - R.welt;
    X = XA;
    Y = YA;
}

BESTAND VERBLEIB_BESTAND() {
    return zaehlen<FLAECHE, SCHRITT, SCHRITT + 1>(R.WELTEN[R.welt].FELD);
}

std::uint16_t VERBLEIB_KULTUREN() {
    return R.kulturen;
}

void VERBLEIB_AUSLESEN(RAUM& NACH) {
    inWeltSchreiben<FLAECHE, SCHRITT, SCHRITT + 1>(R.WELTEN[R.welt].FELD, R.X, R.Y, NACH);
}

} // namespace dezezorizari::schnell

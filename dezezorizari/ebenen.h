// The planes of the fast sweep and the rules computed on them, for vectors of
// any width: sixteen bytes in schnell.cpp (SSE2, or the portable code) and 32
// in schnell_breit.cpp, which is compiled for AVX2 and taken for a run in the
// planes where the processor has it. Private to the model library; the
// layout and its reasons are explained in schnell.cpp.
//
// What works on vectors is in an unnamed namespace: each translation unit
// compiles its own copy for its own instructions, so that the linker cannot
// take the AVX2 copy of anything for the other. For the same reason the AVX2
// unit uses nothing else that is inline with external linkage, the standard
// library's templates included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
// SSE2 is part of x86-64; the build of the tests that proves the portable
// code equal to it switches it off.
#if defined(__SSE2__) && !defined(DEZEZORIZARI_PORTABEL)
#define DEZEZORIZARI_SSE2 1
#include <immintrin.h>
#endif

#include "dezezorizari/dezezorizari.h"

namespace dezezorizari::schnell {

// A plane row holds the left halo, the 80 cells and the right halo, padded
// with empty cells to whole vectors; the plane has a halo row above and below.
constexpr std::ptrdiff_t BREITE = 16; // of the vectors that read, write and count worlds
constexpr std::ptrdiff_t RAND_SPALTEN = SPALTEN + 2;
constexpr std::ptrdiff_t RAND_ZEILEN = ZEILEN + 2;
constexpr std::ptrdiff_t SCHRITT = (RAND_SPALTEN + BREITE - 1) / BREITE * BREITE;
constexpr std::ptrdiff_t FLAECHE = RAND_ZEILEN * SCHRITT;
constexpr std::ptrdiff_t AUSRICHTUNG = 32; // the widest vector
static_assert(SPALTEN % BREITE == 0, "a row is whole vectors of cells");
static_assert(FLAECHE % AUSRICHTUNG == 0, "a plane is whole vectors of every width");

// A world with its halo, a plane per field in the order of DAROZA.
struct FELDER {
    alignas(AUSRICHTUNG) std::uint8_t FELD[sizeof(DAROZA)][FLAECHE];
};

// Derived for the neighbours. An adult male's key is his power in the high
// nibble and 15 minus his culture in the low one (0 for anyone else): the
// largest key nearby is the strongest father, of the lowest culture on equal
// power, as the birth rule chooses. A culture as a bit, 1..8 in one plane and
// 9 in another, for anyone and for adults by sex.
struct ABGELEITET {
    alignas(AUSRICHTUNG) std::uint8_t SCHLUESSEL[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t BIT[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t NEUN[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t MAENNCHEN_BIT[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t MAENNCHEN_9[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t WEIBCHEN_BIT[FLAECHE];
    alignas(AUSRICHTUNG) std::uint8_t WEIBCHEN_9[FLAECHE];
};

constexpr std::size_t STATUS = offsetof(DAROZA, STATUS);
constexpr std::size_t ALTER = offsetof(DAROZA, ALTER);
constexpr std::size_t GESCHLECHT = offsetof(DAROZA, GESCHLECHT);
constexpr std::size_t KULTUR = offsetof(DAROZA, KULTUR);
constexpr std::size_t MACHT = offsetof(DAROZA, MACHT);

// The sweep in the planes on 32-byte vectors (schnell_breit.cpp), for a
// processor with AVX2 only: the plan of every cell of `welt` into
// `naechste`, the cells that draw listed in `ziehen` and counted, and the
// neighbours' planes of the world the draws have made.
namespace breit {
std::int32_t planen(const FELDER& welt, const ABGELEITET& N, FELDER& naechste, std::int16_t* ziehen,
                    const Parameter& P);
void ableiten(FELDER& F, ABGELEITET& N, std::uint16_t& kulturen);
} // namespace breit

namespace {

// The vectors are the compiler's own (GCC's vector extension): SSE2 or AVX2
// on x86-64, whatever the target has elsewhere, or plain scalar code, with
// the same results. A mask byte is 0xFF for yes and 0 for no.
using V16 = std::uint8_t __attribute__((vector_size(16)));
#ifdef __AVX2__
using V32 = std::uint8_t __attribute__((vector_size(32)));
#endif
template <class V> constexpr std::ptrdiff_t SPUREN = sizeof(V);

template <class V> V alle(std::uint8_t wert) {
    V v{};
    return v + wert;
}
template <class V> V laden(const std::uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V> void ablegen(std::uint8_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}
template <class V> V gleich(V a, V b) {
    return reinterpret_cast<V>(a == b);
}
template <class V> V groesser(V a, V b) {
    return reinterpret_cast<V>(a > b);
}
template <class V> V waehle(V maske, V ja, V nein) {
    return (maske & ja) | (~maske & nein);
}
template <class V> bool irgendeins(V maske) {
    std::uint64_t teile[sizeof(V) / sizeof(std::uint64_t)];
    std::memcpy(teile, &maske, sizeof teile);
    std::uint64_t oder = 0;
    for (const std::uint64_t t : teile) oder |= t;
    return oder != 0;
}

inline V16 groesstes(V16 a, V16 b) {
#ifdef DEZEZORIZARI_SSE2
    return reinterpret_cast<V16>(
        _mm_max_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    return waehle(groesser(a, b), a, b);
#endif
}
#ifdef __AVX2__
inline V32 groesstes(V32 a, V32 b) {
    return reinterpret_cast<V32>(
        _mm256_max_epu8(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
}
#endif

// A culture 1..8 as its bit, anything else as 0. AVX2 looks it up in a
// table, which holds for the cultures 0 to 9 of a world in the planes, the
// only one it is asked about.
inline V16 kulturBit(V16 kultur) {
    V16 bit{};
    for (std::uint8_t k = 1; k <= 8; ++k)
        bit |= gleich(kultur, alle<V16>(k)) & alle<V16>(static_cast<std::uint8_t>(1U << (k - 1)));
    return bit;
}
#ifdef __AVX2__
inline V32 kulturBit(V32 kultur) {
    const __m256i tabelle = _mm256_setr_epi8(0, 1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0,
                                             0, 1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0);
    return reinterpret_cast<V32>(_mm256_shuffle_epi8(tabelle, reinterpret_cast<__m256i>(kultur)));
}
#endif

#ifdef DEZEZORIZARI_SSE2
// The mask bytes' top bits as the bits of a number, lowest lane lowest.
inline std::uint32_t bitsVon(V16 maske) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(maske)));
}
#ifdef __AVX2__
inline std::uint32_t bitsVon(V32 maske) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(maske)));
}
#endif

// For eight flags as the bits of a byte, the places of those set, packed from
// the lowest, and how many there are.
struct STELLEN_EINES_BYTES {
    std::uint64_t stellen;
    std::int32_t anzahl;
};
struct STELLENTAFEL {
    STELLEN_EINES_BYTES BYTE[256];
};
constexpr STELLENTAFEL STELLEN = [] {
    STELLENTAFEL t{};
    for (std::ptrdiff_t bits = 0; bits < 256; ++bits)
        for (std::ptrdiff_t b = 0; b < 8; ++b)
            if ((bits >> b & 1) != 0)
                t.BYTE[bits].stellen |= static_cast<std::uint64_t>(b)
                                        << (8 * t.BYTE[bits].anzahl++);
    return t;
}();
#endif

// What the neighbours' planes are derived for: a generation of PLANEN, a
// world entering the planes to stay, or the next world the planes made,
// which is known to be in range and holds the draws as VERBLEIB_ZIEHEN wrote
// them. Where the world stays, the cultures found are gathered.
enum class Zweck { PLANEN, EINTRETEN, WEITER };

// Derives the neighbours' planes of F; false when a cell holds what the rules
// never produce. The padding is zero, an empty cell, and passes.
template <class V, Zweck ZWECK> bool ableiten(FELDER& F, ABGELEITET& N, std::uint16_t& kulturen) {
    V fehler{};
    V kulturBits{};
    V kultur9{};
    for (std::ptrdiff_t i = 0; i < FLAECHE; i += SPUREN<V>) {
        V status = laden<V>(F.FELD[STATUS] + i);
        V geschlecht = laden<V>(F.FELD[GESCHLECHT] + i);
        V kultur = laden<V>(F.FELD[KULTUR] + i);
        const V macht = laden<V>(F.FELD[MACHT] + i);
        if constexpr (ZWECK == Zweck::WEITER) {
            // A young male whose draw killed him was left an adult of power
            // 0, which no living cell has; he becomes an empty cell of age 0.
            const V lebt = ~(gleich(status, alle<V>(ERWACHSEN)) & gleich(macht, alle<V>(0)));
            status &= lebt;
            geschlecht &= lebt;
            kultur &= lebt;
            ablegen(F.FELD[STATUS] + i, status);
            ablegen(F.FELD[ALTER] + i, laden<V>(F.FELD[ALTER] + i) & lebt);
            ablegen(F.FELD[GESCHLECHT] + i, geschlecht);
            ablegen(F.FELD[KULTUR] + i, kultur);
        } else {
            const V leer = gleich(status, alle<V>(LEER));
            fehler |= groesser(status, alle<V>(ERWACHSEN));
            fehler |= leer & ~gleich(geschlecht | kultur | macht, alle<V>(0));
            const V lebendigImBereich =
                ~gleich(geschlecht, alle<V>(0)) & ~groesser(geschlecht, alle<V>(2)) &
                ~gleich(kultur, alle<V>(0)) & ~groesser(kultur, alle<V>(9)) &
                ~gleich(macht, alle<V>(0)) & ~groesser(macht, alle<V>(9));
            fehler |= ~leer & ~lebendigImBereich;
        }

        const V erwachsen = gleich(status, alle<V>(ERWACHSEN));
        const V mann = erwachsen & gleich(geschlecht, alle<V>(MAENNLICH));
        const V weib = erwachsen & gleich(geschlecht, alle<V>(WEIBLICH));
        const V bit = kulturBit(kultur);
        const V neun = gleich(kultur, alle<V>(9));
        if constexpr (ZWECK != Zweck::PLANEN) {
            kulturBits |= bit;
            kultur9 |= neun;
        }
        ablegen(N.SCHLUESSEL + i, mann & ((macht << 4) | (alle<V>(15) - kultur)));
        ablegen(N.BIT + i, bit);
        ablegen(N.NEUN + i, neun);
        ablegen(N.MAENNCHEN_BIT + i, mann & bit);
        ablegen(N.MAENNCHEN_9 + i, mann & neun);
        ablegen(N.WEIBCHEN_BIT + i, weib & bit);
        ablegen(N.WEIBCHEN_9 + i, weib & neun);
    }
    if constexpr (ZWECK != Zweck::PLANEN) {
        std::uint8_t bits = 0;
        for (std::ptrdiff_t j = 0; j < SPUREN<V>; ++j) bits |= kulturBits[j];
        kulturen = static_cast<std::uint16_t>(bits << 1 | (irgendeins(kultur9) ? 1U << 9 : 0));
    }
    return !irgendeins(fehler);
}

// The eight neighbours as offsets in a plane.
constexpr std::ptrdiff_t NACHBARN[8] = {-SCHRITT - 1, -SCHRITT, -SCHRITT + 1, -1, 1,
                                        SCHRITT - 1,  SCHRITT,  SCHRITT + 1};

// Plans the cells of a vector of F whose centre is at plane offset i, into
// the planes `ziel` of ABSTAND bytes at offset j; the cells that draw are
// listed in `ziehen` from place n, but where TEIL only those of the lanes in
// `neu`, and the new length is returned. An individual dies whose raised age
// is above `alterGrenze`; FREMDE where a foreign adult male kills the young.
template <class V, std::ptrdiff_t ABSTAND, bool TEIL, bool FREMDE>
std::int32_t planeVektor(const FELDER& F, const ABGELEITET& N, std::ptrdiff_t i,
                         std::uint8_t (*ziel)[ABSTAND], std::ptrdiff_t j, std::int16_t* ziehen,
                         std::int32_t n, V neu, V alterGrenze) {
    const V status = laden<V>(F.FELD[STATUS] + i);
    const V geschlecht = laden<V>(F.FELD[GESCHLECHT] + i);
    const V kultur = laden<V>(F.FELD[KULTUR] + i);
    const V macht = laden<V>(F.FELD[MACHT] + i);
    const V alter = laden<V>(F.FELD[ALTER] + i) + alle<V>(1); // unsigned bytes: 255 wraps to 0

    V mutterBit{}; // the cultures of the adult females nearby, as bits
    V mutter9{};
    for (const std::ptrdiff_t versatz : NACHBARN) {
        mutterBit |= laden<V>(N.WEIBCHEN_BIT + i + versatz);
        mutter9 |= laden<V>(N.WEIBCHEN_9 + i + versatz);
    }
    V gleicheKultur{}; // a neighbour shares the cell's culture
    V staerkster{};    // the key of the strongest adult male nearby
    V maennerBit{};    // the cultures of the adult males nearby, as bits
    V maenner9{};
    V vater{}; // the key of the strongest adult male with a mate nearby
    [[maybe_unused]] V
        erster{}; // the key of the first of the strongest adult males, in neighbour order
    for (const std::ptrdiff_t versatz : NACHBARN) {
        const V nSchluessel = laden<V>(N.SCHLUESSEL + i + versatz);
        if constexpr (!FREMDE)
            erster = waehle(groesser(nSchluessel & alle<V>(0xF0), erster & alle<V>(0xF0)),
                            nSchluessel, erster);
        const V nBit = laden<V>(N.MAENNCHEN_BIT + i + versatz);
        const V n9 = laden<V>(N.MAENNCHEN_9 + i + versatz);
        gleicheKultur |= gleich(laden<V>(F.FELD[KULTUR] + i + versatz), kultur);
        staerkster = groesstes(staerkster, nSchluessel);
        maennerBit |= nBit;
        maenner9 |= n9;
        const V gepaart = (nBit & mutterBit) | (n9 & mutter9);
        vater = groesstes(vater, nSchluessel & ~gleich(gepaart, alle<V>(0)));
    }
    const V maennchen = ~gleich(staerkster, alle<V>(0));
    const V staerkeres = groesser(staerkster, (macht << 4) | alle<V>(15));
    const V fremdesMaennchen = ~gleich(
        (maennerBit & ~laden<V>(N.BIT + i)) | (maenner9 & ~laden<V>(N.NEUN + i)), alle<V>(0));

    const V leer = gleich(status, alle<V>(LEER));
    const V jung = gleich(status, alle<V>(JUNGTIER));
    const V jungesWeibchen = jung & gleich(geschlecht, alle<V>(WEIBLICH));
    const V jungesMaennchen = jung & gleich(geschlecht, alle<V>(MAENNLICH));
    const V geburt = leer & ~gleich(vater, alle<V>(0));
    // Alone among strangers, or too old; a young one also dies beside a
    // foreign adult male where they kill, a female with no adult male nearby,
    // a male beside a stronger one. A young female who lives takes the
    // culture of the strongest male nearby, which is hers where foreign ones
    // kill: none stands there.
    V tot = ~leer & (~gleicheKultur | groesser(alter, alterGrenze) | (jungesWeibchen & ~maennchen) |
                     (jungesMaennchen & staerkeres));
    if constexpr (FREMDE) tot |= jung & fremdesMaennchen;
    const V lebt = ~tot & ~geburt;
    const V ziehtMacht = jungesMaennchen & ~tot;
    V kulturDanach = kultur;
    if constexpr (!FREMDE)
        kulturDanach = waehle(jungesWeibchen, alle<V>(15) - (erster & alle<V>(15)), kultur);

    ablegen(ziel[STATUS] + j,
            waehle(geburt, alle<V>(JUNGTIER), lebt & waehle(jung, alle<V>(ERWACHSEN), status)));
    ablegen(ziel[ALTER] + j, lebt & alter);
    ablegen(ziel[GESCHLECHT] + j, lebt & geschlecht);
    ablegen(ziel[KULTUR] + j,
            waehle(geburt, alle<V>(15) - (vater & alle<V>(15)), lebt & kulturDanach));
    ablegen(ziel[MACHT] + j, waehle(geburt, vater >> 4, lebt & ~ziehtMacht & macht));

    // The cells that draw, listed in sweep order without a branch: which
    // cells draw follows no pattern a branch predictor could learn.
    V zieht = geburt | ziehtMacht;
    if constexpr (TEIL) zieht &= neu;
#ifdef DEZEZORIZARI_SSE2
    const std::uint32_t maske = bitsVon(zieht);
    for (std::ptrdiff_t achtel = 0; achtel < SPUREN<V> / 8; ++achtel) {
        const STELLEN_EINES_BYTES& s = STELLEN.BYTE[maske >> (8 * achtel) & 0xFF];
        const __m128i stellen = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&s.stellen)), _mm_setzero_si128());
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(ziehen + n),
            _mm_add_epi16(stellen, _mm_set1_epi16(static_cast<short>(j + 8 * achtel))));
        n += s.anzahl;
    }
#else
    for (std::ptrdiff_t k = 0; k < SPUREN<V>; ++k) {
        ziehen[n] = static_cast<std::int16_t>(j + k);
        n += zieht[k] & 1;
    }
#endif
    return n;
}

// Plans every cell of F into `ziel`, row z of the plan from
// anfang + z * zeile, and returns how many draw; they are listed in sweep
// order in `ziehen`, which has room for eight more. Where a row is no whole
// number of vectors, its last vector ends at its last cell and lists only the
// cells the one before did not.
template <class V, std::ptrdiff_t ABSTAND, bool FREMDE>
std::int32_t planenNach(const FELDER& F, const ABGELEITET& N, std::uint8_t (*ziel)[ABSTAND],
                        std::ptrdiff_t anfang, std::ptrdiff_t zeile, std::int16_t* ziehen,
                        const Parameter& P) {
    constexpr std::ptrdiff_t B = SPUREN<V>;
    constexpr std::ptrdiff_t GANZE = SPALTEN / B * B;
    V neu{};
    for (std::ptrdiff_t k = 0; k < B; ++k)
        neu[k] = static_cast<std::uint8_t>(SPALTEN - B + k >= GANZE ? 0xFF : 0);
    const V alterGrenze = alle<V>(static_cast<std::uint8_t>(P.maxAlter - 1));
    std::int32_t n = 0;
    for (std::ptrdiff_t z = 0; z < ZEILEN; ++z) {
        const std::ptrdiff_t i = (z + 1) * SCHRITT + 1;
        const std::ptrdiff_t j = anfang + z * zeile;
        for (std::ptrdiff_t s = 0; s < GANZE; s += B)
            n = planeVektor<V, ABSTAND, false, FREMDE>(F, N, i + s, ziel, j + s, ziehen, n, neu,
                                                       alterGrenze);
        if constexpr (GANZE != SPALTEN)
            n = planeVektor<V, ABSTAND, true, FREMDE>(F, N, i + SPALTEN - B, ziel, j + SPALTEN - B,
                                                      ziehen, n, neu, alterGrenze);
    }
    return n;
}

// Plans every cell of F into `ziel`, row z of the plan from
// anfang + z * zeile, by the rules P, and returns how many draw; they are
// listed in sweep order in `ziehen`, which has room for eight more. Where a
// row is no whole number of vectors, its last vector ends at its last cell
// and lists only the cells the one before did not.
template <class V, std::ptrdiff_t ABSTAND>
std::int32_t planen(const FELDER& F, const ABGELEITET& N, std::uint8_t (*ziel)[ABSTAND],
                    std::ptrdiff_t anfang, std::ptrdiff_t zeile, std::int16_t* ziehen,
                    const Parameter& P) {
    if (P.fremdeMaennchen)
        return planenNach<V, ABSTAND, true>(F, N, ziel, anfang, zeile, ziehen, P);
    return planenNach<V, ABSTAND, false>(F, N, ziel, anfang, zeile, ziehen, P);
}

} // namespace

} // namespace dezezorizari::schnell

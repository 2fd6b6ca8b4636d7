// The plan of a whole generation, sixteen or 32 cells at a time.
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
// same results; a run in the planes takes AVX2 where the processor has it
// (ebenen.h). A mask byte is 0xFF for yes and 0 for no.
#include "dezezorizari/schnell.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "dezezorizari/ebenen.h"

namespace dezezorizari::schnell {

PLAN P;

namespace {

using V = V16;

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

// Whether the processor has AVX2, for the wider vectors of a run in the
// planes.
bool breitMoeglich() {
#ifdef DEZEZORIZARI_BREIT
    static const bool moeglich = __builtin_cpu_supports("avx2") != 0;
    return moeglich;
#else
    return false;
#endif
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
            const V status = laden<V>(felder[STATUS] + i);
            const V geschlecht = laden<V>(felder[GESCHLECHT] + i);
            const V k = laden<V>(felder[KULTUR] + i);
            const V jung = gleich(status, alle<V>(JUNGTIER));
            const V alt = gleich(status, alle<V>(ERWACHSEN));
            const V weiblich = gleich(geschlecht, alle<V>(WEIBLICH));
            const V maennlich = gleich(geschlecht, alle<V>(MAENNLICH));
            // A mask byte is 0xFF, minus one: subtracting it counts.
            jungW -= jung & weiblich;
            jungM -= jung & maennlich;
            altW -= alt & weiblich;
            altM -= alt & maennlich;
            for (std::uint8_t c = 1; c <= 9; ++c) kultur[c] -= gleich(k, alle<V>(c));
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

bool PLANEN(const RAUM& VON, const Parameter& PARAMETER) {
    einlesen(VON, E);
    std::uint16_t ungenutzt = 0;
    if (!ableiten<V, Zweck::PLANEN>(E, E, ungenutzt)) return false;
    P.ZIEHENDE = planen<V, ZELLEN>(E, E, P.FELD, 0, SPALTEN, P.ZIEHEN, PARAMETER);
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
            ablegen(von + lauf + b, laden<V>(von + lauf + b) + laden<V>(EINSEN.data() + b));
    inWeltSchreiben<ZELLEN, SPALTEN, 0>(P.FELD, P.X, P.Y, NACH);
}

BESTAND GEZAEHLT() {
    return zaehlen<ZELLEN, SPALTEN, 0>(P.FELD);
}

bool VERBLEIB_EINLESEN(const RAUM& VON) {
    FELDER& welt = R.WELTEN[R.welt];
    einlesen(VON, welt);
    if (!ableiten<V, Zweck::EINTRETEN>(welt, R.N, R.kulturen)) return false;
    std::memcpy(R.X, P.X, sizeof R.X);
    std::memcpy(R.Y, P.Y, sizeof R.Y);
    return true;
}

ZUEGE VERBLEIB_PLANEN(const Parameter& PARAMETER) {
    const FELDER& welt = R.WELTEN[R.welt];
    FELDER& naechste = R.WELTEN[1 - R.welt];
    const std::int32_t n = breitMoeglich()
                               ? breit::planen(welt, R.N, naechste, R.ZIEHEN, PARAMETER)
                               : planen<V, FLAECHE>(welt, R.N, naechste.FELD, SCHRITT + 1, SCHRITT,
                                                    R.ZIEHEN, PARAMETER);
    constexpr auto ebene = [](std::size_t feld) {
        return static_cast<std::ptrdiff_t>(offsetof(FELDER, FELD) + feld * FLAECHE);
    };
    return {R.ZIEHEN,
            n,
            reinterpret_cast<std::uint8_t*>(&naechste),
            ebene(STATUS),
            ebene(GESCHLECHT),
            ebene(MACHT),
            PARAMETER.maennchenZug};
}

void VERBLEIB_ABSCHLIESSEN() {
    FELDER& naechste = R.WELTEN[1 - R.welt];
    // ALTER has no neighbours to be read as.
    for (const std::size_t f : {STATUS, GESCHLECHT, KULTUR, MACHT}) randFuellen(naechste.FELD[f]);
    if (breitMoeglich())
        breit::ableiten(naechste, R.N, R.kulturen);
    else
        ableiten<V, Zweck::WEITER>(naechste, R.N, R.kulturen);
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

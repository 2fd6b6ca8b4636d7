/*
 * Runs the model. laufen sets generation 0 in A, then steps either A into B or the world held in
 * the planes, and hands each generation on as a Stand until the limit, the stop condition or an
 * interruption. schritte steps a loaded world in the planes, in pieces. Ringe and Zugang hold the
 * rings and the lock around these calls.
 */
#include "treiber/treiber.h"

#include <algorithm>
#include <bit>

#include "treiber/kulturfolge.h"

namespace treiber {

using namespace dezezorizari;

namespace {

constexpr std::uint64_t STUECK = 4096; // generations between two questions whether to go on

} // namespace

std::timed_mutex& sperre() {
    static std::timed_mutex s;
    return s;
}

// gebaut_ is true only where this guard built the rings, so only then does the destructor free
// them.
Ringe::Ringe() : gebaut_(XA == nullptr) {
    if (gebaut_) AUFBAU();
}

Ringe::~Ringe() {
    if (gebaut_) RINGE_ABBAUEN();
}

Zugang::Zugang() : sperre_(sperre()) {
    if (XA == nullptr) AUFBAU();
}

Zugang::Zugang(const std::function<bool()>& weiter) : sperre_(sperre(), std::defer_lock) {
    // Tries for WARTEN at a time; once weiter says stop, it returns without the lock and builds no
    // rings.
    while (!sperre_.try_lock_for(WARTEN))
        if (!weiter()) return;
    if (XA == nullptr) AUFBAU();
}

void generation(RAUM& VON, RAUM& NACH, Zufallsquelle& q, BESTAND* bestand, const Parameter& p) {
    if (bestand != nullptr)
        GENERATION_GEZAEHLT(VON, NACH, q, *bestand, p);
    else
        GENERATION(VON, NACH, q, p);
}

bool Grenze::gestoppt(std::uint16_t kulturen) const {
    return bisKulturen && static_cast<unsigned>(std::popcount(kulturen)) <= *bisKulturen;
}

bool laufen(const Lauf& lauf, Zufallsquelle& q, const JedeGeneration& jede) {
    const Ringe ringe;
    B = {};
    if (lauf.geladen != nullptr) {
        A = *lauf.geladen;
    } else {
        A = {};
        ZUFALL(A, q, lauf.parameter);
    }
    BESTAND bestand{};
    BESTAND* const gezaehlt = lauf.zaehlen ? &bestand : nullptr;
    const bool inEbenen = !lauf.jedeWelt;
    // Which cultures live: from the census where the run counts, else from
    // the planes where they hold the world, else followed along the worlds.
    sim::Kulturfolge folge;
    const auto kulturen = [&] {
        if (gezaehlt != nullptr) return KULTUREN_IM(bestand);
        if (inEbenen) return EBENEN_KULTUREN();
        return folge.naechste(A);
    };
    // Hands generation g on; true when the run ends with it.
    const auto weitergeben = [&](std::uint64_t g) {
        const std::uint16_t leben = kulturen();
        const bool gestoppt = lauf.grenze.gestoppt(leben);
        const bool letzte = gestoppt || g == lauf.grenze.generationen;
        // Generation 0 stands in A as well as in the planes, so only later generations need
        // reading out.
        jede(Stand(g, gezaehlt, leben, gestoppt, letzte, inEbenen && g > 0));
        return letzte;
    };
    const auto abgebrochen = [&] {
        return lauf.abbrechen != nullptr && lauf.abbrechen->load(std::memory_order_relaxed);
    };

    // The census of generation 0 is taken from A before the world enters the planes.
    if (gezaehlt != nullptr) bestand = ZAEHLEN(A);
    if (inEbenen) EBENEN_BETRETEN(A);
    if (weitergeben(0)) return true;
    for (std::uint64_t g = 1; g <= lauf.grenze.generationen; ++g) {
        // Checked before each step, so an interruption returns false without making the next
        // generation.
        if (abgebrochen()) return false;
        if (inEbenen) {
            EBENEN_GENERATION(q, lauf.parameter);
            if (gezaehlt != nullptr) bestand = EBENEN_GEZAEHLT();
        } else {
            generation(A, B, q, gezaehlt, lauf.parameter);
            A = B;
        }
        if (weitergeben(g)) return true;
    }
    return true;
}

std::uint64_t schritte(RAUM& welt, std::uint64_t n, Zufallsquelle& q,
                       const std::function<bool()>& weiter, const Parameter& p) {
    if (n == 0) return 0;
    A = welt;
    B = {};
    EBENEN_BETRETEN(A);
    std::uint64_t fertig = 0;
    while (fertig < n) {
        // For n 10000 the pieces end at 4096, 8192 and 10000, and weiter is asked after the first
        // two only.
        const std::uint64_t bis = fertig + std::min(n - fertig, STUECK);
        for (; fertig < bis; ++fertig) EBENEN_GENERATION(q, p);
        if (fertig < n && !weiter()) break;
    }
    EBENEN_AUSLESEN(A);
    B = A;
    welt = A;
    return fertig;
}

} // namespace treiber

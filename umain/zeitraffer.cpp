/*
 * Computes a frame of many generations on private copies of the window's world and, where it is an
 * Mt19937Quelle, of its random source. beginnen records what the frame starts from, folgt compares
 * that record with the window before each slice, and rechnen runs slices until the frame is
 * complete. uebergeben then writes the advanced source back to the window.
 */
#include "umain/zeitraffer.h"

#include "dezezorizari/generation.h"
#include "umain/tempo.h"

using namespace dezezorizari;

void Zeitraffer::beginnen(std::uint32_t jeBild) {
    offen_ = true;
    jeBild_ = jeBild;
    generation_ = f_.generation;
    halt_ = f_.halt;
    parameter_ = f_.parameter;
    anfang_ = A;
    welt_ = A;
    bestaende_.clear();
    if (const auto* mt = dynamic_cast<const Mt19937Quelle*>(f_.zufall.get())) {
        quelleAnfang_ = *mt;
        quelle_ = *mt;
    } else {
        quelleAnfang_.reset();
        quelle_.reset();
    }
}

bool Zeitraffer::folgt(std::uint32_t jeBild) const {
    if (jeBild != jeBild_ || f_.generation != generation_ || !(f_.halt == halt_) ||
        f_.parameter != parameter_ || !(A == anfang_))
        return false;
    const auto* mt = dynamic_cast<const Mt19937Quelle*>(f_.zufall.get());
    return quelleAnfang_ && mt != nullptr && *mt == *quelleAnfang_;
}

bool Zeitraffer::rechnen(std::uint32_t jeBild) {
    // A change in the window, the pace or the stop condition restarts the frame from scratch and
    // drops the generations already counted.
    if (!offen_ || !folgt(jeBild)) beginnen(jeBild);
    using Uhr = std::chrono::steady_clock;
    const Uhr::time_point ende = Uhr::now() + budget;
    // Another source than the standard one cannot be copied: the frame draws
    // from it and must complete in this slice.
    const bool ganz = !quelle_ && jeBild != Tempo::SO_VIELE_WIE_PASSEN;
    Zufallsquelle* q = f_.zufall.get();
    if (quelle_) q = &*quelle_;
    EBENEN_BETRETEN(welt_);
    bool fertig = false;
    do {
        EBENEN_GENERATION(*q, parameter_);
        bestaende_.push_back(EBENEN_GEZAEHLT());
        // The stop condition is tested at the absolute generation. For example, a frame starting
        // at generation 100 checks its third counted generation as 103.
        fertig = bestaende_.size() == jeBild ||
                 halt_.gilt(generation_ + bestaende_.size(), KULTUREN_IM(bestaende_.back()));
    } while (!fertig && (ganz || Uhr::now() < ende));
    EBENEN_AUSLESEN(welt_);
    return fertig || jeBild == Tempo::SO_VIELE_WIE_PASSEN;
}

void Zeitraffer::uebergeben() {
    if (quelle_) static_cast<Mt19937Quelle&>(*f_.zufall) = *quelle_;
    offen_ = false;
}

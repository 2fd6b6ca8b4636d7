/*
 * Keeps the process-wide interruption flag and the first signal that set it, and draws a progress
 * line on a stream. The handler only touches atomics. abbruchStatus maps the kept signal to an
 * exit status, and abbruchVergessen clears both. Fortschritt counts generations and finished runs,
 * tells an optional callback of every change, and redraws one carriage-return line once `ab` has
 * passed.
 */
#include "ensemble/lauf.h"

#include <cmath>
#include <csignal>
#include <string>

#include "aufruf/status.h"

namespace sim {

std::atomic<bool> abbrechen{false};

namespace {

std::atomic<int> abbruchSignal{0};

extern "C" void unterbrechen(int signal) {
    int keines = 0;
    // Only the first signal is kept, because the exchange succeeds only while the value is 0. A
    // SIGTERM after SIGINT still leaves SIGINT for the exit status.
    abbruchSignal.compare_exchange_strong(keines, signal);
    abbrechen.store(true);
}

std::string dauer(double sekunden) {
    // Rounds to whole seconds: 3725.4 s gives 1:02:05, and 125 s gives 2:05.
    const auto s = static_cast<unsigned long long>(std::llround(sekunden));
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", s / 60, s % 60);
    return text;
}

} // namespace

void signaleAbfangen() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, unterbrechen);
}

int abbruchStatus() {
    switch (abbruchSignal.load()) {
    case SIGHUP:
        return aufruf::AUFGELEGT;
    case SIGTERM:
        return aufruf::BEENDET;
    default:
        return aufruf::ABGEBROCHEN;
    }
}

void abbruchVergessen() {
    abbruchSignal.store(0);
    abbrechen.store(false);
}

Fortschritt::Fortschritt(std::FILE* ziel, bool an, std::uint64_t laeufe, std::uint64_t generationen,
                         std::chrono::milliseconds ab, Uhr uhr)
    : ziel_(ziel), an_(an), laeufe_(laeufe), jeLauf_(generationen), ab_(ab), uhr_(std::move(uhr)),
      beginn_(uhr_()), zuletzt_(beginn_) {}

Fortschritt::~Fortschritt() {
    // Ends the carriage-return line, so later output starts on a line of its own.
    if (gezeigt_) std::fputc('\n', ziel_);
}

void Fortschritt::generationen(std::uint64_t dazu) {
    fertigeGenerationen_ += dazu;
    zeigen();
}

void Fortschritt::laufFertig() {
    ++fertigeLaeufe_;
    zeigen();
}

void Fortschritt::zeigen() {
    if (meldung_) meldung_(fertigeLaeufe_, fertigeGenerationen_);
    if (!an_) return;
    const auto jetzt = uhr_();
    // Nothing shows before `ab` has passed since construction. After that, redraws wait a quarter
    // of `ab`: with ab 2000 ms, at most one line every 500 ms.
    if (jetzt - beginn_ < ab_ || (gezeigt_ && jetzt - zuletzt_ < ab_ / 4)) return;
    zuletzt_ = jetzt;
    const double sekunden = std::chrono::duration<double>(jetzt - beginn_).count();
    const double alle = static_cast<double>(laeufe_) * static_cast<double>(jeLauf_);
    const double fertig = static_cast<double>(fertigeGenerationen_);
    const double tempo = sekunden > 0 ? fertig / sekunden : 0;
    // The time left is the generations still to go over the pace so far; it is "?" before any
    // generation is done.
    const std::string rest = tempo > 0 ? dauer((alle - fertig) / tempo) : "?";
    if (laeufe_ == 1)
        std::fprintf(ziel_, "\rgeneration %llu of %llu (%.0f%%), %.0f generations/s, %s left ",
                     static_cast<unsigned long long>(fertigeGenerationen_),
                     static_cast<unsigned long long>(jeLauf_),
                     alle > 0 ? 100.0 * fertig / alle : 100.0, tempo, rest.c_str());
    else
        std::fprintf(ziel_, "\r%llu of %llu runs done, %.0f generations/s, %s left ",
                     static_cast<unsigned long long>(fertigeLaeufe_),
                     static_cast<unsigned long long>(laeufe_), tempo, rest.c_str());
    gezeigt_ = true;
}

} // namespace sim

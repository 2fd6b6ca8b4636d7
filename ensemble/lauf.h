// Interrupting the runs, and the progress shown on a terminal while runs go
// on; a run itself goes through the driver (treiber.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace sim {

// Set from a signal handler: runs stop after the generation under way and
// leave no output behind.
extern std::atomic<bool> abbrechen;

// Catches SIGINT, SIGTERM and SIGHUP: each sets `abbrechen`, and the first
// is kept for the exit status.
void signaleAbfangen();
// The exit status of an interruption: 128 + the signal that came, ABGEBROCHEN
// when none did (a test sets `abbrechen` itself).
int abbruchStatus();
// Forgets an interruption, for tests that run the runner again.
void abbruchVergessen();

// Progress on standard error: of one run, the generation; of several, the
// runs done; and the pace and the time left. It appears only for runs that
// take longer than `ab`, and then at most four times a second.
class Fortschritt {
public:
    using Uhr = std::function<std::chrono::steady_clock::time_point()>;
    // `uhr` tells the time; tests set it.
    Fortschritt(std::FILE* ziel, bool an, std::uint64_t laeufe, std::uint64_t generationen,
                std::chrono::milliseconds ab, Uhr uhr = std::chrono::steady_clock::now);
    ~Fortschritt();
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    void generationen(std::uint64_t dazu);
    void laufFertig();
    // Told the runs and the generations done at every change, on the thread
    // that reports them, whether the line is shown or not: for a front end
    // that shows the progress in a way of its own.
    using Meldung = std::function<void(std::uint64_t laeufe, std::uint64_t generationen)>;
    void melden(Meldung an) { meldung_ = std::move(an); }

private:
    void zeigen();

    std::FILE* ziel_;
    bool an_;
    std::uint64_t laeufe_, jeLauf_;
    std::uint64_t fertigeLaeufe_ = 0, fertigeGenerationen_ = 0;
    std::chrono::milliseconds ab_;
    Uhr uhr_;
    bool gezeigt_ = false;
    std::chrono::steady_clock::time_point beginn_, zuletzt_;
    Meldung meldung_;
};

} // namespace sim

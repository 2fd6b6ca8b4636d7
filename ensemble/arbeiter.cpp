/*
 * Shares an ensemble's runs among forked worker processes, one pipe each, and gathers what they
 * send. Worker j runs j, j + jobs, ... and writes through a Leitung, which frames each piece as a
 * Kopf followed by its bytes. The runner polls the pipes, and auslesen moves whole messages from a
 * worker's buffer to the Sammler and Fortschritt. A worker is read only while its current run is
 * near the Sammler's next, so one far ahead blocks on its full pipe. When interrupted or when a
 * worker fails, stoppen kills them all and still takes in what the pipes hold.
 */
#include "ensemble/arbeiter.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace sim {

namespace {

// A worker's messages: a header, then `laenge` bytes. Both ends are the
// same program on the same machine, so the header goes as it is in memory.
enum Art : std::uint64_t { ZEILEN = 1, GENERATIONEN = 2, ENDE = 3 };
// laenge is the body's size in bytes, and lauf names the run; a progress message carries 0 there.
struct Kopf {
    std::uint64_t art, lauf, laenge;
};
// A header announcing a longer body counts as nonsense at once, before the buffer grows to wait
// for it.
constexpr std::uint64_t LAENGSTE = std::uint64_t{1} << 26;

class Leitung final : public Bote {
public:
    explicit Leitung(int fd) : fd_(fd) {}
    void zeilen(std::uint64_t lauf, std::string_view text) override {
        senden(ZEILEN, lauf, {text});
    }
    void generationen(std::uint64_t dazu) override { senden(GENERATIONEN, 0, {roh(dazu)}); }
    // The body is the row's length as 8 raw bytes, then the row, then the course's bytes, which
    // are absent without a Spur. For a row "abc" and no Spur the body is 11 bytes, and its first 8
    // hold 3.
    void ende(std::uint64_t lauf, std::string_view bilanzZeile, const Spur* spur) override {
        const std::uint64_t laenge = bilanzZeile.size();
        const std::string werte = spur != nullptr ? spur->alsBytes() : std::string();
        senden(ENDE, lauf, {roh(laenge), bilanzZeile, werte});
    }

private:
    static std::string_view roh(const std::uint64_t& zahl) {
        return {reinterpret_cast<const char*>(&zahl), sizeof zahl};
    }
    // The header carries the total length of all the parts, so the reader needs no separators
    // between them.
    void senden(Art art, std::uint64_t lauf, std::initializer_list<std::string_view> teile) {
        Kopf kopf{art, lauf, 0};
        for (const std::string_view t : teile) kopf.laenge += t.size();
        schreiben(std::string_view(reinterpret_cast<const char*>(&kopf), sizeof kopf));
        for (const std::string_view t : teile) schreiben(t);
    }
    // write may take only part of the bytes, so the loop writes the rest and retries a call broken
    // by a signal.
    void schreiben(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(1); // the parent has gone
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    int fd_;
};

struct Arbeiter {
    pid_t pid = -1;
    int fd = -1;
    std::uint64_t lauf = 0; // the run it is on: the earliest of its runs not ended
    // Bytes read but not yet part of a whole message.
    std::string puffer;
};

// Ends every worker still running and waits for it.
void beenden(std::vector<Arbeiter>& arbeiter) {
    // Every worker is killed before any is waited for, so no wait stands behind a worker still
    // running.
    for (Arbeiter& a : arbeiter) {
        if (a.pid > 0) ::kill(a.pid, SIGKILL);
        if (a.fd >= 0) ::close(a.fd);
        a.fd = -1;
    }
    for (Arbeiter& a : arbeiter) {
        if (a.pid > 0)
            while (::waitpid(a.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        a.pid = -1;
    }
}

// Runs this worker's share of the runs in order. It ends with ABGEBROCHEN when a run reports
// interruption and FEHLSCHLAG when anything throws.
[[noreturn]] void arbeiten(const Arbeit& arbeit, unsigned nummer, int fd) {
    int status = GUT;
    try {
        Leitung leitung(fd);
        for (std::uint64_t lauf = nummer; lauf < arbeit.laeufe; lauf += arbeit.jobs) {
            if (!arbeit.lauf(lauf, leitung)) {
                status = ABGEBROCHEN;
                break;
            }
        }
    } catch (...) {
        status = FEHLSCHLAG;
    }
    // Nothing of the parent's is torn down here: no buffers flushed, no
    // temporary outputs removed.
    ::_exit(status);
}

std::string todesart(int status) {
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "ended before its runs were done";
}

// Takes the complete messages out of a worker's buffer; false when one makes
// no sense.
bool auslesen(Arbeiter& a, const Arbeit& arbeit, Sammler& sammler, Fortschritt& fortschritt,
              const Einteilung* einteilung) {
    std::size_t lesestelle = 0;
    // A message whose bytes have not all arrived ends the loop and stays in the buffer for the
    // next read.
    while (a.puffer.size() - lesestelle >= sizeof(Kopf)) {
        Kopf kopf{};
        std::memcpy(&kopf, a.puffer.data() + lesestelle, sizeof kopf);
        if (kopf.laenge > LAENGSTE) return false;
        if (a.puffer.size() - lesestelle - sizeof kopf < kopf.laenge) break;
        const std::string_view inhalt(a.puffer.data() + lesestelle + sizeof kopf,
                                      static_cast<std::size_t>(kopf.laenge));
        lesestelle += sizeof kopf + inhalt.size();
        // Lines and ends must be for the run the worker is on, since a worker does its runs one
        // after another.
        if (kopf.art == GENERATIONEN && inhalt.size() == sizeof(std::uint64_t)) {
            std::uint64_t dazu = 0;
            std::memcpy(&dazu, inhalt.data(), sizeof dazu);
            fortschritt.generationen(dazu);
        } else if (kopf.art == ZEILEN && kopf.lauf == a.lauf) {
            sammler.zeilen(a.lauf, inhalt);
        } else if (kopf.art == ENDE && kopf.lauf == a.lauf && inhalt.size() >= 8) {
            std::uint64_t laenge = 0;
            std::memcpy(&laenge, inhalt.data(), sizeof laenge);
            if (laenge > inhalt.size() - 8) return false;
            const std::string_view werte = inhalt.substr(8 + laenge);
            std::optional<Spur> spur;
            // With a chart the course must parse into a Spur of that Einteilung; without one, no
            // course bytes may come.
            if (einteilung != nullptr) {
                if (!Spur::ausBytes(werte, spur.emplace(*einteilung))) return false;
            } else if (!werte.empty()) {
                return false;
            }
            sammler.ende(a.lauf, inhalt.substr(8, laenge), spur ? &*spur : nullptr);
            fortschritt.laufFertig();
            // Worker 1 of 4 goes 1, 5, 9, ...
            a.lauf += arbeit.jobs;
        } else {
            return false;
        }
    }
    a.puffer.erase(0, lesestelle);
    return true;
}

// Stops every worker still running and takes in what their pipes still
// hold, so that the runs that ended before they were stopped are not lost.
void stoppen(std::vector<Arbeiter>& arbeiter, const Arbeit& arbeit, Sammler& sammler,
             Fortschritt& fortschritt, const Einteilung* einteilung) {
    for (Arbeiter& a : arbeiter)
        if (a.pid > 0) ::kill(a.pid, SIGKILL);
    for (Arbeiter& a : arbeiter) {
        if (a.pid > 0)
            while (::waitpid(a.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        a.pid = -1;
    }
    // The pipes are drained only once every worker is dead and waited for. No write end is then
    // open, so each read returns 0 once its pipe is empty instead of blocking.
    char block[1 << 16];
    for (Arbeiter& a : arbeiter) {
        if (a.fd < 0) continue;
        for (bool weiter = true; weiter;) {
            const ssize_t n = ::read(a.fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) a.puffer.append(block, static_cast<std::size_t>(n));
            // A message cut off by the kill stays in the buffer, unread.
            weiter = n > 0 && auslesen(a, arbeit, sammler, fortschritt, einteilung);
        }
        ::close(a.fd);
        a.fd = -1;
    }
}

} // namespace

std::optional<Fehler> arbeiterLaufen(const Arbeit& arbeit, Sammler& sammler,
                                     Fortschritt& fortschritt, const Einteilung* einteilung) {
    std::vector<Arbeiter> arbeiter(arbeit.jobs);
#ifdef __linux__
    const pid_t eltern = ::getpid();
#endif
    for (unsigned j = 0; j < arbeit.jobs; ++j) {
        int enden[2];
        if (::pipe(enden) != 0) {
            Fehler fehler{FEHLSCHLAG,
                          std::string("cannot start a worker: ") + std::strerror(errno)};
            beenden(arbeiter);
            return fehler;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(enden[0]);
            // Closing the earlier workers' read ends leaves each read end with the runner alone,
            // so writes to a pipe whose runner is gone do not block.
            for (unsigned i = 0; i < j; ++i) ::close(arbeiter[i].fd);
#ifdef __linux__
            // A worker must not outlive a runner that was killed outright.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the runner died before prctl took effect, no signal will come, and the parent is
            // already another process.
            if (::getppid() != eltern) ::_exit(1);
#endif
            arbeiten(arbeit, j, enden[1]);
        }
        ::close(enden[1]);
        if (pid < 0) {
            ::close(enden[0]);
            Fehler fehler{FEHLSCHLAG,
                          std::string("cannot start a worker: ") + std::strerror(errno)};
            beenden(arbeiter);
            return fehler;
        }
        arbeiter[j].pid = pid;
        arbeiter[j].fd = enden[0];
        arbeiter[j].lauf = j;
    }

    // A worker may run ahead of the earliest unfinished run by this many
    // runs; beyond that its pipe fills and it waits, so what is held back
    // stays small.
    const std::uint64_t vorsprung = 2 * std::uint64_t{arbeit.jobs};
    std::vector<pollfd> warten;
    std::vector<Arbeiter*> zu;
    char block[1 << 16];
    for (;;) {
        if (arbeit.abbrechen->load()) {
            stoppen(arbeiter, arbeit, sammler, fortschritt, einteilung);
            return Fehler{ABGEBROCHEN, {}};
        }
        warten.clear();
        zu.clear();
        for (Arbeiter& a : arbeiter) {
            // With 4 jobs vorsprung is 8: at naechster() 10, a worker on run 18 is not read until
            // naechster() reaches 11. Once no pipe is open the set is empty and the loop ends.
            if (a.fd < 0 || a.lauf >= sammler.naechster() + vorsprung) continue;
            warten.push_back({a.fd, POLLIN, 0});
            zu.push_back(&a);
        }
        if (warten.empty()) break;
        // The 200 ms timeout brings the abort flag back to be checked even while no worker writes.
        if (::poll(warten.data(), warten.size(), 200) < 0) {
            if (errno == EINTR) continue;
            Fehler fehler{FEHLSCHLAG,
                          std::string("cannot hear from the workers: ") + std::strerror(errno)};
            beenden(arbeiter);
            return fehler;
        }
        for (std::size_t i = 0; i < warten.size(); ++i) {
            if (warten[i].revents == 0) continue;
            Arbeiter& a = *zu[i];
            const ssize_t n = ::read(a.fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                a.puffer.append(block, static_cast<std::size_t>(n));
                if (auslesen(a, arbeit, sammler, fortschritt, einteilung)) continue;
            }
            // The pipe closed: the worker has ended, well or not.
            ::close(a.fd);
            a.fd = -1;
            int status = 0;
            while (::waitpid(a.pid, &status, 0) < 0 && errno == EINTR) {
            }
            a.pid = -1;
            // A worker ended well only at the pipe's end, with status 0, all its runs handed on
            // and no cut-off message left.
            const bool gut = n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                             a.lauf >= arbeit.laeufe && a.puffer.empty();
            if (gut) continue;
            stoppen(arbeiter, arbeit, sammler, fortschritt, einteilung);
            if (arbeit.abbrechen->load() ||
                (WIFEXITED(status) && WEXITSTATUS(status) == ABGEBROCHEN))
                return Fehler{ABGEBROCHEN, {}};
            // After its runs a.lauf is past the end, so the run named is clamped to the last one.
            // With 10 runs and 4 jobs, worker 2 ends at 10 and run 9 is named.
            const std::uint64_t lauf = std::min(a.lauf, arbeit.laeufe - 1);
            return Fehler{
                FEHLSCHLAG,
                "the run with seed " + std::to_string(arbeit.saat(lauf)) + " failed: its worker " +
                    (n == 0 ? todesart(status) : std::string("sent what makes no sense"))};
        }
    }
    return std::nullopt;
}

} // namespace sim

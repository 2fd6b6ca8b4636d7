// How a program of ours ends and how one of its steps fails, the same for
// the window and the runner: the exit statuses, and the error a step returns,
// the one way across both programs. An action returns std::optional<Fehler>,
// a step that makes something std::variant<T, Fehler>.
#pragma once

#include <csignal>
#include <string>

namespace aufruf {

inline constexpr int GUT = 0;        // every output written
inline constexpr int FEHLSCHLAG = 1; // an output not written, a worker failed, seeds missing
inline constexpr int FALSCH = 2;     // a bad argument or bad input
// Interrupted: 128 + the signal, as schedulers and shells read it.
inline constexpr int NACH_SIGNAL = 128;
inline constexpr int ABGEBROCHEN = NACH_SIGNAL + SIGINT; // 130: Ctrl-C
// The other signals a runner is stopped with.
inline constexpr int AUFGELEGT = NACH_SIGNAL + SIGHUP; // 129: the session closed
inline constexpr int BEENDET = NACH_SIGNAL + SIGTERM; // 143: a scheduler's time limit or preemption

struct Fehler {
    int status;       // the exit status it calls for
    std::string text; // what went wrong and where; empty for ABGEBROCHEN
};

} // namespace aufruf

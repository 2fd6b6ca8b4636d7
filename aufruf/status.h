// How a program of ours ends and how one of its steps fails, the same for
// the window and the runner: the exit statuses, and the error a step returns,
// the one way across both programs. An action returns std::optional<Fehler>,
// a step that makes something std::variant<T, Fehler>.
#pragma once

#include <string>

namespace aufruf {

inline constexpr int GUT = 0;           // every output written
inline constexpr int FEHLSCHLAG = 1;    // an output not written, a worker failed, seeds missing
inline constexpr int FALSCH = 2;        // a bad argument or bad input
inline constexpr int ABGEBROCHEN = 130; // interrupted (128 + SIGINT)
// Interrupted by the other signals a runner is stopped with: 128 + the
// signal, as schedulers and shells read it.
inline constexpr int AUFGELEGT = 129; // 128 + SIGHUP: the session closed
inline constexpr int BEENDET = 143;   // 128 + SIGTERM: a scheduler's time limit or preemption

struct Fehler {
    int status;       // the exit status it calls for
    std::string text; // what went wrong and where; empty for ABGEBROCHEN
};

} // namespace aufruf

// The runner's exit statuses, in one place for all of it: the process, its
// workers and every step that can fail; and how a step fails, the one way
// across the runner: an action returns std::optional<Fehler>, a step that
// makes something std::variant<T, Fehler>.
#pragma once

#include <string>

namespace sim {

inline constexpr int GUT = 0;           // every output written
inline constexpr int FEHLSCHLAG = 1;    // an output not written, a worker failed, seeds missing
inline constexpr int FALSCH = 2;        // a bad argument or bad input
inline constexpr int ABGEBROCHEN = 130; // interrupted (128 + SIGINT)

struct Fehler {
    int status;       // the exit status it calls for
    std::string text; // what went wrong and where; empty for ABGEBROCHEN
};

} // namespace sim

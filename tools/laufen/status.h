// The runner's exit statuses, in one place for all of it: the process, its
// workers and every step that can fail.
#pragma once

namespace sim {

inline constexpr int GUT = 0;           // every output written
inline constexpr int FEHLSCHLAG = 1;    // an output not written, a worker failed, seeds missing
inline constexpr int FALSCH = 2;        // a bad argument or bad input
inline constexpr int ABGEBROCHEN = 130; // interrupted (128 + SIGINT)

} // namespace sim

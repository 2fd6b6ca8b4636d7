// The window's pace at start, which the runner's animation keeps as its
// frames' delay: a generation every 40 ms, 25 a second.
#pragma once

namespace farben {

inline constexpr int TAKT_MS = 40;

} // namespace farben

// World files made up for a test: rows of cells as text, a world with a
// few cells set, and the files a test writes and reads.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "dateien/weltdatei.h"
#include "dezezorizari/dezezorizari.h"

namespace weltdateien {

// The world in `text`, or in the file at `pfad`; nothing where it holds none.
inline std::optional<dezezorizari::RAUM> gelesen(std::string_view text,
                                                 const std::string& name = "test") {
    const auto g = weltdatei::lesen(text, name);
    if (const auto* inhalt = std::get_if<weltdatei::Inhalt>(&g)) return inhalt->welt;
    return std::nullopt;
}
inline std::optional<dezezorizari::RAUM> geladen(const std::string& pfad) {
    const auto g = weltdatei::laden(pfad);
    if (const auto* inhalt = std::get_if<weltdatei::Inhalt>(&g)) return inhalt->welt;
    return std::nullopt;
}
inline std::string lies(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void schreibe(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string reihe(const std::string& zelle = "0:0:0:0:0", int zellen = 80) {
    std::string r;
    for (int i = 0; i < zellen; ++i) r += (i ? " " : "") + zelle;
    return r + "\n";
}
inline std::string welt(int reihen = 24) {
    std::string w;
    for (int i = 0; i < reihen; ++i) w += reihe();
    return w;
}
// The world with one cell of row 3 (line 4 of the file) replaced.
inline std::string mitZelle(const std::string& zelle, int spalte = 7) {
    std::string r;
    for (int i = 1; i <= 80; ++i)
        r += (i > 1 ? " " : "") + (i == spalte ? zelle : std::string("0:0:0:0:0"));
    return "# comment\n" + reihe() + reihe() + r + "\n" + welt(21);
}

// A world file with the given cells at [x, y] and every other cell empty.
inline std::string mitZellen(const std::vector<std::tuple<int, int, std::string>>& zellen) {
    std::string w;
    for (int y = 1; y <= dezezorizari::ZEILEN; ++y) {
        for (int x = 1; x <= dezezorizari::SPALTEN; ++x) {
            std::string zelle = "0:0:0:0:0";
            for (const auto& [zx, zy, text] : zellen)
                if (zx == x && zy == y) zelle = text;
            w += (x > 1 ? " " : "") + zelle;
        }
        w += "\n";
    }
    return w;
}

} // namespace weltdateien

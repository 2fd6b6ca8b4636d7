// The runner's test fixture: a scratch directory, and the runner run in
// this process with its standard streams captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "diagramm.h"
#include "simulation.h"

namespace simtest {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR, NUL and non-UTF-8 bytes come back unchanged; a file
// that cannot be opened yields an empty string.
inline std::string lies(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream replaces any existing file and is flushed and closed at the end of this
// statement, so the bytes are on disk before the next line runs.
inline void schreibe(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Splits at '\n' only: a final line end adds no empty last line, and a '\r' stays at the end of
// its line.
inline std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) z.push_back(l);
    return z;
}

// A scratch directory, and the runner with its standard streams captured.
class Lauf : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel test processes and the tests of one
        // binary out of each other's directories; a leftover from an earlier run is removed before
        // the directory is created.
        ordner = fs::temp_directory_path() /
                 ("sim_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(ordner);
        fs::create_directories(ordner);
        // Some tests set sim::abbrechen, and it outlives them, so every test starts with it
        // cleared.
        sim::abbrechen = false;
    }
    void TearDown() override { fs::remove_all(ordner); }

    int starte(const std::vector<std::string>& args) {
        // Both streams go to fresh temporary files that the einlesen step below reads and closes,
        // so ausgabe and meldung hold only this call's output.
        std::FILE* aus = std::tmpfile();
        std::FILE* fehler = std::tmpfile();
        sim::Umgebung u{aus,
                        fehler,
                        false,
                        diagrammZeichnen,
                        std::chrono::milliseconds(1000),
                        scharDiagrammZeichnen};
        const int status = sim::laufen(args, u);
        const auto einlesen = [](std::FILE* f) {
            std::string text;
            // The runner leaves each file positioned at its end, so reading starts from a rewind.
            std::rewind(f);
            for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
            std::fclose(f);
            return text;
        };
        ausgabe = einlesen(aus);
        meldung = einlesen(fehler);
        return status;
    }
    std::string pfad(const char* name) const { return (ordner / name).string(); }
    // The files in the scratch directory, temporary ones included.
    std::vector<std::string> dateien() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(ordner))
            n.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, and sorting lets tests compare against a
        // literal list.
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path ordner;
    std::string ausgabe, meldung;
};

} // namespace simtest

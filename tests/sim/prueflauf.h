// The runner's test fixture: a scratch directory, and the runner run in
// this process with its standard streams captured; and the summary row
// worked out anew from a run's counts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bilder/diagramm.h"
#include "dezezorizari/dezezorizari.h"
#include "ensemble/lauf.h"
#include "sim/simulation.h"
#include "tests/gemeinsam/weltdateien.h"

namespace simtest {

using namespace sim;
using namespace weltdateien;

namespace fs = std::filesystem;

inline std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) z.push_back(l);
    return z;
}

inline const char* const BILANZ_KOPF =
    "seed,generations,alive,cultures_alive,extinct_1,extinct_2,extinct_3,extinct_4,"
    "extinct_5,extinct_6,extinct_7,extinct_8,extinct_9,single_culture,"
    "single_culture_generation,empty_generation\n";

// The summary row of a run, recomputed from its counts of every generation.
inline std::string bilanzAus(const std::string& saat, const std::string& statistik) {
    std::istringstream zaehlung(statistik);
    std::string zeile;
    std::getline(zaehlung, zeile); // the header
    long ausgestorben[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    long allein = -1, alleinSeit = -1, leerSeit = -1, lebende = 0, kulturen = 0, g = -1;
    while (std::getline(zaehlung, zeile)) {
        std::vector<long> f;
        std::istringstream felder(zeile);
        for (std::string wert; std::getline(felder, wert, ',');) f.push_back(std::stol(wert));
        EXPECT_EQ(f.size(), 15u);
        if (f.size() != 15u) return {};
        g = f[0];
        lebende = kulturen = 0;
        long eine = 0;
        for (int k = 1; k <= 9; ++k) {
            const long n = f[5 + static_cast<std::size_t>(k)];
            lebende += n;
            if (n > 0) ++kulturen, eine = k;
            if (n == 0 && ausgestorben[k] < 0) ausgestorben[k] = g;
        }
        if (kulturen == 1 && alleinSeit < 0) alleinSeit = g, allein = eine;
        if (lebende == 0 && leerSeit < 0) leerSeit = g;
    }
    const auto feld = [](long w) {
        std::string t(1, ',');
        if (w >= 0) t += std::to_string(w);
        return t;
    };
    std::string erwartet = saat + feld(g) + feld(lebende) + feld(kulturen);
    for (int k = 1; k <= 9; ++k) erwartet += feld(ausgestorben[k]);
    return erwartet + feld(allein) + feld(alleinSeit) + feld(leerSeit) + "\n";
}

// A scratch directory, and the runner with its standard streams captured.
class Lauf : public ::testing::Test {
protected:
    void SetUp() override {
        ordner = fs::temp_directory_path() /
                 ("sim_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(ordner);
        fs::create_directories(ordner);
        sim::abbruchVergessen(); // and the signal that came
    }
    void TearDown() override { fs::remove_all(ordner); }

    int starte(const std::vector<std::string>& args) {
        std::FILE* aus = std::tmpfile();
        std::FILE* fehler = std::tmpfile();
        sim::Umgebung u{aus,
                        fehler,
                        false,
                        diagrammZeichnen,
                        std::chrono::milliseconds(1000),
                        scharDiagrammZeichnen,
                        vorLauf,
                        sweepDiagrammZeichnen};
        const int status = sim::laufen(args, u);
        const auto einlesen = [](std::FILE* f) {
            std::string text;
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
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path ordner;
    std::string ausgabe, meldung;
    // Called before each run of an ensemble: tests interrupt or fail it there.
    std::function<void(std::uint64_t lauf)> vorLauf;
};

} // namespace simtest

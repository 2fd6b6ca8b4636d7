// What a generation holds, counted: the stages and sexes, and the living
// individuals of each culture. Also the course of the cultures over a run,
// kept in at most a fixed number of points whatever the run's length.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "bestand.h"
#include "dezezorizari.h"

namespace sim {

// The little that a summary, a stop condition and an ensemble's chart ask of
// a generation: how many individuals live, and of which cultures.
struct Lage {
    std::uint32_t lebende = 0;
    std::uint16_t kulturen = 0; // bit k: culture k has an individual

    unsigned anzahlKulturen() const { return static_cast<unsigned>(std::popcount(kulturen)); }
};

// Which cultures live, followed along the generations of one run. A culture
// that has died never comes back (a newborn takes its father's culture), so
// only the cultures alive the generation before are looked for, each first
// where it was last found: a generation costs a few cells a culture, and a
// whole pass only for a culture that has just died.
class Kulturfolge {
public:
    // The cultures of `welt`, as its census gives them, where `welt` follows
    // the world given before by the rules (or is the first).
    std::uint16_t naechste(const dezezorizari::RAUM& welt);

private:
    std::uint16_t lebend_ = 0x3FE;  // cultures 1 to 9 may live
    std::array<int, 10> zuletzt_{}; // the cell, in storage order, where each was last found
};

struct Zaehlung {
    std::uint32_t leer = 0, jungWeiblich = 0, jungMaennlich = 0, erwachsenWeiblich = 0,
                  erwachsenMaennlich = 0;
    std::array<std::uint32_t, 10> kultur{}; // living individuals; slot 0 unused

    static Zaehlung aus(const dezezorizari::BESTAND& bestand);
    static Zaehlung von(const dezezorizari::RAUM& welt) { return aus(dezezorizari::ZAEHLEN(welt)); }
    std::uint32_t lebende() const; // individuals of all cultures
    Lage lage() const;
    static const char* csvKopf();
    // Appends "generation,..." and a line end.
    void csvZeile(std::uint64_t generation, std::string& ziel) const;
};

// Generations 0..letzte spread evenly over at most `punkte` points.
class Einteilung {
public:
    Einteilung(std::uint64_t letzte, std::size_t punkte);
    std::size_t anzahl() const { return anzahl_; }
    std::uint64_t letzte() const { return letzte_; }
    std::size_t punkt(std::uint64_t generation) const;
    // The mean generation of a point.
    double mitte(std::size_t punkt) const;

private:
    std::uint64_t erste(std::size_t punkt) const;
    std::uint64_t letzte_;
    std::size_t anzahl_;
};

class Verlauf {
public:
    // A run of generations 0..letzte, averaged into at most `punkte` points.
    Verlauf(std::uint64_t letzte, std::size_t punkte);
    // A run that may end before `letzte`: its points span the generations it
    // reached, each point twice as many generations whenever they run out.
    static Verlauf offen(std::size_t punkte);
    void hinzu(std::uint64_t generation, const Zaehlung& z);

    struct Punkt {
        double generation;               // mean generation of the point
        std::array<double, 10> kultur{}; // mean count of each culture
    };
    std::vector<Punkt> punkte() const;
    // The last generation of the chart's axis.
    std::uint64_t letzte() const { return offen_ ? erreicht_ : einteilung_.letzte(); }

private:
    struct Summe {
        double generationen = 0;
        std::array<double, 10> kultur{};
        std::uint64_t zaehler = 0;
    };
    Einteilung einteilung_;
    std::vector<Summe> summen_;
    bool offen_ = false;
    std::uint64_t breite_ = 1, erreicht_ = 0; // generations a point, in the open form
};

// What a whole run came to, one CSV row: the survivors at the end, when each
// culture died out, when one culture was left alone, when the world emptied.
// Fed the counts of every generation in order from generation 0.
class Bilanz {
public:
    // Which cultures live at each generation, in order from 0.
    void hinzu(std::uint64_t generation, std::uint16_t kulturen);
    // The individuals alive at the last generation.
    void amEnde(std::uint32_t lebende) { lebende_ = lebende; }
    static const char* csvKopf();
    // Appends "seed,..." and a line end.
    void csvZeile(std::uint64_t saat, std::string& ziel) const;

private:
    std::uint64_t generationen_ = 0;
    std::uint32_t lebende_ = 0, kulturen_ = 0;
    std::array<std::int64_t, 10> ausgestorben_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int64_t alleinKultur_ = -1, alleinSeit_ = -1, leerSeit_ = -1;
};

} // namespace sim

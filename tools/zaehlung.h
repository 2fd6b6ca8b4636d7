// What a generation holds, counted: the stages and sexes, and the living
// individuals of each culture. Also the course of the cultures over a run,
// kept in at most a fixed number of points whatever the run's length.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dezezorizari.h"

struct Zaehlung {
    std::uint32_t leer = 0, jungWeiblich = 0, jungMaennlich = 0, erwachsenWeiblich = 0,
                  erwachsenMaennlich = 0;
    std::array<std::uint32_t, 10> kultur{}; // living individuals; slot 0 unused

    static Zaehlung von(const dezezorizari::RAUM& welt);
    std::uint32_t lebende() const;         // individuals of all cultures
    std::uint32_t lebendeKulturen() const; // cultures with an individual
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
    void hinzu(std::uint64_t generation, const Zaehlung& z);

    struct Punkt {
        double generation;               // mean generation of the point
        std::array<double, 10> kultur{}; // mean count of each culture
    };
    std::vector<Punkt> punkte() const;
    std::uint64_t letzte() const { return einteilung_.letzte(); }

private:
    Einteilung einteilung_;
    std::vector<double> generationen_;
    std::vector<std::array<double, 10>> summen_;
    std::vector<std::uint64_t> zaehler_;
};

// What a whole run came to, one CSV row: the survivors at the end, when each
// culture died out, when one culture was left alone, when the world emptied.
// Fed the counts of every generation in order from generation 0.
class Bilanz {
public:
    void hinzu(std::uint64_t generation, const Zaehlung& z);
    static const char* csvKopf();
    // Appends "seed,..." and a line end.
    void csvZeile(std::uint64_t saat, std::string& ziel) const;

private:
    std::uint64_t generationen_ = 0;
    std::uint32_t lebende_ = 0, kulturen_ = 0;
    std::array<std::int64_t, 10> ausgestorben_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int64_t alleinKultur_ = -1, alleinSeit_ = -1, leerSeit_ = -1;
};

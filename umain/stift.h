// The pen on Ctrl+D and in both grids' menu, off at start: with it on, a
// stroke over either grid puts its choice on every cell it passes, on both
// grids at once. A stroke is one step to undo.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "dezezorizari/dezezorizari.h"

class DrawGrid;
class Geschichte;
class QAction;
class QWidget;

class Stift {
public:
    // What the pen puts on a cell: an empty cell, or a young or adult female
    // or male of a culture and a power, at age 0.
    enum class Art : std::uint8_t { Leer, JungWeiblich, JungMaennlich, AltWeiblich, AltMaennlich };
    struct Wahl {
        Art art = Art::AltMaennlich;
        std::uint8_t kultur = 1, macht = 1; // 1 to 9
        dezezorizari::DAROZA zelle() const;
    };

    // The action on `fenster`'s keys and in the menus of `gitter`, whose
    // strokes it takes; `geaendert` is told after every cell it changes.
    Stift(QWidget& fenster, std::initializer_list<DrawGrid*> gitter, Geschichte& geschichte,
          std::function<void()> geaendert);
    Stift(const Stift&) = delete;
    Stift& operator=(const Stift&) = delete;

    Wahl wahl;
    QAction* actZeichnen = nullptr;
    // Puts the pen's choice on a cell of A, as a stroke over it does.
    void zeichnen(QPoint zelle);
    void strichAbschliessen();

private:
    Geschichte& geschichte_;
    std::function<void()> geaendert_;
};

// The steps back and forward again on Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y, and
// in both grids' menu: each generation, frame of generations, stroke,
// "Zufall" and opened file is one, and so is a change of the rules' values;
// the last SCHRITTE of them kept. A step back restores everything of then:
// the world, the random source's state, the culture texts, the generation,
// the course (where it is an older course than the one before the
// window's, its last counts and a coarser chart) and the rules' values.
#pragma once

#include <QUndoStack>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dateien/weltdatei.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/zufallsquelle.h"
#include "umain/parameterwahl.h"
#include "zaehlen/zaehlung.h"

class Aufzeichnung;
class Mitschrift;
class QAction;
class QWidget;
class Schritt;

class Geschichte {
public:
    static constexpr int SCHRITTE = 1000;

    // What of the window a step keeps and gives back, besides the world A.
    struct Fenster {
        std::uint64_t& generation;
        std::unique_ptr<dezezorizari::Zufallsquelle>& zufall;
        // The seed whose run gives the world, or what the world is instead.
        std::uint64_t& saat;
        std::optional<weltdatei::Herkunft>& herkunft;
        // The culture each monitor cell's text shows, -1 for none.
        std::array<int, dezezorizari::ZELLEN>& kulturText;
        Aufzeichnung& aufzeichnung;
        Regeln& regeln;
        // Writes a monitor cell's text as kulturText says (-1: none).
        std::function<void(int spalte, int zeile, int kultur)> textZeigen;
        // Repaints both grids from A.
        std::function<void()> neuZeichnen;
        // What "Stopp" does, before a step back.
        std::function<void()> anhalten;
    };
    explicit Geschichte(Fenster fenster);
    ~Geschichte();
    Geschichte(const Geschichte&) = delete;
    Geschichte& operator=(const Geschichte&) = delete;

    // The two actions, on `fenster`'s keys and in the grids' menus.
    void aktionenAnlegen(QWidget& fenster, std::initializer_list<QWidget*> gitter);
    QAction* actRueckgaengig = nullptr;
    QAction* actWiederholen = nullptr;

    const QUndoStack& schritte() const { return schritte_; }
    // Whether steps are kept at all; off, the window runs as without undo.
    bool an = true;
    void rueckgaengig();
    void wiederholen();
    // The memory the kept steps hold, their own and on the heap.
    std::size_t bytes() const;

    // What a step changed, for what the course does on the way back.
    // Generation: one or a frame of many; Neu: "Zufall" or an opened file;
    // Regeln: the rules' values changed.
    enum class Art { Generation, Strich, Neu, Regeln };
    // The state before a step, taken where the history can keep it: with the
    // standard source, whose engine can be copied. A stroke under way ends first.
    void anlegen();
    // The step taken; `vorher` is the course it replaced, where it began one.
    void merken(Art art, std::unique_ptr<Mitschrift> vorher = {});
    // Whether a step is under way: a stroke's first change opens one.
    bool offen() const { return offen_ != nullptr; }
    void strichAbschliessen();
    // The states kept are another source's: all of them go.
    void vergessen();

private:
    friend class Schritt;
    void tauschen(Schritt& s);
    void begrenzen(const Schritt& ganz);

    Fenster f_;
    // The counts of the generations of each frame undone, last first, for
    // its redo; kept only while it is undone, and dropped with its step.
    std::unordered_map<const Schritt*, std::vector<sim::Zaehlung>> bilder_;
    QUndoStack schritte_;
    std::unique_ptr<Schritt> offen_; // the step under way: its state before
};

/*
 * Turns strokes over the grids into cell writes on the world A. One checkable action switches the
 * pen on all the grids given; each toggle also ends any stroke that is open. Each cell stroked
 * reaches zeichnen. zeichnen opens a step in Geschichte before the first real change and calls
 * geaendert_ after each change. strokeEnded closes that step.
 */
#include "umain/stift.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

#include "umain/geschichte.h"
#include "widgets/gitter.h"
#include "zaehlen/zaehlung.h"

using namespace dezezorizari;

// The pen's kinds are the fields of the census, in their order.
static_assert(static_cast<std::size_t>(Stift::Art::AltMaennlich) + 1 == sim::STUFENFELDER.size());

// An empty kind gives a default DAROZA. The other kinds take status and sex from the census field
// of the same index, age 0, and the chosen culture and power.
DAROZA Stift::Wahl::zelle() const {
    const sim::Stufenfeld& feld = sim::STUFENFELDER[static_cast<std::size_t>(art)];
    if (feld.status == LEER) return {};
    return {feld.status, 0, feld.geschlecht, kultur, macht};
}

Stift::Stift(QWidget& fenster, std::initializer_list<DrawGrid*> gitter, Geschichte& geschichte,
             std::function<void()> geaendert)
    : geschichte_(geschichte), geaendert_(std::move(geaendert)) {
    actZeichnen = new QAction(QStringLiteral("Zeichnen"), &fenster);
    actZeichnen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_D)});
    fenster.addAction(actZeichnen);
    for (DrawGrid* g : gitter) g->addAction(actZeichnen);
    actZeichnen->setCheckable(true);
    const std::vector<DrawGrid*> alle(gitter);
    QObject::connect(actZeichnen, &QAction::toggled, &fenster, [this, alle](bool an) {
        for (DrawGrid* g : alle) g->setPen(an);
        strichAbschliessen();
    });
    for (DrawGrid* g : gitter) {
        QObject::connect(g, &DrawGrid::cellStroked, &fenster,
                         [this](QPoint zelle) { zeichnen(zelle); });
        QObject::connect(g, &DrawGrid::strokeEnded, &fenster, [this] { strichAbschliessen(); });
    }
}

// Ignores cells outside SPALTEN by ZEILEN, and every cell while XA is null. A is offset by one, so
// grid cell (0,0) is A(1,1).
void Stift::zeichnen(QPoint zelle) {
    if (XA == nullptr || zelle.x() < 0 || zelle.x() >= SPALTEN || zelle.y() < 0 ||
        zelle.y() >= ZEILEN)
        return;
    DAROZA& ziel = A(zelle.x() + 1, zelle.y() + 1);
    const DAROZA neu = wahl.zelle();
    // An unchanged cell opens no step and triggers no redraw.
    if (ziel == neu) return;
    if (!geschichte_.offen()) geschichte_.anlegen();
    ziel = neu;
    geaendert_();
}

void Stift::strichAbschliessen() {
    geschichte_.strichAbschliessen();
}

#include "umain/geschichte.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QUndoCommand>
#include <QWidget>

#include <utility>

#include "umain/aufzeichnung.h"
#include "umain/mitschrift.h"
#include "zaehlen/zaehlung.h"

using namespace dezezorizari;

// One step of the history, holding the one state of the two around it that
// the window does not show: the state before while it is done, the state
// after while it is undone. Undo and redo swap it with the window's, so a
// step keeps one world and one engine state, and redo draws nothing.
class Schritt final : public QUndoCommand {
public:
    using Texte = std::array<std::int8_t, ZELLEN>;
    Schritt(Geschichte& geschichte, const RAUM& welt, const Mt19937Quelle& quelle,
            std::uint64_t generation, std::unique_ptr<Texte> texte, const Regeln& regeln)
        : geschichte_(geschichte), welt(welt), quelle(quelle), generation(generation),
          texte(std::move(texte)), regeln(regeln) {}
    void undo() override { geschichte_.tauschen(*this); }
    // The first redo is the push: the step has been taken already.
    void redo() override {
        if (erstesMal_) {
            erstesMal_ = false;
            return;
        }
        geschichte_.tauschen(*this);
    }

    Geschichte& geschichte_;
    RAUM welt;
    Mt19937Quelle quelle;
    std::uint64_t generation;
    // The culture texts of that state where one differs from its world's
    // culture; none where all agree, as after every sweep.
    std::unique_ptr<Texte> texte;
    std::unique_ptr<Mitschrift> mitschrift; // the other course, where a step began one
    Regeln regeln;
    Geschichte::Art art = Geschichte::Art::Generation;

private:
    bool erstesMal_ = true;
};

namespace {

std::unique_ptr<Schritt::Texte> abweichendeTexte(const std::array<int, ZELLEN>& texte,
                                                 const RAUM& welt) {
    for (int y = 1; y <= ZEILEN; ++y)
        for (int x = 1; x <= SPALTEN; ++x)
            if (texte[static_cast<std::size_t>(y - 1) * SPALTEN +
                      static_cast<std::size_t>(x - 1)] != welt(x, y).KULTUR) {
                auto kopie = std::make_unique<Schritt::Texte>();
                for (std::size_t i = 0; i < texte.size(); ++i)
                    (*kopie)[i] = static_cast<std::int8_t>(texte[i]);
                return kopie;
            }
    return nullptr;
}

} // namespace

Geschichte::Geschichte(Fenster fenster) : f_(std::move(fenster)) {
    schritte_.setUndoLimit(SCHRITTE);
}

Geschichte::~Geschichte() = default;

void Geschichte::aktionenAnlegen(QWidget& fenster, std::initializer_list<QWidget*> gitter) {
    const auto aktion = [&fenster, gitter](const char* text, const QList<QKeySequence>& tasten) {
        auto* a = new QAction(QString::fromUtf8(text), &fenster);
        a->setShortcuts(tasten);
        fenster.addAction(a);
        for (QWidget* g : gitter) g->addAction(a);
        return a;
    };
    QList<QKeySequence> wieder = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& taste :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!wieder.contains(taste)) wieder.append(taste);
    actRueckgaengig = aktion("Rückgängig", QKeySequence::keyBindings(QKeySequence::Undo));
    actWiederholen = aktion("Wiederholen", wieder);
    actRueckgaengig->setEnabled(false);
    actWiederholen->setEnabled(false);
    QObject::connect(&schritte_, &QUndoStack::canUndoChanged, actRueckgaengig,
                     &QAction::setEnabled);
    QObject::connect(&schritte_, &QUndoStack::canRedoChanged, actWiederholen, &QAction::setEnabled);
    QObject::connect(actRueckgaengig, &QAction::triggered, &fenster, [this] { rueckgaengig(); });
    QObject::connect(actWiederholen, &QAction::triggered, &fenster, [this] { wiederholen(); });
}

void Geschichte::vergessen() {
    offen_.reset();
    schritte_.clear();
}

void Geschichte::anlegen() {
    strichAbschliessen();
    const auto* quelle = dynamic_cast<const Mt19937Quelle*>(f_.zufall.get());
    if (!an || quelle == nullptr) {
        if (schritte_.count() > 0) schritte_.clear();
        return;
    }
    offen_ = std::make_unique<Schritt>(*this, A, *quelle, f_.generation,
                                       abweichendeTexte(f_.kulturText, A), f_.regeln);
}

void Geschichte::merken(Art art, std::unique_ptr<Mitschrift> vorher) {
    if (!offen_) return;
    offen_->art = art;
    offen_->mitschrift = std::move(vorher);
    schritte_.push(offen_.release());
}

void Geschichte::strichAbschliessen() {
    if (offen_) merken(Art::Strich);
}

void Geschichte::rueckgaengig() {
    strichAbschliessen();
    if (!schritte_.canUndo()) return;
    f_.anhalten();
    schritte_.undo();
}

void Geschichte::wiederholen() {
    strichAbschliessen();
    if (schritte_.canRedo()) schritte_.redo();
}

void Geschichte::tauschen(Schritt& s) {
    // Steps are only kept with the standard source.
    std::swap(static_cast<Mt19937Quelle&>(*f_.zufall), s.quelle);
    std::array<int, ZELLEN>& kulturText = f_.kulturText;
    std::unique_ptr<Schritt::Texte> texte = abweichendeTexte(kulturText, A);
    std::swap(A, s.welt);
    std::swap(f_.generation, s.generation);
    std::swap(f_.regeln, s.regeln);
    for (int y = 0; y < ZEILEN; ++y)
        for (int x = 0; x < SPALTEN; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * SPALTEN + static_cast<std::size_t>(x);
            const int soll = s.texte ? (*s.texte)[i] : A(x + 1, y + 1).KULTUR;
            if (kulturText[i] == soll) continue;
            kulturText[i] = soll;
            f_.textZeigen(x, y, soll);
        }
    s.texte = std::move(texte);
    Mitschrift& mitschrift = f_.aufzeichnung.mitschrift;
    switch (s.art) {
    case Art::Generation:
        if (f_.generation < s.generation)
            mitschrift.zurueck();
        else
            mitschrift.hinzu(f_.generation, sim::Zaehlung::von(A));
        break;
    case Art::Strich:
        mitschrift.ersetzen(sim::Zaehlung::von(A));
        break;
    case Art::Neu:
        std::swap(mitschrift, *s.mitschrift);
        break;
    case Art::Regeln:
        break; // the course goes on as it was
    }
    f_.neuZeichnen();
    f_.aufzeichnung.melden();
}

std::size_t Geschichte::bytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < schritte_.count(); ++i) {
        const auto& s = static_cast<const Schritt&>(*schritte_.command(i));
        bytes += sizeof(Schritt) + (s.texte ? sizeof(Schritt::Texte) : 0) +
                 (s.mitschrift ? s.mitschrift->bytes() : 0);
    }
    return bytes;
}

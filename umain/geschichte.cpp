#include "umain/geschichte.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QUndoCommand>
#include <QWidget>

#include <utility>

#include "treiber/treiber.h"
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
            std::uint64_t generation, std::uint64_t saat,
            std::optional<weltdatei::Herkunft> herkunft, std::unique_ptr<Texte> texte,
            const Regeln& regeln)
        : geschichte_(geschichte), welt(welt), quelle(quelle), generation(generation), saat(saat),
          texte(std::move(texte)), regeln(regeln), herkunft(herkunft) {}
    ~Schritt() override { geschichte_.bilder_.erase(this); }
    Schritt(const Schritt&) = delete;
    Schritt& operator=(const Schritt&) = delete;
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
    std::uint64_t saat; // an opened file may name another seed's run
    // The culture texts of that state where one differs from its world's
    // culture; none where all agree, as after every sweep.
    std::unique_ptr<Texte> texte;
    std::unique_ptr<Mitschrift> mitschrift; // the other course, where a step began one
    Regeln regeln;
    Geschichte::Art art = Geschichte::Art::Generation;
    std::optional<weltdatei::Herkunft> herkunft;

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

// The counts of the generations a frame of k made from `welt` and `zufall`
// before its last, the last first, computed on copies through the window's
// own sweep.
std::vector<sim::Zaehlung> frameZaehlungen(const RAUM& welt, const Zufallsquelle& zufall,
                                           std::uint64_t k, const Parameter& p) {
    std::vector<sim::Zaehlung> zaehlungen;
    const auto* quelle = dynamic_cast<const Mt19937Quelle*>(&zufall);
    if (quelle == nullptr || k < 2) return zaehlungen;
    Mt19937Quelle q = *quelle;
    auto welten = std::make_unique<std::array<RAUM, 2>>();
    (*welten)[0] = welt;
    BESTAND bestand{};
    zaehlungen.resize(static_cast<std::size_t>(k - 1));
    for (std::uint64_t i = 0; i + 1 < k; ++i) {
        treiber::generation((*welten)[i % 2], (*welten)[(i + 1) % 2], q, &bestand, p);
        zaehlungen[static_cast<std::size_t>(k - 2 - i)] = sim::Zaehlung::aus(bestand);
    }
    return zaehlungen;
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
    offen_ = std::make_unique<Schritt>(*this, A, *quelle, f_.generation, f_.saat, f_.herkunft,
                                       abweichendeTexte(f_.kulturText, A), f_.regeln);
}

void Geschichte::merken(Art art, std::unique_ptr<Mitschrift> vorher) {
    if (!offen_) return;
    offen_->art = art;
    offen_->mitschrift = std::move(vorher);
    Schritt& s = *offen_;
    schritte_.push(offen_.release());
    if (art == Art::Neu) begrenzen(s);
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
    std::swap(f_.saat, s.saat);
    std::swap(f_.herkunft, s.herkunft);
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
    case Art::Generation: {
        const bool zurueck = f_.generation < s.generation;
        const std::uint64_t k =
            zurueck ? s.generation - f_.generation : f_.generation - s.generation;
        if (k == 1 && zurueck) {
            mitschrift.zurueck(sim::Zaehlung::von(A));
        } else if (k == 1) {
            mitschrift.hinzu(f_.generation, sim::Zaehlung::von(A), f_.regeln.werte());
        } else if (zurueck) {
            // A frame back: the course keeps no counts it could give back
            // beyond its last, so the frame's are made again from the state
            // before it, and kept for the way forward.
            std::vector<sim::Zaehlung>& zaehlungen = bilder_[&s];
            zaehlungen = frameZaehlungen(A, *f_.zufall, k, f_.regeln.parameter);
            zaehlungen.insert(zaehlungen.begin(), mitschrift.zaehlung());
            for (std::uint64_t i = 1; i < k; ++i) mitschrift.zurueck(zaehlungen[i]);
            mitschrift.zurueck(sim::Zaehlung::von(A));
        } else if (const auto bild = bilder_.find(&s); bild != bilder_.end()) {
            const std::vector<sim::Zaehlung>& zaehlungen = bild->second;
            for (std::size_t i = zaehlungen.size(); i-- > 0;)
                mitschrift.hinzu(f_.generation - i, zaehlungen[i], f_.regeln.werte());
            bilder_.erase(bild);
        }
        break;
    }
    case Art::Strich:
        mitschrift.ersetzen(sim::Zaehlung::von(A));
        break;
    case Art::Neu:
        std::swap(mitschrift, *s.mitschrift);
        begrenzen(s);
        break;
    case Art::Regeln:
        break; // the course goes on as it was
    }
    f_.neuZeichnen();
    f_.aufzeichnung.melden();
}

// One course besides the window's is kept whole, the one of the step last
// taken or gone back over: each is up to 200 MB on disk. The others keep
// their last counts and a coarser chart.
void Geschichte::begrenzen(const Schritt& ganz) {
    for (int i = 0; i < schritte_.count(); ++i) {
        const auto& s = static_cast<const Schritt&>(*schritte_.command(i));
        if (&s != &ganz && s.mitschrift) s.mitschrift->verdichten();
    }
}

std::size_t Geschichte::bytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < schritte_.count(); ++i) {
        const auto& s = static_cast<const Schritt&>(*schritte_.command(i));
        bytes += sizeof(Schritt) + (s.texte ? sizeof(Schritt::Texte) : 0) +
                 (s.mitschrift ? s.mitschrift->bytes() : 0);
    }
    for (const auto& [schritt, zaehlungen] : bilder_)
        bytes += zaehlungen.capacity() * sizeof(sim::Zaehlung);
    return bytes;
}

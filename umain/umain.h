// The main window: the world shown twice, by stage and sex and by culture,
// with the buttons that step, start, stop and reseed the simulation.
//
// The controls come from the stored layout umain.ui, which also binds their
// events to the handlers below by name; the timer is made here. What the
// window holds besides, each in its own unit: the course it records, the
// file actions, the pace, the pen, the history and the Verlauf window.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "dateien/weltdatei.h"
#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/zufallsquelle.h"
#include "umain/aufzeichnung.h"
#include "umain/dateiaktionen.h"
#include "umain/geschichte.h"
#include "umain/halt.h"
#include "umain/parameterwahl.h"
#include "umain/stift.h"
#include "umain/tempo.h"
#include "umain/verlaufsfenster.h"
#include "umain/zeitraffer.h"
#include "widgets/bausteine.h"
#include "widgets/gitter.h"

class QAction;
class QTimer;
namespace Ui {
class TfrmMain;
}

// How the window starts: the seed its draws come from (the clock's when not
// given), the world of generation 0 (a random population when not given)
// and where the timer stops by itself. A world kept with its random state
// starts at its generation and, without a seed, draws on from that state.
struct Anfang {
    std::optional<std::uint64_t> saat;
    std::optional<dezezorizari::RAUM> welt;
    Halt halt{};
    weltdatei::Kopf kopf = {}; // the loaded file's first line and random state
    Regeln regeln{};
};

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr, const Anfang& anfang = {});
    ~TfrmMain() override;

    // The controls, made by the stored layout and owned by the window.
    Button *btnZufall, *btnNext, *btnStart, *btnStopp;
    Shape *Shape1, *Shape10, *Shape11, *Shape12, *Shape13, *Shape14, *Shape15, *Shape2, *Shape3,
        *Shape4, *Shape5, *Shape6, *Shape7, *Shape8, *Shape9;
    DrawGrid* Spielfeld;
    Panel* pnlBottom;
    StringGrid* Kulturmonitor;
    StaticText *StaticText1, *StaticText10, *StaticText11, *StaticText12, *StaticText13,
        *StaticText14, *StaticText15, *StaticText16, *StaticText2, *StaticText3, *StaticText4,
        *StaticText5, *StaticText6, *StaticText7, *StaticText8, *StaticText9;
    Timer* tmrAnimation = nullptr;

    std::uint64_t saat() const { return saat_; }
    // What the world is where the seed's run does not give it: after
    // "Zufall", a stroke or an opened file; none while it does, from the
    // world --load started with too.
    const std::optional<weltdatei::Herkunft>& herkunft() const { return herkunft_; }
    // What a save says of the world: its first line and random state.
    weltdatei::Kopf kopf() const;
    // The generation shown: computed since the population was thrown, or
    // since the generation an opened file names in its first line.
    std::uint64_t generation() const { return generation_; }
    // The culture each monitor cell's text shows, -1 before the first sweep,
    // so that a sweep writes the texts that change and no others.
    std::array<int, dezezorizari::ZELLEN> kulturText{};
    // The census of the world the last sweep made, which the course is
    // recorded from.
    dezezorizari::BESTAND gezaehlt{};

    // The one random source the rules draw from; tests put a scripted one here.
    // Another source than the standard one ends the undo history and keeps it
    // off, as its state cannot be kept.
    dezezorizari::Zufallsquelle& zufallsquelle() { return *zufall_; }
    void setZufallsquelle(std::unique_ptr<dezezorizari::Zufallsquelle> quelle);

    // What the window holds besides its controls: the course it records, the
    // file actions, the pace, the pen and the steps to undo.
    Aufzeichnung& aufzeichnung() { return aufzeichnung_; }
    Dateiaktionen& dateien() { return *dateien_; }
    Tempo& tempo() { return *tempo_; }
    Stift& stift() { return *stift_; }
    Geschichte& geschichte() { return *geschichte_; }
    // Where the timer stops by itself: at the first generation it reaches
    // at which this holds, also inside a frame. Set in the Verlauf window.
    Halt& halt() { return halt_; }
    // The frames of many generations at the paces past "so schnell wie möglich".
    Zeitraffer& zeitraffer() { return *zeitraffer_; }
    // The rules' values every generation and "Zufall" take. A change is a
    // step of its own and acts from the next generation on.
    const Regeln& regeln() const { return regeln_; }
    void regelnAendern(const dezezorizari::Parameter& parameter);
    // Their part of the Verlauf window; null until that is made.
    Parameterwahl* parameterwahl() const { return parameterwahl_; }
    // The Verlauf window on Ctrl+G and in both grids' menu; made when first shown.
    QAction* actVerlauf = nullptr;
    Verlaufsfenster& verlaufsfenster();

public slots:
    void Auswerten();
    // What a tick does at a pace of many generations a frame: a slice of the
    // frame, and the frame shown once complete, as one step.
    void Bild();
    void btnStoppClick();
    void btnStartClick();
    void btnZufallClick();
    void FormClose();
    void FormCreate();
    void KulturmonitorDrawCell(QObject* Sender, int aCol, int aRow, const QRect& aRect, int aState);
    void SpielfeldDrawCell(QObject* Sender, int aCol, int aRow, const QRect& aRect, int aState);
    void StaticText3Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void verlaufUmschalten(bool an);
    // The timer's tick: a generation, or a frame of many, as the pace says.
    void takt();
    // The culture texts of the world A, as its last sweep wrote them.
    void texteNachziehen();
    // Stops the timer where the generation shown, whose census is `bestand`,
    // meets the stop condition.
    void haltPruefen(const dezezorizari::BESTAND& bestand);
    // Both grids repainted from A at once.
    void neuZeichnen();
    // A world opened from a file becomes the generation shown, with the
    // rules' values the file names, where it names them.
    void weltUebernehmen(const weltdatei::Inhalt& inhalt);

    std::unique_ptr<Ui::TfrmMain> ui_;
    std::unique_ptr<dezezorizari::Zufallsquelle> zufall_;
    std::uint64_t saat_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<weltdatei::Herkunft> herkunft_;
    bool startDatei_ = false; // the seed's run began with a world from --load
    Anfang anfang_;
    Regeln regeln_;
    Aufzeichnung aufzeichnung_;
    std::unique_ptr<Dateiaktionen> dateien_;
    std::unique_ptr<Tempo> tempo_;
    std::unique_ptr<Geschichte> geschichte_;
    std::unique_ptr<Stift> stift_;
    Halt halt_;
    std::unique_ptr<Zeitraffer> zeitraffer_;
    QTimer* scheibe_ = nullptr;          // the next slice of a frame, once the events are handled
    Verlaufsfenster* verlauf_ = nullptr; // a child window of ours
    Parameterwahl* parameterwahl_ = nullptr; // a part of verlauf_
};

extern TfrmMain* frmMain;

// Qt's own dialogs and message boxes in the window's language, German,
// whatever the machine's locale: Qt's translations, for the application's
// life. False where they are not installed; Qt's English stays then.
bool qtAufDeutsch();

// One generation from VON into NACH, writing each new culture digit into the
// culture monitor of frmMain.
void SPIEL(dezezorizari::RAUM& VON, dezezorizari::RAUM& NACH);

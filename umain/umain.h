// The main window: the world shown twice, by stage and sex and by culture,
// with the buttons that step, start, stop and reseed the simulation, and the
// keys and the grids' menu that keep and open worlds.
//
// The controls come from the stored layout umain.ui, which also binds their
// events to the handlers below by name; the timer and the actions are made
// here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUndoStack>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "dezezorizari/bestand.h"
#include "dezezorizari/dezezorizari.h"
#include "umain/verlaufsfenster.h"
#include "widgets/bausteine.h"
#include "widgets/gitter.h"

class QAction;
class Schritt;
namespace Ui {
class TfrmMain;
}

// How the window starts: the seed its draws come from (the clock's when not
// given) and the world of generation 0 (a random population when not given).
struct Anfang {
    std::optional<std::uint64_t> saat;
    std::optional<dezezorizari::RAUM> welt;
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
    // Ctrl+S, Ctrl+O and the picture, on the keys and in both grids' menu.
    QAction* actWeltSpeichern = nullptr;
    QAction* actWeltOeffnen = nullptr;
    QAction* actBildSpeichern = nullptr;

    // What the actions ask for a file with; a file dialog unless a test puts
    // its own here. An empty name is a dialog cancelled.
    enum class Wahl { WeltSpeichern, WeltOeffnen, BildSpeichern };
    std::function<QString(Wahl)> dateiWaehlen;

    std::uint64_t saat() const { return saat_; }
    // The generation shown: computed since the population was thrown, or
    // since the generation an opened file names in its first line.
    std::uint64_t generation() const { return generation_; }

    // The steps behind the actions; the error, as the message box shows it,
    // where one fails. Nothing changes then, and no file is left behind.
    std::optional<QString> weltSpeichern(const QString& pfad) const;
    std::optional<QString> weltOeffnen(const QString& pfad);
    std::optional<QString> bildSpeichern(const QString& pfad);
    // What a save writes of the world the grids show now.
    QByteArray weltText() const;
    // Both grids as the window shows them.
    QImage gridsBild();
    // The culture each monitor cell's text shows, -1 before the first sweep,
    // so that a sweep writes the texts that change and no others.
    std::array<int, dezezorizari::ZELLEN> kulturText{};

    // The course of the generations shown, recorded from the first whether
    // the Verlauf window is open or not; the census of the world the last
    // sweep made, which it is recorded from.
    Mitschrift mitschrift;
    dezezorizari::BESTAND gezaehlt{};
    // The Verlauf window on Ctrl+G and in both grids' menu; the pace on
    // Ctrl++, Ctrl+- and Ctrl+0.
    QAction* actVerlauf = nullptr;
    QAction* actSchneller = nullptr;
    QAction* actLangsamer = nullptr;
    QAction* actTempoAnfang = nullptr;
    // Made when first shown.
    Verlaufsfenster& verlaufsfenster();
    // The pace, as an index into TEMPI.
    std::size_t tempo() const { return tempo_; }
    void tempoSetzen(std::size_t stufe);

    // The one random source the rules draw from; tests put a scripted one here.
    // Another source than the standard one ends the undo history and keeps it
    // off, as its state cannot be kept.
    dezezorizari::Zufallsquelle& zufallsquelle() { return *zufall_; }
    void setZufallsquelle(std::unique_ptr<dezezorizari::Zufallsquelle> quelle);

    // What the pen puts on a cell: an empty cell, or a young or adult female
    // or male of a culture and a power, at age 0.
    struct Stift {
        enum class Art : std::uint8_t {
            Leer,
            JungWeiblich,
            JungMaennlich,
            AltWeiblich,
            AltMaennlich
        };
        Art art = Art::AltMaennlich;
        std::uint8_t kultur = 1, macht = 1; // 1 to 9
        dezezorizari::DAROZA zelle() const;
    };
    Stift stift;
    // The pen on Ctrl+D and in both grids' menu, off at start.
    QAction* actZeichnen = nullptr;
    // Puts the pen's choice on a cell, as a stroke over it does; a stroke is
    // one step to undo.
    void zeichnen(QPoint zelle);
    void strichAbschliessen();

    // The steps back and forward again on Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y,
    // and in both grids' menu: each generation, stroke, "Zufall" and opened
    // file is one, the last SCHRITTE of them kept.
    static constexpr int SCHRITTE = 1000;
    QAction* actRueckgaengig = nullptr;
    QAction* actWiederholen = nullptr;
    const QUndoStack& schritte() const { return schritte_; }
    // Whether steps are kept at all; off, the window runs as without undo.
    bool geschichte = true;
    void rueckgaengig();
    void wiederholen();
    // The memory the kept steps hold, their own and on the heap.
    std::size_t geschichteBytes() const;

public slots:
    void Auswerten();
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
    void aktionenAnlegen();
    void verlaufAnlegen();
    void verlaufUmschalten(bool an);
    QPoint daneben(QSize groesse) const;
    void mitschriftBeginnen();
    void mitschreiben();
    void ausfuehren(Wahl wahl);
    void fehlerZeigen(const QString& text);
    void wiederAktivieren();
    void geschichteAnlegen();
    void schrittAnlegen();
    void merken(int art, std::unique_ptr<Mitschrift> mitschrift = {});
    void tauschen(Schritt& s);
    friend class Schritt;

    std::unique_ptr<Ui::TfrmMain> ui_;
    std::unique_ptr<dezezorizari::Zufallsquelle> zufall_;
    std::uint64_t saat_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<dezezorizari::RAUM> anfangsWelt_;
    Verlaufsfenster* verlauf_ = nullptr; // a child window of ours
    std::size_t tempo_ = TEMPO_ANFANG;
    QUndoStack schritte_;
    std::unique_ptr<Schritt> offen_; // the step under way: its state before
    bool strichGeaendert_ = false;
};

extern TfrmMain* frmMain;

// Qt's own dialogs and message boxes in the window's language, German,
// whatever the machine's locale: Qt's translations, for the application's
// life. False where they are not installed; Qt's English stays then.
bool qtAufDeutsch();

// Writes `inhalt` to `pfad` by the file rule both windows save by; the
// error, as a message box shows it, where it fails.
std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt);
// The same for a picture, as PNG.
std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild);

// One generation from VON into NACH, writing each new culture digit into the
// culture monitor of frmMain.
void SPIEL(dezezorizari::RAUM& VON, dezezorizari::RAUM& NACH);

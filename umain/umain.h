// The main window: the world shown twice, by stage and sex and by culture,
// with the buttons that step, start, stop and reseed the simulation.
//
// The controls come from the stored layout umain.ui, which also binds their
// events to the handlers below by name; the timer is made here.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "bausteine.h"
#include "dezezorizari.h"
#include "gitter.h"
#include "ui_umain.h"

class TfrmMain : public QWidget, public Ui::TfrmMain {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    Timer* tmrAnimation = nullptr;
    // The culture each monitor cell's text shows, -1 before the first sweep,
    // so that a sweep writes the texts that change and no others.
    std::array<int, dezezorizari::ZELLEN> kulturText{};

    // The one random source the rules draw from; tests put a scripted one here.
    dezezorizari::Zufallsquelle& zufallsquelle() { return *zufall_; }
    void setZufallsquelle(std::unique_ptr<dezezorizari::Zufallsquelle> quelle);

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
    std::unique_ptr<dezezorizari::Zufallsquelle> zufall_;
};

extern TfrmMain* frmMain;

// One generation from VON into NACH, writing each new culture digit into the
// culture monitor of frmMain.
void SPIEL(dezezorizari::RAUM& VON, dezezorizari::RAUM& NACH);

#include "umain.h"

#include <QCloseEvent>

#include "generation.h"

using namespace dezezorizari;

TfrmMain* frmMain = nullptr;

namespace {

// The platform's named colours, as 0xAARRGGBB.
constexpr QRgb clWhite = 0xFFFFFFFF;
constexpr QRgb clMaroon = 0xFF800000;
constexpr QRgb clGreen = 0xFF008000;
constexpr QRgb clOlive = 0xFF808000;
constexpr QRgb clNavy = 0xFF000080;
constexpr QRgb clPurple = 0xFF800080;
constexpr QRgb clTeal = 0xFF008080;
constexpr QRgb clRed = 0xFFFF0000;
constexpr QRgb clLime = 0xFF00FF00;
constexpr QRgb clYellow = 0xFFFFFF00;
constexpr QRgb clFuchsia = 0xFFFF00FF;
constexpr QRgb WIE_VORBEREITET = 0; // leave the brush as the grid prepared it

// Playing field, by STATUS (young, adult) and GESCHLECHT of a living cell.
constexpr QRgb STUFE_UND_GESCHLECHT[2][3] = {
    {WIE_VORBEREITET, clLime, clFuchsia},
    {WIE_VORBEREITET, clGreen, clRed},
};

// Culture monitor, by KULTUR.
constexpr QRgb KULTURFARBE[10] = {clWhite,  clMaroon, clGreen, clOlive, clNavy,
                                  clPurple, clTeal,   clRed,   clLime,  clYellow};

// The ten culture texts, shared by every cell that shows one.
const QString& kulturText(std::uint8_t kultur) {
    static const QString texte[10] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                      QStringLiteral("9")};
    static QString sonst;
    if (kultur < 10) return texte[kultur];
    sonst = QString::number(kultur); // the rules never make one
    return sonst;
}

} // namespace

void SPIEL(RAUM& VON, RAUM& NACH) {
    StringGrid& monitor = *frmMain->Kulturmonitor;
    auto& gezeigt = frmMain->kulturText;
    GENERATION(VON, NACH, frmMain->zufallsquelle(),
               [&monitor, &gezeigt](std::int32_t x, std::int32_t y, const DAROZA& zelle) {
                   int& text = gezeigt[static_cast<std::size_t>(y - 1) * SPALTEN +
                                       static_cast<std::size_t>(x - 1)];
                   if (text == zelle.KULTUR) return;
                   text = zelle.KULTUR;
                   monitor.setCell(x - 1, y - 1, kulturText(zelle.KULTUR));
               });
}

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    frmMain = this;
    kulturText.fill(-1);
    zellHandlerAnbieten<TfrmMain, &TfrmMain::SpielfeldDrawCell>(this, "SpielfeldDrawCell");
    zellHandlerAnbieten<TfrmMain, &TfrmMain::KulturmonitorDrawCell>(this, "KulturmonitorDrawCell");
    setupUi(this);
    setFixedSize(1059, 555);
    move(398, 164);

    tmrAnimation = new Timer(this);
    tmrAnimation->setInterval(40);
    connect(tmrAnimation, &Timer::timeout, this, &TfrmMain::Auswerten);
    tmrAnimation->setEnabled(true);

    FormCreate();
}

TfrmMain::~TfrmMain() {
    tmrAnimation->setEnabled(false);
    if (frmMain == this) {
        RINGE_ABBAUEN(); // a window destroyed without being closed
        frmMain = nullptr;
    }
}

void TfrmMain::setZufallsquelle(std::unique_ptr<Zufallsquelle> quelle) {
    zufall_ = std::move(quelle);
}

void TfrmMain::FormCreate() {
    zufall_ = std::make_unique<Mt19937Quelle>(saatAusDerUhr());
    RINGE_ABBAUEN(); // rings left by an earlier window
    AUFBAU();
    A = {};
    B = {};
    ZUFALL(A, *zufall_);
    Spielfeld->repaintCells();
}

// The new generation is copied into A before the repaints, so that the screen
// always shows A, the newest generation, and a repaint the window system asks
// for between ticks draws the same generation as the rest.
void TfrmMain::Auswerten() {
    if (XA == nullptr) return; // closed: the rings are gone
    SPIEL(A, B);
    A = B;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
}

void TfrmMain::btnStartClick() {
    tmrAnimation->setEnabled(true);
}

// Stopping leaves A alone: copying B into it would empty the world before
// the first tick and throw away a population thrown since the last tick.
void TfrmMain::btnStoppClick() {
    tmrAnimation->setEnabled(false);
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
}

void TfrmMain::btnZufallClick() {
    ZUFALL(A, *zufall_);
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
}

void TfrmMain::FormClose() {
    tmrAnimation->setEnabled(false); // no tick may run on freed rings
    RINGE_ABBAUEN();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TfrmMain::SpielfeldDrawCell(QObject*, int aCol, int aRow, const QRect& aRect, int) {
    const DAROZA& zelle = A(aCol + 1, aRow + 1);
    Canvas& canvas = Spielfeld->canvas();
    // The stage decides first: anything but young or adult is white, whatever
    // the sex field holds.
    const bool lebt = zelle.STATUS == JUNGTIER || zelle.STATUS == ERWACHSEN;
    const QRgb farbe = !lebt ? clWhite
                       : zelle.GESCHLECHT > MAENNLICH
                           ? WIE_VORBEREITET
                           : STUFE_UND_GESCHLECHT[zelle.STATUS - JUNGTIER][zelle.GESCHLECHT];
    if (farbe != WIE_VORBEREITET) canvas.setBrushColor(farbe);
    canvas.fillRect(aRect);
}

void TfrmMain::KulturmonitorDrawCell(QObject*, int aCol, int aRow, const QRect& aRect, int) {
    const std::uint8_t kultur = A(aCol + 1, aRow + 1).KULTUR;
    Canvas& canvas = Kulturmonitor->canvas();
    if (kultur < 10) canvas.setBrushColor(KULTURFARBE[kultur]);
    canvas.fillRect(aRect);
}

void TfrmMain::StaticText3Click() {}

#include "umain/umain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTimer>
#include <QTranslator>

#include <utility>

#include "bilder/zellfarbe.h"
#include "treiber/treiber.h"
#include "ui_umain.h"
#include "umain/mitschrift.h"

using namespace dezezorizari;

TfrmMain* frmMain = nullptr;

namespace {

// A colour of the table as the grid's brush takes it, opaque.
constexpr QRgb deckend(std::uint32_t rgb) {
    return farben::deckend(rgb);
}

// The culture texts, shared by every cell that shows one.
const QString& kulturText(std::uint8_t kultur) {
    static const auto texte = [] {
        std::array<QString, KULTUREN + 1> t;
        for (std::size_t k = 0; k < t.size(); ++k) t[k] = QString::number(k);
        return t;
    }();
    static QString sonst;
    if (kultur < texte.size()) return texte[kultur];
    sonst = QString::number(kultur); // the rules never make one
    return sonst;
}

// The Verlauf's "Saat": the seed while its run gives the world, else what
// the world is, in the window's words for weltdatei::HERKUNFT.
constexpr std::array<const char*, weltdatei::HERKUNFT.size()> HERKUNFT_DEUTSCH = {
    "aus einer Datei", "nach „Zufall“", "von Hand geformt", "aus einer leeren Welt"};

QString saatText(std::uint64_t saat, const std::optional<weltdatei::Herkunft>& herkunft) {
    if (!herkunft) return QString::number(static_cast<qulonglong>(saat));
    return QString::fromUtf8(HERKUNFT_DEUTSCH[static_cast<std::size_t>(*herkunft)]);
}

} // namespace

void SPIEL(RAUM& VON, RAUM& NACH) {
    StringGrid& monitor = *frmMain->Kulturmonitor;
    auto& gezeigt = frmMain->kulturText;
    treiber::generation(
        VON, NACH, frmMain->zufallsquelle(), &frmMain->gezaehlt,
        [&monitor, &gezeigt](std::int32_t x, std::int32_t y, const DAROZA& zelle) {
            int& text = gezeigt[static_cast<std::size_t>(y - 1) * SPALTEN +
                                static_cast<std::size_t>(x - 1)];
            if (text == zelle.KULTUR) return;
            text = zelle.KULTUR;
            monitor.setCell(x - 1, y - 1, kulturText(zelle.KULTUR));
        },
        frmMain->regeln().parameter);
}

TfrmMain::TfrmMain(QWidget* parent, const Anfang& anfang)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmMain>()), saat_(anfang.saat.value_or(saatAusDerUhr())),
      anfang_(anfang), regeln_(anfang.regeln), halt_(anfang.halt) {
    frmMain = this;
    kulturText.fill(-1);
    zellHandlerAnbieten<TfrmMain, &TfrmMain::SpielfeldDrawCell>(this, "SpielfeldDrawCell");
    zellHandlerAnbieten<TfrmMain, &TfrmMain::KulturmonitorDrawCell>(this, "KulturmonitorDrawCell");
    ui_->setupUi(this);
    const Ui::TfrmMain& u = *ui_;
    btnZufall = u.btnZufall, btnNext = u.btnNext, btnStart = u.btnStart, btnStopp = u.btnStopp;
    Shape1 = u.Shape1, Shape2 = u.Shape2, Shape3 = u.Shape3, Shape4 = u.Shape4, Shape5 = u.Shape5;
    Shape6 = u.Shape6, Shape7 = u.Shape7, Shape8 = u.Shape8, Shape9 = u.Shape9;
    Shape10 = u.Shape10, Shape11 = u.Shape11, Shape12 = u.Shape12, Shape13 = u.Shape13;
    Shape14 = u.Shape14, Shape15 = u.Shape15;
    Spielfeld = u.Spielfeld, pnlBottom = u.pnlBottom, Kulturmonitor = u.Kulturmonitor;
    StaticText1 = u.StaticText1, StaticText2 = u.StaticText2, StaticText3 = u.StaticText3;
    StaticText4 = u.StaticText4, StaticText5 = u.StaticText5, StaticText6 = u.StaticText6;
    StaticText7 = u.StaticText7, StaticText8 = u.StaticText8, StaticText9 = u.StaticText9;
    StaticText10 = u.StaticText10, StaticText11 = u.StaticText11, StaticText12 = u.StaticText12;
    StaticText13 = u.StaticText13, StaticText14 = u.StaticText14, StaticText15 = u.StaticText15;
    StaticText16 = u.StaticText16;
    setFixedSize(1059, 555);
    move(398, 164);

    tmrAnimation = new Timer(this);
    tmrAnimation->setInterval(Tempo::ANFANG_MS);
    connect(tmrAnimation, &Timer::timeout, this, &TfrmMain::takt);
    tmrAnimation->setEnabled(true);
    scheibe_ = new QTimer(this);
    scheibe_->setSingleShot(true);
    scheibe_->setInterval(0);
    connect(scheibe_, &QTimer::timeout, this, [this] {
        if (tmrAnimation->enabled() && tempo_->jeBild() != 1) Bild();
    });

    // Made in the order of the grids' menu.
    dateien_ = std::make_unique<Dateiaktionen>(Dateiaktionen::Fenster{
        *this, *Spielfeld, *Kulturmonitor, [this] { return kopf(); },
        [this](const weltdatei::Inhalt& inhalt) { weltUebernehmen(inhalt); }});
    actVerlauf = new QAction(QStringLiteral("Verlauf…"), this);
    actVerlauf->setCheckable(true);
    actVerlauf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(actVerlauf, &QAction::toggled, this, &TfrmMain::verlaufUmschalten);
    addAction(actVerlauf);
    Spielfeld->addAction(actVerlauf);
    Kulturmonitor->addAction(actVerlauf);
    tempo_ = std::make_unique<Tempo>(*this, *tmrAnimation);
    tempo_->geaendert = [this](std::size_t stufe) {
        if (verlauf_ != nullptr) verlauf_->tempoZeigen(stufe);
    };
    geschichte_ = std::make_unique<Geschichte>(Geschichte::Fenster{
        generation_, zufall_, saat_, herkunft_, kulturText, aufzeichnung_, regeln_,
        [this](int spalte, int zeile, int kultur) {
            Kulturmonitor->setCell(spalte, zeile,
                                   kultur < 0 ? QString()
                                              : ::kulturText(static_cast<std::uint8_t>(kultur)));
        },
        [this] { neuZeichnen(); }, [this] { btnStoppClick(); }});
    stift_ = std::make_unique<Stift>(
        *this, std::initializer_list<DrawGrid*>{Spielfeld, Kulturmonitor}, *geschichte_, [this] {
            herkunft_ = weltdatei::Herkunft::Hand;
            neuZeichnen();
            aufzeichnung_.gezeichnet(A);
        });
    geschichte_->aktionenAnlegen(*this, {Spielfeld, Kulturmonitor});
    aufzeichnung_.werte = [this] { return regeln_.werte(); };
    aufzeichnung_.geaendert = [this] {
        if (verlauf_ != nullptr) verlauf_->zeigen();
        if (parameterwahl_ != nullptr) parameterwahl_->zeigen(regeln_.parameter);
    };
    zeitraffer_ = std::make_unique<Zeitraffer>(
        Zeitraffer::Fenster{generation_, zufall_, halt_, regeln_.parameter});

    FormCreate();
    // A condition that holds at generation 0 stops the run there, as in the runner.
    haltPruefen(ZAEHLEN(A));
}

TfrmMain::~TfrmMain() {
    delete verlauf_; // before the course it shows
    tmrAnimation->setEnabled(false);
    if (frmMain == this) {
        RINGE_ABBAUEN(); // a window destroyed without being closed
        frmMain = nullptr;
    }
}

void TfrmMain::setZufallsquelle(std::unique_ptr<Zufallsquelle> quelle) {
    geschichte_->vergessen(); // the states kept are the old source's
    zufall_ = std::move(quelle);
}

// The same source and the same steps as the runner's, so that a seed gives
// the runner's run generation for generation.
void TfrmMain::FormCreate() {
    const weltdatei::Kopf& kopf = anfang_.kopf;
    std::optional<Mt19937Quelle> weiter;
    if (kopf.zufall && !anfang_.saat) weiter = Mt19937Quelle::aus(*kopf.zufall);
    zufall_ = std::make_unique<Mt19937Quelle>(weiter ? *weiter : Mt19937Quelle(saat_));
    RINGE_ABBAUEN(); // rings left by an earlier window
    AUFBAU();
    A = {};
    B = {};
    if (anfang_.welt)
        A = *anfang_.welt;
    else
        ZUFALL(A, *zufall_, regeln_.parameter);
    // The seed's run from the loaded world, which only --load gives again.
    startDatei_ = anfang_.welt && !weiter;
    herkunft_ = std::nullopt;
    if (weiter) {
        const weltdatei::Ursprung u = weltdatei::weiterVon(kopf);
        saat_ = u.saat.value_or(saat_);
        herkunft_ = u.herkunft;
    }
    generation_ = kopf.zufall ? kopf.generation.value_or(0) : 0;
    Spielfeld->repaintCells();
    aufzeichnung_.beginnen(generation_, A);
}

// The new generation is copied into A before the repaints, so that the screen
// always shows A, the newest generation, and a repaint the window system asks
// for between ticks draws the same generation as the rest.
void TfrmMain::Auswerten() {
    if (XA == nullptr) return; // closed: the rings are gone
    geschichte_->anlegen();
    SPIEL(A, B);
    A = B;
    ++generation_;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    aufzeichnung_.weiter(generation_, gezaehlt);
    geschichte_->merken(Geschichte::Art::Generation);
    haltPruefen(gezaehlt);
}

void TfrmMain::takt() {
    if (tempo_->jeBild() == 1)
        Auswerten();
    else if (!scheibe_->isActive()) // else the next slice is coming
        Bild();
}

// The frame is computed beside the window; complete, it takes the window
// where its ticks would have: the world, the source, the generation, the
// culture texts, the census and the course of every generation in it.
void TfrmMain::Bild() {
    if (XA == nullptr) return; // closed: the rings are gone
    if (!zeitraffer_->rechnen(tempo_->jeBild())) {
        scheibe_->start();
        return;
    }
    geschichte_->anlegen();
    zeitraffer_->uebergeben();
    A = zeitraffer_->welt();
    B = A;
    const std::vector<BESTAND>& bestaende = zeitraffer_->bestaende();
    const std::uint64_t erste = generation_ + 1;
    generation_ += bestaende.size();
    texteNachziehen();
    gezaehlt = bestaende.back();
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    aufzeichnung_.bild(erste, bestaende);
    geschichte_->merken(Geschichte::Art::Generation);
    haltPruefen(gezaehlt);
}

void TfrmMain::texteNachziehen() {
    for (int y = 0; y < ZEILEN; ++y)
        for (int x = 0; x < SPALTEN; ++x) {
            int& text =
                kulturText[static_cast<std::size_t>(y) * SPALTEN + static_cast<std::size_t>(x)];
            const std::uint8_t kultur = A(x + 1, y + 1).KULTUR;
            if (text == kultur) continue;
            text = kultur;
            Kulturmonitor->setCell(x, y, ::kulturText(kultur));
        }
}

void TfrmMain::haltPruefen(const BESTAND& bestand) {
    if (tmrAnimation->enabled() && halt_.gilt(generation_, KULTUREN_IM(bestand))) btnStoppClick();
}

void TfrmMain::btnStartClick() {
    tmrAnimation->setEnabled(true);
}

// Stopping leaves A alone: copying B into it would empty the world before
// the first tick and throw away a population thrown since the last tick.
void TfrmMain::btnStoppClick() {
    tmrAnimation->setEnabled(false);
    scheibe_->stop();
    zeitraffer_->verwerfen(); // the frame under way: the world stays as shown
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
}

void TfrmMain::btnZufallClick() {
    geschichte_->anlegen();
    auto vorher = std::make_unique<Mitschrift>(std::move(aufzeichnung_.mitschrift));
    ZUFALL(A, *zufall_, regeln_.parameter);
    generation_ = 0;
    herkunft_ = weltdatei::Herkunft::Zufall;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    aufzeichnung_.beginnen(generation_, A);
    geschichte_->merken(Geschichte::Art::Neu, std::move(vorher));
}

void TfrmMain::FormClose() {
    tmrAnimation->setEnabled(false); // no tick may run on freed rings
    RINGE_ABBAUEN();
    if (verlauf_ != nullptr) verlauf_->close(); // the program ends with the main window
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

weltdatei::Kopf TfrmMain::kopf() const {
    weltdatei::Kopf k;
    k.generation = generation_;
    k.herkunft = herkunft_;
    if (!herkunft_ && startDatei_) k.herkunft = weltdatei::Herkunft::Datei;
    if (!k.herkunft) k.saat = saat_;
    if (const auto* mt = dynamic_cast<const Mt19937Quelle*>(zufall_.get())) k.zufall = mt->stand();
    if (regeln_.nennen()) k.parameter = regeln_.parameter;
    return k;
}

// The state line of the file takes the place of the source's state, as one
// step with the world, so that a step back gives both again.
void TfrmMain::weltUebernehmen(const weltdatei::Inhalt& inhalt) {
    geschichte_->anlegen();
    auto vorher = std::make_unique<Mitschrift>(std::move(aufzeichnung_.mitschrift));
    A = inhalt.welt;
    generation_ = inhalt.kopf.generation.value_or(0);
    herkunft_ = weltdatei::Herkunft::Datei;
    if (inhalt.kopf.parameter) regeln_ = {*inhalt.kopf.parameter, true};
    if (auto* mt = dynamic_cast<Mt19937Quelle*>(zufall_.get()); mt && inhalt.kopf.zufall) {
        *mt = *Mt19937Quelle::aus(*inhalt.kopf.zufall);
        const weltdatei::Ursprung u = weltdatei::weiterVon(inhalt.kopf);
        saat_ = u.saat.value_or(saat_);
        herkunft_ = u.herkunft;
    }
    neuZeichnen();
    aufzeichnung_.beginnen(generation_, A);
    geschichte_->merken(Geschichte::Art::Neu, std::move(vorher));
}

// The world and the generation stay; the next sweep takes the new values.
void TfrmMain::regelnAendern(const Parameter& parameter) {
    if (parameter == regeln_.parameter) return;
    geschichte_->anlegen();
    regeln_ = {parameter, true};
    geschichte_->merken(Geschichte::Art::Regeln);
    aufzeichnung_.melden();
}

void TfrmMain::neuZeichnen() {
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
}

// Where the rule names no colour the cell keeps the brush the grid prepared.
void TfrmMain::SpielfeldDrawCell(QObject*, int aCol, int aRow, const QRect& aRect, int) {
    Canvas& canvas = Spielfeld->canvas();
    if (const auto farbe = farben::spielfeld(A(aCol + 1, aRow + 1)))
        canvas.setBrushColor(deckend(*farbe));
    canvas.fillRect(aRect);
}

void TfrmMain::KulturmonitorDrawCell(QObject*, int aCol, int aRow, const QRect& aRect, int) {
    Canvas& canvas = Kulturmonitor->canvas();
    if (const auto farbe = farben::kulturmonitor(A(aCol + 1, aRow + 1)))
        canvas.setBrushColor(deckend(*farbe));
    canvas.fillRect(aRect);
}

void TfrmMain::StaticText3Click() {}

bool qtAufDeutsch() {
    static QTranslator qtTexte;
    static const bool geladen =
        qtTexte.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&qtTexte);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return geladen;
}

// The Verlauf window.

Verlaufsfenster& TfrmMain::verlaufsfenster() {
    if (verlauf_ == nullptr) {
        verlauf_ = new Verlaufsfenster(
            *this, [this] { return saatText(saat_, herkunft_); }, aufzeichnung_.mitschrift, *stift_,
            *tempo_, halt_);
        verlauf_->gitterVerfolgen({Spielfeld, Kulturmonitor});
        connect(verlauf_, &Verlaufsfenster::geschlossen, this,
                [this] { actVerlauf->setChecked(false); });
        verlauf_->addActions({actVerlauf, tempo_->actSchneller, tempo_->actLangsamer,
                              tempo_->actTempoAnfang, stift_->actZeichnen,
                              geschichte_->actRueckgaengig, geschichte_->actWiederholen});
        parameterwahl_ = new Parameterwahl;
        parameterwahl_->zeigen(regeln_.parameter);
        parameterwahl_->geaendert = [this](const Parameter& p) { regelnAendern(p); };
        verlauf_->anfuegen(parameterwahl_, [this](Verlaufsfenster::Anordnung a) {
            parameterwahl_->anordnen(a == Verlaufsfenster::Anordnung::Untereinander);
        });
    }
    return *verlauf_;
}

void TfrmMain::verlaufUmschalten(bool an) {
    if (!an) {
        if (verlauf_ != nullptr) verlauf_->hide();
        return;
    }
    const bool neu = verlauf_ == nullptr;
    Verlaufsfenster& v = verlaufsfenster();
    if (neu) v.platzNehmen(*this);
    v.show();
    v.zeigen();
}

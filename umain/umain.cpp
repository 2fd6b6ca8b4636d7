#include "umain/umain.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QTranslator>
#include <QUndoCommand>

#include <string>
#include <variant>

#include "dezezorizari/generation.h"
#include "farben/zellfarbe.h"
#include "ui_umain.h"
#include "weltdatei/weltdatei.h"

using namespace dezezorizari;

TfrmMain* frmMain = nullptr;

namespace {

// A colour of the table as the grid's brush takes it, opaque.
constexpr QRgb deckend(std::uint32_t rgb) {
    return 0xFF000000U | rgb;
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

// What a step changed, for what the Verlauf course does on the way back.
enum class SchrittArt { Generation, Strich, Neu }; // Neu: "Zufall" or an opened file

} // namespace

// One step of the history, holding the one state of the two around it that
// the window does not show: the state before while it is done, the state
// after while it is undone. Undo and redo swap it with the window's, so a
// step keeps one world and one engine state, and redo draws nothing.
class Schritt final : public QUndoCommand {
public:
    using Texte = std::array<std::int8_t, ZELLEN>;
    Schritt(TfrmMain& fenster, const RAUM& welt, const Mt19937Quelle& quelle,
            std::uint64_t generation, std::unique_ptr<Texte> texte)
        : fenster_(fenster), welt(welt), quelle(quelle), generation(generation),
          texte(std::move(texte)) {}
    void undo() override { fenster_.tauschen(*this); }
    // The first redo is the push: the step has been taken already.
    void redo() override {
        if (erstesMal_) {
            erstesMal_ = false;
            return;
        }
        fenster_.tauschen(*this);
    }

    TfrmMain& fenster_;
    RAUM welt;
    Mt19937Quelle quelle;
    std::uint64_t generation;
    // The culture texts of that state where one differs from its world's
    // culture; none where all agree, as after every sweep.
    std::unique_ptr<Texte> texte;
    std::unique_ptr<Mitschrift> mitschrift; // the other course, where a step began one
    SchrittArt art = SchrittArt::Generation;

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

void SPIEL(RAUM& VON, RAUM& NACH) {
    StringGrid& monitor = *frmMain->Kulturmonitor;
    auto& gezeigt = frmMain->kulturText;
    GENERATION_GEZAEHLT(VON, NACH, frmMain->zufallsquelle(), frmMain->gezaehlt,
                        [&monitor, &gezeigt](std::int32_t x, std::int32_t y, const DAROZA& zelle) {
                            int& text = gezeigt[static_cast<std::size_t>(y - 1) * SPALTEN +
                                                static_cast<std::size_t>(x - 1)];
                            if (text == zelle.KULTUR) return;
                            text = zelle.KULTUR;
                            monitor.setCell(x - 1, y - 1, kulturText(zelle.KULTUR));
                        });
}

TfrmMain::TfrmMain(QWidget* parent, const Anfang& anfang)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmMain>()), saat_(anfang.saat.value_or(saatAusDerUhr())),
      anfangsWelt_(anfang.welt) {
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
    tmrAnimation->setInterval(40);
    connect(tmrAnimation, &Timer::timeout, this, &TfrmMain::Auswerten);
    tmrAnimation->setEnabled(true);
    aktionenAnlegen();

    FormCreate();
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
    offen_.reset();
    schritte_.clear(); // the states kept are the old source's
    zufall_ = std::move(quelle);
}

// The same source and the same steps as the runner's, so that a seed gives
// the runner's run generation for generation.
void TfrmMain::FormCreate() {
    zufall_ = std::make_unique<Mt19937Quelle>(saat_);
    RINGE_ABBAUEN(); // rings left by an earlier window
    AUFBAU();
    A = {};
    B = {};
    if (anfangsWelt_)
        A = *anfangsWelt_;
    else
        ZUFALL(A, *zufall_);
    generation_ = 0;
    Spielfeld->repaintCells();
    mitschriftBeginnen();
}

// The new generation is copied into A before the repaints, so that the screen
// always shows A, the newest generation, and a repaint the window system asks
// for between ticks draws the same generation as the rest.
void TfrmMain::Auswerten() {
    if (XA == nullptr) return; // closed: the rings are gone
    schrittAnlegen();
    SPIEL(A, B);
    A = B;
    ++generation_;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    mitschreiben();
    merken(static_cast<int>(SchrittArt::Generation));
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
    schrittAnlegen();
    auto vorher = std::make_unique<Mitschrift>(std::move(mitschrift));
    ZUFALL(A, *zufall_);
    generation_ = 0;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    mitschriftBeginnen();
    merken(static_cast<int>(SchrittArt::Neu), std::move(vorher));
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

void TfrmMain::aktionenAnlegen() {
    const auto aktion = [this](const char* text, const QKeySequence& taste, Wahl wahl) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setShortcut(taste);
        connect(a, &QAction::triggered, this, [this, wahl] { ausfuehren(wahl); });
        addAction(a); // the key works anywhere in the window
        return a;
    };
    actWeltSpeichern = aktion("Welt speichern…", QKeySequence::Save, Wahl::WeltSpeichern);
    actWeltOeffnen = aktion("Welt öffnen…", QKeySequence::Open, Wahl::WeltOeffnen);
    actBildSpeichern = aktion("Bild speichern…", QKeySequence(), Wahl::BildSpeichern);
    for (QWidget* gitter :
         {static_cast<QWidget*>(Spielfeld), static_cast<QWidget*>(Kulturmonitor)}) {
        gitter->addActions({actWeltSpeichern, actWeltOeffnen, actBildSpeichern});
        gitter->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    verlaufAnlegen();
    geschichteAnlegen();
    dateiWaehlen = [this](Wahl wahl) {
        const QString welten = QStringLiteral("Welten (*.txt);;Alle Dateien (*)");
        switch (wahl) {
        case Wahl::WeltSpeichern:
            return QFileDialog::getSaveFileName(this, QStringLiteral("Welt speichern"),
                                                QStringLiteral("welt.txt"), welten);
        case Wahl::WeltOeffnen:
            return QFileDialog::getOpenFileName(this, QStringLiteral("Welt öffnen"), QString(),
                                                welten);
        case Wahl::BildSpeichern:
            return QFileDialog::getSaveFileName(this, QStringLiteral("Bild speichern"),
                                                QStringLiteral("welt.png"),
                                                QStringLiteral("PNG-Bilder (*.png)"));
        }
        return QString();
    };
}

// What is saved is taken when the key is pressed, not when the dialog is
// confirmed: the timer may run on meanwhile, and the user keeps what was
// on the screen.
void TfrmMain::ausfuehren(Wahl wahl) {
    std::optional<QByteArray> inhalt;
    if (wahl == Wahl::WeltSpeichern) inhalt = weltText();
    QImage bild;
    if (wahl == Wahl::BildSpeichern) bild = gridsBild();
    const QString pfad = dateiWaehlen(wahl);
    wiederAktivieren();
    if (pfad.isEmpty()) return;
    std::optional<QString> fehler;
    if (wahl == Wahl::WeltOeffnen) {
        fehler = weltOeffnen(pfad);
    } else if (wahl == Wahl::WeltSpeichern) {
        fehler = ablegen(pfad, *inhalt);
    } else {
        fehler = bildAblegen(pfad, bild);
    }
    if (fehler) fehlerZeigen(*fehler);
}

void TfrmMain::fehlerZeigen(const QString& text) {
    auto* kasten =
        new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    kasten->setAttribute(Qt::WA_DeleteOnClose);
    connect(kasten, &QMessageBox::finished, this, &TfrmMain::wiederAktivieren);
    kasten->open();
}

// A dialog that closes leaves the keyboard to nobody where no window manager
// hands it back; the keys belong to the window again.
void TfrmMain::wiederAktivieren() {
    if (!isVisible()) return;
    activateWindow();
    if (QWidget* fokus = focusWidget()) fokus->setFocus(Qt::OtherFocusReason);
}

QByteArray TfrmMain::weltText() const {
    std::string text;
    weltdatei::kopfSchreiben({saat_, generation_}, text);
    weltdatei::schreiben(A, text);
    return QByteArray::fromStdString(text);
}

std::optional<QString> TfrmMain::weltSpeichern(const QString& pfad) const {
    return ablegen(pfad, weltText());
}

// The world from a file, at the generation its first line names (0 where
// it names none).
std::optional<QString> TfrmMain::weltOeffnen(const QString& pfad) {
    auto gelesen = weltdatei::laden(pfad.toStdString());
    if (const auto* fehler = std::get_if<aufruf::Fehler>(&gelesen))
        return QString::fromStdString(fehler->text);
    const weltdatei::Inhalt& inhalt = std::get<weltdatei::Inhalt>(gelesen);
    schrittAnlegen();
    auto vorher = std::make_unique<Mitschrift>(std::move(mitschrift));
    A = inhalt.welt;
    generation_ = inhalt.kopf.generation.value_or(0);
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    mitschriftBeginnen();
    merken(static_cast<int>(SchrittArt::Neu), std::move(vorher));
    return std::nullopt;
}

// Both grids as the window shows them, with the strip between them.
QImage TfrmMain::gridsBild() {
    return grab(Spielfeld->geometry().united(Kulturmonitor->geometry())).toImage();
}

std::optional<QString> TfrmMain::bildSpeichern(const QString& pfad) {
    return bildAblegen(pfad, gridsBild());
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

// Written beside the target and renamed into place, so that a failed save
// leaves neither a half-written file nor a temporary one.
std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt) {
    QSaveFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size() && datei.commit())
        return std::nullopt;
    return QStringLiteral("cannot write %1: %2").arg(pfad, datei.errorString());
}

std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild) {
    QByteArray png;
    QBuffer puffer(&png);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG"))
        return QStringLiteral("cannot make the picture for %1").arg(pfad);
    return ablegen(pfad, png);
}

bool qtAufDeutsch() {
    static QTranslator qtTexte;
    static const bool geladen =
        qtTexte.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&qtTexte);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return geladen;
}

// The pen and the history.

DAROZA TfrmMain::Stift::zelle() const {
    using enum Art;
    if (art == Leer) return {};
    const bool jung = art == JungWeiblich || art == JungMaennlich;
    const bool weiblich = art == JungWeiblich || art == AltWeiblich;
    return {jung ? JUNGTIER : ERWACHSEN, 0, weiblich ? WEIBLICH : MAENNLICH, kultur, macht};
}

void TfrmMain::geschichteAnlegen() {
    schritte_.setUndoLimit(SCHRITTE);
    const auto aktion = [this](const char* text, const QList<QKeySequence>& tasten) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setShortcuts(tasten);
        addAction(a);
        for (QWidget* gitter :
             {static_cast<QWidget*>(Spielfeld), static_cast<QWidget*>(Kulturmonitor)})
            gitter->addAction(a);
        return a;
    };
    actZeichnen = aktion("Zeichnen", {QKeySequence(Qt::CTRL | Qt::Key_D)});
    actZeichnen->setCheckable(true);
    connect(actZeichnen, &QAction::toggled, this, [this](bool an) {
        Spielfeld->setPen(an);
        Kulturmonitor->setPen(an);
        strichAbschliessen();
    });
    for (DrawGrid* gitter :
         {static_cast<DrawGrid*>(Spielfeld), static_cast<DrawGrid*>(Kulturmonitor)}) {
        connect(gitter, &DrawGrid::cellStroked, this, &TfrmMain::zeichnen);
        connect(gitter, &DrawGrid::strokeEnded, this, &TfrmMain::strichAbschliessen);
    }

    QList<QKeySequence> wieder = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& taste :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!wieder.contains(taste)) wieder.append(taste);
    actRueckgaengig = aktion("Rückgängig", QKeySequence::keyBindings(QKeySequence::Undo));
    actWiederholen = aktion("Wiederholen", wieder);
    actRueckgaengig->setEnabled(false);
    actWiederholen->setEnabled(false);
    connect(&schritte_, &QUndoStack::canUndoChanged, actRueckgaengig, &QAction::setEnabled);
    connect(&schritte_, &QUndoStack::canRedoChanged, actWiederholen, &QAction::setEnabled);
    connect(actRueckgaengig, &QAction::triggered, this, &TfrmMain::rueckgaengig);
    connect(actWiederholen, &QAction::triggered, this, &TfrmMain::wiederholen);
}

// The state before a step, taken where the history can keep it: with the
// standard source, whose engine can be copied.
void TfrmMain::schrittAnlegen() {
    strichAbschliessen();
    const auto* quelle = dynamic_cast<const Mt19937Quelle*>(zufall_.get());
    if (!geschichte || quelle == nullptr) {
        if (schritte_.count() > 0) schritte_.clear();
        return;
    }
    offen_ =
        std::make_unique<Schritt>(*this, A, *quelle, generation_, abweichendeTexte(kulturText, A));
}

void TfrmMain::merken(int art, std::unique_ptr<Mitschrift> vorher) {
    if (!offen_) return;
    offen_->art = static_cast<SchrittArt>(art);
    offen_->mitschrift = std::move(vorher);
    schritte_.push(offen_.release());
}

void TfrmMain::zeichnen(QPoint zelle) {
    if (XA == nullptr || zelle.x() < 0 || zelle.x() >= SPALTEN || zelle.y() < 0 ||
        zelle.y() >= ZEILEN)
        return;
    DAROZA& ziel = A(zelle.x() + 1, zelle.y() + 1);
    const DAROZA neu = stift.zelle();
    if (ziel == neu) return;
    if (!offen_) schrittAnlegen();
    ziel = neu;
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    mitschrift.ersetzen(sim::Zaehlung::von(A));
    if (verlauf_ != nullptr) verlauf_->zeigen();
}

void TfrmMain::strichAbschliessen() {
    if (offen_) merken(static_cast<int>(SchrittArt::Strich));
}

void TfrmMain::rueckgaengig() {
    strichAbschliessen();
    if (!schritte_.canUndo()) return;
    btnStoppClick();
    schritte_.undo();
}

void TfrmMain::wiederholen() {
    strichAbschliessen();
    if (schritte_.canRedo()) schritte_.redo();
}

void TfrmMain::tauschen(Schritt& s) {
    // Steps are only kept with the standard source.
    std::swap(static_cast<Mt19937Quelle&>(*zufall_), s.quelle);
    std::unique_ptr<Schritt::Texte> texte = abweichendeTexte(kulturText, A);
    std::swap(A, s.welt);
    std::swap(generation_, s.generation);
    for (int y = 0; y < ZEILEN; ++y)
        for (int x = 0; x < SPALTEN; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * SPALTEN + static_cast<std::size_t>(x);
            const int soll = s.texte ? (*s.texte)[i] : A(x + 1, y + 1).KULTUR;
            if (kulturText[i] == soll) continue;
            kulturText[i] = soll;
            Kulturmonitor->setCell(
                x, y, soll < 0 ? QString() : ::kulturText(static_cast<std::uint8_t>(soll)));
        }
    s.texte = std::move(texte);
    switch (s.art) {
    case SchrittArt::Generation:
        if (generation_ < s.generation)
            mitschrift.zurueck();
        else
            mitschrift.hinzu(generation_, sim::Zaehlung::von(A));
        break;
    case SchrittArt::Strich:
        mitschrift.ersetzen(sim::Zaehlung::von(A));
        break;
    case SchrittArt::Neu:
        std::swap(mitschrift, *s.mitschrift);
        break;
    }
    Spielfeld->repaintCells();
    Kulturmonitor->repaintCells();
    if (verlauf_ != nullptr) verlauf_->zeigen();
}

std::size_t TfrmMain::geschichteBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < schritte_.count(); ++i) {
        const auto& s = static_cast<const Schritt&>(*schritte_.command(i));
        bytes += sizeof(Schritt) + (s.texte ? sizeof(Schritt::Texte) : 0) +
                 (s.mitschrift ? s.mitschrift->bytes() : 0);
    }
    return bytes;
}

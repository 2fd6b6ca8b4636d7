/*
 * Shows the recorded course of the simulation as a table of counts and a chart, and holds the
 * controls for pace, stop condition and pen beside them. Zahlentafel paints the rows from the last
 * values handed to it, and Verlaufsdiagramm renders the chart on a worker thread, keeping at most
 * one job running and spacing renders NACHZEICHNEN_MS apart. Verlaufsfenster builds both with the
 * save buttons, the pace slider, the stop condition row and the pen row, and writes changes
 * straight into the Tempo, Halt and Stift it was given. Each zeigen call refreshes the table and
 * asks for a new chart. gitterVerfolgen lets it report the cell under the mouse, and platzNehmen
 * must run before resizing switches it between side by side and stacked.
 */
#include "umain/verlaufsfenster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "bilder/farben.h"
#include "bilder/verlaufsbild.h"
#include "umain/ablage.h"
#include "umain/halt.h"
#include "umain/stift.h"
#include "umain/tempo.h"
#include "widgets/gitter.h"

using dezezorizari::KULTUREN;

namespace {

// The table and the chart are painted at most this often, whatever the pace.
constexpr int NACHZEICHNEN_MS = 50;

// Pixel sizes: ZEILE is the height of a table row, FARBFELD the side of a colour swatch, RAND the
// margin around the table and between its parts.
constexpr int ZEILE = 18, FARBFELD = 14, RAND = 6;

} // namespace

Zahlentafel::Zahlentafel(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only stores the values; Verlaufsfenster::zeigen decides when the table is repainted, so a fast
// run does not repaint it on every call.
void Zahlentafel::setzen(std::uint64_t generation, const QString& saat,
                         const sim::Zaehlung& zaehlung) {
    generation_ = generation;
    saat_ = saat;
    zaehlung_ = zaehlung;
}

// Rows in painting order: generation, seed, one row per STUFENFELDER entry, then cultures 1 to
// KULTUREN. Status and sex are 1-based, hence the -1 when indexing SPIELFELD; the empty status has
// no sex and takes farben::LEER instead.
std::vector<Zahlentafel::Zeile> Zahlentafel::zeilen() const {
    const auto zahl = [](std::uint64_t n) { return QString::number(static_cast<qulonglong>(n)); };
    const auto deckend = [](std::uint32_t rgb) {
        return std::optional<QRgb>(farben::deckend(rgb));
    };
    const auto& sf = farben::SPIELFELD;
    std::vector<Zeile> z = {
        {QStringLiteral("Generation"), zahl(generation_), std::nullopt},
        {QStringLiteral("Saat"), saat_, std::nullopt},
    };
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER) {
        const std::uint32_t farbe = feld.status == dezezorizari::LEER
                                        ? farben::LEER
                                        : sf[feld.status - 1][feld.geschlecht - 1];
        z.push_back({QString::fromUtf8(feld.zeile), zahl(zaehlung_.*feld.wert), deckend(farbe)});
    }
    for (int k = 1; k <= KULTUREN; ++k)
        z.push_back({QStringLiteral("Kultur %1").arg(k), zahl(zaehlung_.kultur[k]),
                     deckend(farben::KULTUR[k])});
    return z;
}

// Width: three margins, the swatch, the widest row name and room for 20 digits, which holds any
// std::uint64_t count. Height: 7 + KULTUREN rows, two margins and the half-row gap that paintEvent
// leaves after the second row.
QSize Zahlentafel::sizeHint() const {
    const QFontMetrics fm(font());
    return {RAND * 3 + FARBFELD + fm.horizontalAdvance(QStringLiteral("Silberrücken, männlich")) +
                fm.horizontalAdvance(QStringLiteral("00000000000000000000")),
            RAND * 2 + ZEILE * (7 + KULTUREN) + ZEILE / 2};
}

void Zahlentafel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    int y = RAND;
    int nummer = 0;
    for (const Zeile& z : zeilen()) {
        // The third row and every row after it move down half a row.
        if (nummer++ == 2) y += ZEILE / 2; // the counts below the generation and the seed
        const QRect zeile(RAND, y, width() - 2 * RAND, ZEILE);
        if (z.farbe) {
            // The swatch is centred vertically in its row: (18 - 14) / 2 puts it 2 pixels below
            // the row's top. The outline is drawn one pixel smaller because drawRect covers one
            // pixel past the rectangle.
            const QRect feld(RAND, y + (ZEILE - FARBFELD) / 2, FARBFELD, FARBFELD);
            p.fillRect(feld, QColor(*z.farbe));
            p.setPen(Qt::black);
            p.drawRect(feld.adjusted(0, 0, -1, -1));
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(zeile.adjusted(FARBFELD + RAND, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   z.name);
        p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter, z.wert);
        y += ZEILE;
    }
}

// pause_ is started after each finished render; when it times out, a request that came in
// meanwhile gets one new render.
Verlaufsdiagramm::Verlaufsdiagramm(const Mitschrift& mitschrift, QWidget* parent)
    : QWidget(parent), mitschrift_(mitschrift) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(Verlaufsfenster::DIAGRAMM_MINDESTENS);
    pause_.setSingleShot(true);
    pause_.setInterval(NACHZEICHNEN_MS);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (veraltet_) anstossen();
    });
}

QSize Verlaufsdiagramm::sizeHint() const {
    return {verlaufsbild::BREITE * 7 / 10, verlaufsbild::HOEHE * 7 / 10};
}

// The job's lambda holds this and posts fertig to it, so the job must be finished before the
// object goes.
Verlaufsdiagramm::~Verlaufsdiagramm() {
    if (arbeit_.valid()) arbeit_.wait(); // it paints nothing of ours, but posts to us
}

// Always draws at the chart's full size and then scales down, keeping the aspect ratio; an empty
// size, as before the first layout, returns the full-size picture. It only uses its arguments, so
// the worker thread may call it.
QImage Verlaufsdiagramm::malen(const sim::Verlauf& verlauf, QSize groesse) {
    QImage bild(verlaufsbild::BREITE, verlaufsbild::HOEHE, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    verlaufsbild::vorbereiten(p);
    verlaufsbild::zeichnen(p, bild.rect(), verlauf);
    p.end();
    if (groesse == bild.size() || groesse.isEmpty()) return bild;
    return bild.scaled(groesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// While a job runs or the pause lasts, a request only marks the picture as stale; fertig and the
// pause's timeout pick it up. For example, three requests during one render cause one more render,
// after the pause.
void Verlaufsdiagramm::anstossen() {
    if (arbeit_.valid() || pause_.isActive()) {
        veraltet_ = true;
        return;
    }
    veraltet_ = false;
    arbeit_ =
        std::async(std::launch::async, [this, verlauf = mitschrift_.verlauf(), groesse = size()] {
            QImage bild = malen(verlauf, groesse);
            // Queued to the GUI thread; if fertig runs before the lambda has returned, its get()
            // waits for the picture.
            QMetaObject::invokeMethod(this, &Verlaufsdiagramm::fertig, Qt::QueuedConnection);
            return bild;
        });
}

// get() leaves the future invalid, and that is what lets anstossen start the next job; a queued
// call arriving with no job pending does nothing.
void Verlaufsdiagramm::fertig() {
    if (!arbeit_.valid()) return;
    bild_ = arbeit_.get();
    update();
    pause_.start();
}

// True only when no job is running, no request is waiting and a picture exists.
bool Verlaufsdiagramm::aktuell() const {
    return !arbeit_.valid() && !veraltet_ && !bild_.isNull();
}

void Verlaufsdiagramm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (bild_.isNull()) return;
    // The picture is fitted into the widget with its aspect ratio kept and centred; equal sizes
    // are copied pixel for pixel.
    QRect ziel(QPoint(), bild_.size().scaled(size(), Qt::KeepAspectRatio));
    ziel.moveCenter(rect().center());
    if (ziel.size() == bild_.size())
        p.drawImage(ziel.topLeft(), bild_);
    else
        p.drawImage(ziel, bild_); // until the picture of the new size is ready
}

// A hidden chart is not rendered; Verlaufsfenster::showEvent starts the render once it is shown.
void Verlaufsdiagramm::resizeEvent(QResizeEvent*) {
    if (isVisible()) anstossen();
}

// saat is asked again on every zeigen, so the Saat row follows the main window. The stored
// references to mitschrift, stift, takt and halt are used by the connections for the window's
// whole life, so those objects must outlive it.
Verlaufsfenster::Verlaufsfenster(QWidget& haupt, std::function<QString()> saat,
                                 const Mitschrift& mitschrift, Stift& stift, Tempo& takt,
                                 Halt& halt)
    : QWidget(&haupt, Qt::Window), saat_(std::move(saat)), mitschrift_(mitschrift) {
    setWindowTitle(QStringLiteral("Dazodizi – Verlauf"));
    tafel = new Zahlentafel(this);
    tafel->setMinimumSize(tafel->sizeHint()); // every row readable
    diagramm = new Verlaufsdiagramm(mitschrift, this);
    auto* daten = new QPushButton(QStringLiteral("Daten speichern…"), this);
    auto* bildKnopf = new QPushButton(QStringLiteral("Bild speichern…"), this);
    tempo = new QSlider(Qt::Horizontal, this);
    // Slider positions are indices of Tempo::TEMPI and are passed to Tempo::setzen unchanged.
    tempo->setRange(0, static_cast<int>(Tempo::TEMPI.size()) - 1);
    tempo->setPageStep(1);
    tempo->setTickPosition(QSlider::TicksBelow);
    tempoAnzeige = new QLabel(this);
    int tempoBreite = 0;
    for (std::size_t stufe = 0; stufe < Tempo::STUFEN.size(); ++stufe)
        tempoBreite =
            std::max(tempoBreite, QFontMetrics(font()).horizontalAdvance(Tempo::text(stufe)));
    tempoAnzeige->setMinimumWidth(tempoBreite + RAND);
    auto* tempoName = new QLabel(QStringLiteral("&Tempo"), this);
    tempoName->setBuddy(tempo);

    auto* links = new QVBoxLayout;
    links->addWidget(tafel);
    links->addStretch();
    links->addWidget(daten);
    links->addWidget(bildKnopf);
    auto* oben = new QBoxLayout(QBoxLayout::LeftToRight);
    // Kept so that anordnen can switch the table-and-chart row between side by side and stacked.
    oben_ = oben;
    oben->addLayout(links);
    oben->addWidget(diagramm, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(tempoName);
    unten->addWidget(tempo, 1);
    unten->addWidget(tempoAnzeige);
    zeigerZeile = new QLabel(this);
    zeigerZeile->setMinimumHeight(QFontMetrics(font()).height());
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(oben, 1);
    alles->addWidget(zeigerZeile);
    alles->addLayout(unten);

    anhalten = new QComboBox(this);
    // A combo box index is taken as a Halt::Art value in both directions, so the entries follow
    // the order of Halt::NAMEN.
    for (const char* name : Halt::NAMEN) anhalten->addItem(QString::fromUtf8(name));
    anhaltenKulturen = new QSpinBox(this);
    anhaltenKulturen->setRange(0, static_cast<int>(Halt::MEHR_KULTUREN_NICHT));
    anhaltenGeneration = new QSpinBox(this);
    // haltZeigen caps a larger stop generation at INT_MAX for display.
    anhaltenGeneration->setRange(0, INT_MAX);
    auto* anhaltenName = new QLabel(QStringLiteral("&Anhalten bei"), this);
    anhaltenName->setBuddy(anhalten);
    auto* anhaltenZeile = new QHBoxLayout;
    anhaltenZeile->addWidget(anhaltenName);
    anhaltenZeile->addWidget(anhalten);
    anhaltenZeile->addWidget(anhaltenKulturen);
    anhaltenZeile->addWidget(anhaltenGeneration);
    anhaltenZeile->addStretch();
    alles->addLayout(anhaltenZeile);
    // K and G where the condition takes them.
    const auto haltZeigen = [this, &halt] {
        // The blockers keep these writes from firing the handlers below, which would write the
        // same values back into halt.
        const QSignalBlocker a(anhalten), k(anhaltenKulturen), g(anhaltenGeneration);
        anhalten->setCurrentIndex(static_cast<int>(halt.art));
        anhaltenKulturen->setValue(static_cast<int>(halt.kulturen));
        anhaltenGeneration->setValue(
            static_cast<int>(std::min<std::uint64_t>(halt.generation, INT_MAX)));
        anhaltenKulturen->setEnabled(halt.art == Halt::Art::HoechstensKulturen);
        anhaltenGeneration->setEnabled(halt.art == Halt::Art::Generation);
    };
    haltZeigen();
    // After the kind changes, haltZeigen runs again so that only the spin box this kind uses is
    // enabled.
    connect(anhalten, &QComboBox::currentIndexChanged, this, [&halt, haltZeigen](int i) {
        halt.art = static_cast<Halt::Art>(i);
        haltZeigen();
    });
    connect(anhaltenKulturen, &QSpinBox::valueChanged, this,
            [&halt](int k) { halt.kulturen = static_cast<unsigned>(k); });
    connect(anhaltenGeneration, &QSpinBox::valueChanged, this,
            [&halt](int g) { halt.generation = static_cast<std::uint64_t>(g); });

    stiftArt = new QComboBox(this);
    // A pen kind's index is cast to Stift::Art, so the combo box follows the order of
    // STUFENFELDER.
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER)
        stiftArt->addItem(QString::fromUtf8(feld.stift));
    stiftArt->setCurrentIndex(static_cast<int>(stift.wahl.art));
    // Makes a labelled spin box limited to 1 to KULTUREN; both Kultur and Macht use it, so Macht
    // has the same range.
    const auto zahl = [this](const char* name, int wert, QHBoxLayout* zeile) {
        auto* feld = new QSpinBox(this);
        feld->setRange(1, KULTUREN);
        feld->setValue(wert);
        auto* beschriftung = new QLabel(QString::fromUtf8(name), this);
        beschriftung->setBuddy(feld);
        zeile->addWidget(beschriftung);
        zeile->addWidget(feld);
        return feld;
    };
    // The pen's kind, then its numbers and the button: one row, or two
    // where the window is narrow.
    auto* stiftArtZeile = new QHBoxLayout;
    auto* stiftName = new QLabel(QStringLiteral("Sti&ft"), this);
    stiftName->setBuddy(stiftArt);
    stiftArtZeile->addWidget(stiftName);
    stiftArtZeile->addWidget(stiftArt);
    auto* stiftZeile = new QHBoxLayout;
    stiftKultur = zahl("&Kultur", stift.wahl.kultur, stiftZeile);
    stiftMacht = zahl("&Macht", stift.wahl.macht, stiftZeile);
    auto* zeichnen = new QToolButton(this);
    zeichnen->setDefaultAction(stift.actZeichnen);
    stiftZeile->addWidget(zeichnen);
    stiftZeile->addStretch();
    // Switched together with oben_ in anordnen.
    stift_ = new QBoxLayout(QBoxLayout::LeftToRight);
    stift_->addLayout(stiftArtZeile);
    stift_->addLayout(stiftZeile, 1);
    alles->addLayout(stift_);
    // The arrangement follows the window's size, which is the user's.
    alles->setSizeConstraint(QLayout::SetNoConstraint);
    connect(stiftArt, &QComboBox::currentIndexChanged, this,
            [&stift](int i) { stift.wahl.art = static_cast<Stift::Art>(i); });
    connect(stiftKultur, &QSpinBox::valueChanged, this,
            [&stift](int k) { stift.wahl.kultur = static_cast<std::uint8_t>(k); });
    connect(stiftMacht, &QSpinBox::valueChanged, this,
            [&stift](int m) { stift.wahl.macht = static_cast<std::uint8_t>(m); });

    connect(daten, &QPushButton::clicked, this, [this] { speichern(Wahl::Daten); });
    connect(bildKnopf, &QPushButton::clicked, this, [this] { speichern(Wahl::Bild); });
    // Moving the slider sets the pace; tempoZeigen blocks this signal while it shows a pace that
    // was set elsewhere.
    connect(tempo, &QSlider::valueChanged, this,
            [&takt](int stufe) { takt.setzen(static_cast<std::size_t>(stufe)); });
    // The file choice is kept in a member function object and called by speichern. The data
    // dialog's title carries datenHinweis when it is not empty.
    dateiWaehlen = [this](Wahl wahl) {
        const QString hinweis = datenHinweis();
        if (wahl == Wahl::Daten)
            return QFileDialog::getSaveFileName(
                this,
                hinweis.isEmpty() ? QStringLiteral("Daten speichern")
                                  : QStringLiteral("Daten speichern – ") + hinweis,
                QStringLiteral("verlauf.csv"), QStringLiteral("CSV-Dateien (*.csv)"));
        return QFileDialog::getSaveFileName(this, QStringLiteral("Bild speichern"),
                                            QStringLiteral("verlauf.png"),
                                            QStringLiteral("PNG-Bilder (*.png)"));
    };
    // Sets the gap between table repaints: zeigen repaints at once, and this timer repaints once
    // more when the gap ends, with whatever values came in meanwhile.
    nachzeichnen_.setSingleShot(true);
    nachzeichnen_.setInterval(NACHZEICHNEN_MS);
    connect(&nachzeichnen_, &QTimer::timeout, tafel, qOverload<>(&QWidget::update));
    tempoZeigen(takt.stufe());
    zeigen();
}

// The table's values are always updated, even while the window is hidden. The chart throttles
// itself, and the table is repainted here only when no gap is running.
void Verlaufsfenster::zeigen() {
    zeigerZeigen();
    const Mitschrift& m = mitschrift_;
    tafel->setzen(m.generation(), saat_(), m.zaehlung());
    if (!isVisible()) return;
    diagramm->anstossen();
    if (nachzeichnen_.isActive()) return;
    tafel->update();
    nachzeichnen_.start(); // the table again once the pause is over
}

void Verlaufsfenster::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    diagramm->anstossen();
}

// Blocking the slider's signal keeps a pace shown from being set again through Tempo::setzen.
void Verlaufsfenster::tempoZeigen(std::size_t stufe) {
    const QSignalBlocker still(tempo);
    tempo->setValue(static_cast<int>(stufe));
    tempoAnzeige->setText(Tempo::text(stufe));
}

// A part goes below everything else in the window. Its arrangement callback is called once with
// the current arrangement and kept, so anordnen can rearrange it later.
void Verlaufsfenster::anfuegen(QWidget* teil, std::function<void(Anordnung)> anordnen) {
    static_cast<QBoxLayout*>(layout())->addWidget(teil);
    if (!anordnen) return;
    anordnen(anordnung_);
    teileAnordnen_.push_back(std::move(anordnen));
}

// Always at the chart's full size, whatever the widget's size on screen, and drawn at once on the
// calling thread.
QImage Verlaufsfenster::bild() const {
    return Verlaufsdiagramm::malen(mitschrift_.verlauf(),
                                   QSize(verlaufsbild::BREITE, verlaufsbild::HOEHE));
}

// Writes the course's CSV up to generation bis into pfad; ablegen gives back an error text or
// nothing.
std::optional<QString> Verlaufsfenster::datenSpeichern(const QString& pfad,
                                                       std::uint64_t bis) const {
    return ablegen(pfad, [this, bis](const Mitschrift::Schreiben& schreiben) {
        return mitschrift_.csv(schreiben, bis);
    });
}

QString Verlaufsfenster::datenHinweis() const {
    return mitschrift_.luecke(mitschrift_.generation());
}

std::optional<QString> Verlaufsfenster::bildSpeichern(const QString& pfad) const {
    return bildAblegen(pfad, bild());
}

// What is saved is taken when the button is pressed, as the main window's
// saves do. The keyboard goes back to the window that had it: this one, or
// the main window where a click alone pressed the button.
void Verlaufsfenster::speichern(Wahl wahl) {
    // The data up to the generation shown now, written from the course as it goes.
    const std::uint64_t bis = mitschrift_.generation();
    // The picture is taken before the dialog opens, because the modal dialog runs its own event
    // loop, and ticks during it may make the course longer.
    const QImage b = wahl == Wahl::Bild ? bild() : QImage();
    QWidget* aktiv = QApplication::activeWindow();
    // The QPointer becomes null if that window is destroyed while the dialog is open; then the
    // keyboard goes back to this window.
    const QPointer<QWidget> hatte = aktiv != nullptr ? aktiv : this;
    const QString pfad = dateiWaehlen(wahl);
    QWidget& zurueck = hatte != nullptr ? *hatte : *this;
    wiederAktivieren(zurueck);
    if (pfad.isEmpty()) return;
    std::optional<QString> fehler;
    if (wahl == Wahl::Daten) {
        fehler = datenSpeichern(pfad, bis);
    } else {
        fehler = bildAblegen(pfad, b);
    }
    if (fehler) fehlerZeigen(*this, zurueck, *fehler);
}

// Finds the STUFENFELDER entry with the record's status. The empty status is named alone; any
// other status needs the matching sex too, and then shows age, culture and power.
QString Verlaufsfenster::zellText(int spalte, int zeile, const dezezorizari::DAROZA& d) {
    const QString ort = QStringLiteral("Spalte %1, Zeile %2: ").arg(spalte).arg(zeile);
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER) {
        if (feld.status != d.STATUS) continue;
        if (feld.status == dezezorizari::LEER) return ort + QString::fromUtf8(feld.stift);
        if (feld.geschlecht == d.GESCHLECHT)
            return ort + QStringLiteral("%1, Alter %2, Kultur %3, Macht %4")
                             .arg(QString::fromUtf8(feld.stift))
                             .arg(d.ALTER)
                             .arg(d.KULTUR)
                             .arg(d.MACHT);
    }
    // A record the rules never make, as a file may hold it.
    return ort + QStringLiteral("Status %1, Geschlecht %2, Alter %3, Kultur %4, Macht %5")
                     .arg(d.STATUS)
                     .arg(d.GESCHLECHT)
                     .arg(d.ALTER)
                     .arg(d.KULTUR)
                     .arg(d.MACHT);
}

void Verlaufsfenster::gitterVerfolgen(std::initializer_list<DrawGrid*> gitter) {
    for (DrawGrid* g : gitter) {
        gitter_.push_back(g);
        g->setMouseTracking(true); // moves without a button, which the grid itself ignores
        // The filter lets this window see the grid's mouse events before the grid does.
        g->installEventFilter(this);
    }
}

// Events always go on to the grid; the filter only watches moves and leaves.
bool Verlaufsfenster::eventFilter(QObject* objekt, QEvent* event) {
    const auto gitter = std::find(gitter_.begin(), gitter_.end(), objekt);
    if (gitter != gitter_.end()) {
        if (event->type() == QEvent::MouseMove) {
            zeiger_ = (*gitter)->cellAt(static_cast<QMouseEvent*>(event)->position());
            zeigerZeigen();
        } else if (event->type() == QEvent::Leave) {
            zeiger_.reset();
            zeigerZeigen();
        }
    }
    return QWidget::eventFilter(objekt, event);
}

// From the world as it is now, so that the line follows it.
void Verlaufsfenster::zeigerZeigen() {
    // Grid cells are 0-based and the world A is 1-based: the cell at grid (0,0) reads A(1,1) and
    // is shown as Spalte 1, Zeile 1.
    const QString text = zeiger_ ? zellText(zeiger_->x() + 1, zeiger_->y() + 1,
                                            dezezorizari::A(zeiger_->x() + 1, zeiger_->y() + 1))
                                 : QString();
    // The label is set only when the text changes, so moving within one cell changes nothing.
    if (zeigerZeile->text() != text) zeigerZeile->setText(text);
}

// Accepting the close hides the window; geschlossen tells the owner so it can, for example,
// uncheck its action.
void Verlaufsfenster::closeEvent(QCloseEvent* event) {
    event->accept();
    emit geschlossen();
}

// Does nothing if the arrangement is unchanged. Otherwise it turns both box rows and calls every
// part added through anfuegen.
void Verlaufsfenster::anordnen(Anordnung anordnung) {
    if (anordnung_ == anordnung) return;
    anordnung_ = anordnung;
    const auto richtung =
        anordnung == Anordnung::Nebeneinander ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    oben_->setDirection(richtung);
    stift_->setDirection(richtung);
    for (const auto& teil : teileAnordnen_) teil(anordnung);
}

// Turns the window to the given arrangement just long enough to read the layout's minimum and
// preferred sizes, then turns it back. invalidate makes the layout compute again with the new
// direction.
Verlaufsfenster::Masse Verlaufsfenster::masse(Anordnung anordnung) {
    const Anordnung war = anordnung_;
    anordnen(anordnung);
    layout()->invalidate();
    Masse m{layout()->totalMinimumSize(), layout()->totalSizeHint()};
    anordnen(war);
    layout()->invalidate();
    return m;
}

// masse_ stays empty until platzNehmen. After that, side by side is used only while the window is
// at least that arrangement's minimum in both width and height.
void Verlaufsfenster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!masse_) return;
    const QSize neben = (*masse_)[0].mindest;
    anordnen(width() >= neben.width() && height() >= neben.height() ? Anordnung::Nebeneinander
                                                                    : Anordnung::Untereinander);
}

// The minimum size is the smaller of the two minimums in each dimension, so the user can shrink
// the window into either arrangement. The frame margins come from the difference between frame and
// client geometry, and without a screen the main window's frame size stands in for the screen.
void Verlaufsfenster::platzNehmen(const QWidget& haupt) {
    masse_ = std::array<Masse, 2>{masse(Anordnung::Nebeneinander), masse(Anordnung::Untereinander)};
    const QSize kleinste = (*masse_)[0].mindest.boundedTo((*masse_)[1].mindest);
    setMinimumSize(kleinste);
    const QRect schirm = haupt.screen() != nullptr ? haupt.screen()->availableGeometry()
                                                   : QRect(QPoint(), haupt.frameGeometry().size());
    const QRect innen = haupt.geometry(), aussen = haupt.frameGeometry();
    const QMargins rahmen(innen.left() - aussen.left(), innen.top() - aussen.top(),
                          aussen.right() - innen.right(), aussen.bottom() - innen.bottom());
    const Platz p = platzFinden(schirm, aussen, rahmen, *masse_);
    anordnen(p.anordnung);
    setGeometry(p.geometrie);
}

namespace {

// The part of `a` that `b` covers.
long long bedeckt(const QRect& a, const QRect& b) {
    // Overlap area, 0 when the rectangles do not meet; long long keeps width times height from
    // overflowing int.
    const QRect s = a.intersected(b);
    return s.isEmpty() ? 0 : static_cast<long long>(s.width()) * s.height();
}

} // namespace

// Works with outer (frame) rectangles and returns the client rectangle, moved by the left and top
// frame margins and shrunk by the frame.
Verlaufsfenster::Platz Verlaufsfenster::platzFinden(const QRect& schirm, const QRect& haupt,
                                                    const QMargins& rahmen,
                                                    const std::array<Masse, 2>& masse) {
    constexpr int ABSTAND = 8;
    const QSize zugabe(rahmen.left() + rahmen.right(), rahmen.top() + rahmen.bottom());
    constexpr std::array<Anordnung, 2> ANORDNUNGEN = {Anordnung::Nebeneinander,
                                                      Anordnung::Untereinander};
    // The room right, left, below and above the main window. The window
    // stands against the main window, level with its top or left edge as
    // far as the room lets it.
    enum class Seite { Rechts, Links, Unten, Oben };
    const auto raum = [&schirm, &haupt](Seite seite) {
        QRect r = schirm;
        switch (seite) {
        case Seite::Rechts:
            // QRect::right() is left + width - 1, hence the + 1 to start past the main window's
            // edge.
            r.setLeft(haupt.right() + 1 + ABSTAND);
            break;
        case Seite::Links:
            r.setRight(haupt.left() - 1 - ABSTAND);
            break;
        case Seite::Unten:
            r.setTop(haupt.bottom() + 1 + ABSTAND);
            break;
        case Seite::Oben:
            r.setBottom(haupt.top() - 1 - ABSTAND);
            break;
        }
        return r;
    };
    // Sides in the order right, left, below, above; on each side, side by side before stacked. The
    // first that fits at its minimum size wins.
    for (const Seite seite : {Seite::Rechts, Seite::Links, Seite::Unten, Seite::Oben}) {
        const QRect f = raum(seite);
        for (std::size_t a = 0; a < ANORDNUNGEN.size(); ++a) {
            const QSize platz = f.size() - zugabe;
            if (f.isEmpty() || platz.width() < masse[a].mindest.width() ||
                platz.height() < masse[a].mindest.height())
                continue;
            // Preferred size, no larger than the room, no smaller than the minimum, plus the
            // frame. For example, preferred 800x500, room 600x900 and minimum 400x300 give
            // 600x500.
            const QSize aussen =
                masse[a].wunsch.boundedTo(platz).expandedTo(masse[a].mindest) + zugabe;
            // The check above makes the upper bound at least f.left() (or f.top()), as std::clamp
            // needs. The window then lines up with the main window's top or left edge, and the
            // side pins the other coordinate against the main window.
            int x = std::clamp(haupt.left(), f.left(), f.right() + 1 - aussen.width());
            int y = std::clamp(haupt.top(), f.top(), f.bottom() + 1 - aussen.height());
            if (seite == Seite::Rechts) x = f.left();
            if (seite == Seite::Links) x = f.right() + 1 - aussen.width();
            if (seite == Seite::Unten) y = f.top();
            if (seite == Seite::Oben) y = f.bottom() + 1 - aussen.height();
            return {QRect(QPoint(x + rahmen.left(), y + rahmen.top()), aussen - zugabe),
                    ANORDNUNGEN[a]};
        }
    }
    // No room beside it: at the least size, where it covers least; the
    // screen's corners and edges and the main window's sides are tried. An
    // arrangement the screen shows whole goes before one it would cut.
    const auto ganz = [&](std::size_t a) {
        // True when the arrangement's minimum outer size fits on the screen.
        const QSize aussen = masse[a].mindest + zugabe;
        return aussen.width() <= schirm.width() && aussen.height() <= schirm.height();
    };
    // If either arrangement fits whole, one that does not is never chosen; if neither fits, both
    // are tried, so at least one always is.
    const bool eineGanz = ganz(0) || ganz(1);
    Platz bester{};
    long long wenigste = -1;
    for (std::size_t a = 0; a < ANORDNUNGEN.size(); ++a) {
        if (eineGanz && !ganz(a)) continue;
        // Bounded by the screen's size so that each clamp's upper bound stays at least its lower
        // bound.
        const QSize aussen = (masse[a].mindest + zugabe).boundedTo(schirm.size());
        // Candidates: screen left, screen right, right of the main window, left of it. Rows:
        // screen top, screen bottom, level with the main window's top, below it. That gives 16
        // positions for each arrangement.
        const int xs[] = {schirm.left(), schirm.right() + 1 - aussen.width(),
                          std::clamp(haupt.right() + 1 + ABSTAND, schirm.left(),
                                     schirm.right() + 1 - aussen.width()),
                          std::clamp(haupt.left() - ABSTAND - aussen.width(), schirm.left(),
                                     schirm.right() + 1 - aussen.width())};
        const int ys[] = {
            schirm.top(), schirm.bottom() + 1 - aussen.height(),
            std::clamp(haupt.top(), schirm.top(), schirm.bottom() + 1 - aussen.height()),
            std::clamp(haupt.bottom() + 1 + ABSTAND, schirm.top(),
                       schirm.bottom() + 1 - aussen.height())};
        for (const int y : ys)
            for (const int x : xs) {
                const QRect r(QPoint(x, y), aussen);
                const long long n = bedeckt(r, haupt);
                // The first candidate is always taken, since wenigste starts at -1; later ones
                // replace it only if they cover strictly less, so ties keep the earlier one.
                if (wenigste >= 0 && n >= wenigste) continue;
                wenigste = n;
                bester = {QRect(r.topLeft() + QPoint(rahmen.left(), rahmen.top()), aussen - zugabe),
                          ANORDNUNGEN[a]};
            }
    }
    return bester;
}

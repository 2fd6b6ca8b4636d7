#include "umain/verlaufsfenster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "bilder/farben.h"
#include "bilder/verlaufsbild.h"
#include "umain/ablage.h"
#include "umain/stift.h"
#include "umain/tempo.h"

using dezezorizari::KULTUREN;

namespace {

// The table and the chart are painted at most this often, whatever the pace.
constexpr int NACHZEICHNEN_MS = 50;

constexpr int ZEILE = 18, FARBFELD = 14, RAND = 6;

} // namespace

Zahlentafel::Zahlentafel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Zahlentafel::setzen(std::uint64_t generation, std::uint64_t saat,
                         const sim::Zaehlung& zaehlung) {
    generation_ = generation;
    saat_ = saat;
    zaehlung_ = zaehlung;
}

std::vector<Zahlentafel::Zeile> Zahlentafel::zeilen() const {
    const auto zahl = [](std::uint64_t n) { return QString::number(static_cast<qulonglong>(n)); };
    const auto deckend = [](std::uint32_t rgb) {
        return std::optional<QRgb>(farben::deckend(rgb));
    };
    const auto& sf = farben::SPIELFELD;
    std::vector<Zeile> z = {
        {QStringLiteral("Generation"), zahl(generation_), std::nullopt},
        {QStringLiteral("Saat"), zahl(saat_), std::nullopt},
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
        if (nummer++ == 2) y += ZEILE / 2; // the counts below the generation and the seed
        const QRect zeile(RAND, y, width() - 2 * RAND, ZEILE);
        if (z.farbe) {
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

Verlaufsdiagramm::Verlaufsdiagramm(const Mitschrift& mitschrift, QWidget* parent)
    : QWidget(parent), mitschrift_(mitschrift) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(verlaufsbild::BREITE / 2, verlaufsbild::HOEHE / 2);
    pause_.setSingleShot(true);
    pause_.setInterval(NACHZEICHNEN_MS);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (veraltet_) anstossen();
    });
}

QSize Verlaufsdiagramm::sizeHint() const {
    return {verlaufsbild::BREITE * 7 / 10, verlaufsbild::HOEHE * 7 / 10};
}

Verlaufsdiagramm::~Verlaufsdiagramm() {
    if (arbeit_.valid()) arbeit_.wait(); // it paints nothing of ours, but posts to us
}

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

void Verlaufsdiagramm::anstossen() {
    if (arbeit_.valid() || pause_.isActive()) {
        veraltet_ = true;
        return;
    }
    veraltet_ = false;
    arbeit_ =
        std::async(std::launch::async, [this, verlauf = mitschrift_.verlauf(), groesse = size()] {
            QImage bild = malen(verlauf, groesse);
            QMetaObject::invokeMethod(this, &Verlaufsdiagramm::fertig, Qt::QueuedConnection);
            return bild;
        });
}

void Verlaufsdiagramm::fertig() {
    if (!arbeit_.valid()) return;
    bild_ = arbeit_.get();
    update();
    pause_.start();
}

bool Verlaufsdiagramm::aktuell() const {
    return !arbeit_.valid() && !veraltet_ && !bild_.isNull();
}

void Verlaufsdiagramm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (bild_.isNull()) return;
    QRect ziel(QPoint(), bild_.size().scaled(size(), Qt::KeepAspectRatio));
    ziel.moveCenter(rect().center());
    if (ziel.size() == bild_.size())
        p.drawImage(ziel.topLeft(), bild_);
    else
        p.drawImage(ziel, bild_); // until the picture of the new size is ready
}

void Verlaufsdiagramm::resizeEvent(QResizeEvent*) {
    if (isVisible()) anstossen();
}

Verlaufsfenster::Verlaufsfenster(QWidget& haupt, std::uint64_t saat, const Mitschrift& mitschrift,
                                 Stift& stift, Tempo& takt)
    : QWidget(&haupt, Qt::Window), saat_(saat), mitschrift_(mitschrift) {
    setWindowTitle(QStringLiteral("Dazodizi – Verlauf"));
    tafel = new Zahlentafel(this);
    diagramm = new Verlaufsdiagramm(mitschrift, this);
    auto* daten = new QPushButton(QStringLiteral("Daten speichern…"), this);
    auto* bildKnopf = new QPushButton(QStringLiteral("Bild speichern…"), this);
    tempo = new QSlider(Qt::Horizontal, this);
    tempo->setRange(0, static_cast<int>(Tempo::TEMPI.size()) - 1);
    tempo->setPageStep(1);
    tempo->setTickPosition(QSlider::TicksBelow);
    tempoAnzeige = new QLabel(this);
    tempoAnzeige->setMinimumWidth(
        QFontMetrics(font()).horizontalAdvance(Tempo::text(Tempo::TEMPI.size() - 1)) + RAND);
    auto* tempoName = new QLabel(QStringLiteral("&Tempo"), this);
    tempoName->setBuddy(tempo);

    auto* links = new QVBoxLayout;
    links->addWidget(tafel);
    links->addStretch();
    links->addWidget(daten);
    links->addWidget(bildKnopf);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links);
    oben->addWidget(diagramm, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(tempoName);
    unten->addWidget(tempo, 1);
    unten->addWidget(tempoAnzeige);
    auto* alles = new QVBoxLayout(this);
    alles->addLayout(oben, 1);
    alles->addLayout(unten);

    stiftArt = new QComboBox(this);
    for (const sim::Stufenfeld& feld : sim::STUFENFELDER)
        stiftArt->addItem(QString::fromUtf8(feld.stift));
    stiftArt->setCurrentIndex(static_cast<int>(stift.wahl.art));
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
    auto* stiftZeile = new QHBoxLayout;
    auto* stiftName = new QLabel(QStringLiteral("Sti&ft"), this);
    stiftName->setBuddy(stiftArt);
    stiftZeile->addWidget(stiftName);
    stiftZeile->addWidget(stiftArt);
    stiftKultur = zahl("&Kultur", stift.wahl.kultur, stiftZeile);
    stiftMacht = zahl("&Macht", stift.wahl.macht, stiftZeile);
    auto* zeichnen = new QToolButton(this);
    zeichnen->setDefaultAction(stift.actZeichnen);
    stiftZeile->addWidget(zeichnen);
    stiftZeile->addStretch();
    alles->addLayout(stiftZeile);
    connect(stiftArt, &QComboBox::currentIndexChanged, this,
            [&stift](int i) { stift.wahl.art = static_cast<Stift::Art>(i); });
    connect(stiftKultur, &QSpinBox::valueChanged, this,
            [&stift](int k) { stift.wahl.kultur = static_cast<std::uint8_t>(k); });
    connect(stiftMacht, &QSpinBox::valueChanged, this,
            [&stift](int m) { stift.wahl.macht = static_cast<std::uint8_t>(m); });

    connect(daten, &QPushButton::clicked, this, [this] { speichern(Wahl::Daten); });
    connect(bildKnopf, &QPushButton::clicked, this, [this] { speichern(Wahl::Bild); });
    connect(tempo, &QSlider::valueChanged, this,
            [&takt](int stufe) { takt.setzen(static_cast<std::size_t>(stufe)); });
    dateiWaehlen = [this](Wahl wahl) {
        if (wahl == Wahl::Daten)
            return QFileDialog::getSaveFileName(this, QStringLiteral("Daten speichern"),
                                                QStringLiteral("verlauf.csv"),
                                                QStringLiteral("CSV-Dateien (*.csv)"));
        return QFileDialog::getSaveFileName(this, QStringLiteral("Bild speichern"),
                                            QStringLiteral("verlauf.png"),
                                            QStringLiteral("PNG-Bilder (*.png)"));
    };
    nachzeichnen_.setSingleShot(true);
    nachzeichnen_.setInterval(NACHZEICHNEN_MS);
    connect(&nachzeichnen_, &QTimer::timeout, tafel, qOverload<>(&QWidget::update));
    tempoZeigen(takt.stufe());
    zeigen();
}

void Verlaufsfenster::zeigen() {
    const Mitschrift& m = mitschrift_;
    tafel->setzen(m.generation(), saat_, m.zaehlung());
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

void Verlaufsfenster::tempoZeigen(std::size_t stufe) {
    const QSignalBlocker still(tempo);
    tempo->setValue(static_cast<int>(stufe));
    tempoAnzeige->setText(Tempo::text(stufe));
}

void Verlaufsfenster::anfuegen(QWidget* teil) {
    static_cast<QBoxLayout*>(layout())->addWidget(teil);
}

QImage Verlaufsfenster::bild() const {
    return Verlaufsdiagramm::malen(mitschrift_.verlauf(),
                                   QSize(verlaufsbild::BREITE, verlaufsbild::HOEHE));
}

std::optional<QString> Verlaufsfenster::datenSpeichern(const QString& pfad) const {
    return ablegen(pfad, mitschrift_.csv());
}

std::optional<QString> Verlaufsfenster::bildSpeichern(const QString& pfad) const {
    return bildAblegen(pfad, bild());
}

// What is saved is taken when the button is pressed, as the main window's
// saves do. The keyboard goes back to the window that had it: this one, or
// the main window where a click alone pressed the button.
void Verlaufsfenster::speichern(Wahl wahl) {
    const QByteArray inhalt = wahl == Wahl::Daten ? mitschrift_.csv() : QByteArray();
    const QImage b = wahl == Wahl::Bild ? bild() : QImage();
    QWidget* aktiv = QApplication::activeWindow();
    const QPointer<QWidget> hatte = aktiv != nullptr ? aktiv : this;
    const QString pfad = dateiWaehlen(wahl);
    QWidget& zurueck = hatte != nullptr ? *hatte : *this;
    wiederAktivieren(zurueck);
    if (pfad.isEmpty()) return;
    std::optional<QString> fehler;
    if (wahl == Wahl::Daten) {
        fehler = ablegen(pfad, inhalt);
    } else {
        fehler = bildAblegen(pfad, b);
    }
    if (fehler) fehlerZeigen(*this, zurueck, *fehler);
}

void Verlaufsfenster::closeEvent(QCloseEvent* event) {
    event->accept();
    emit geschlossen();
}

QPoint Verlaufsfenster::daneben(const QWidget& haupt, QSize groesse) {
    const QRect rahmen = haupt.frameGeometry();
    const QRect schirm = haupt.screen() != nullptr ? haupt.screen()->availableGeometry() : QRect();
    constexpr int ABSTAND = 8;
    int x = rahmen.right() + ABSTAND;
    if (!schirm.isEmpty() && x + groesse.width() > schirm.right()) {
        x = rahmen.left() - ABSTAND - groesse.width();
        if (x < schirm.left()) x = std::max(schirm.left(), schirm.right() - groesse.width());
    }
    int y = haupt.geometry().top();
    if (!schirm.isEmpty())
        y = std::clamp(y, schirm.top(), std::max(schirm.top(), schirm.bottom() - groesse.height()));
    return {x, y};
}

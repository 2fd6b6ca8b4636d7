// The course of a run beside the main window: what the window records of
// every generation it shows (Mitschrift), the pace the timer may take
// (TEMPI), and the "Verlauf" window that shows the generation, its counts and
// a growing chart of the cultures, saves them, and sets the pace.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "statistik/verlauf.h"
#include "statistik/zaehlung.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class TfrmMain;

// The generations shown since the population was thrown or opened: each
// one's counts as the runner's CSV lines, and the cultures' course averaged
// into at most sim::PUNKTE points.
class Mitschrift {
public:
    // Starts anew at `generation`, the world shown now.
    void beginnen(std::uint64_t generation, const sim::Zaehlung& zaehlung);
    // The next generation shown, from the sweep's census.
    void hinzu(std::uint64_t generation, const sim::Zaehlung& zaehlung);
    // The last generation taken back, and the counts of the one shown
    // replaced after a stroke of the pen: the course is made anew from the
    // counts kept when next asked for, as the same sums in the same order.
    void zurueck();
    void ersetzen(const sim::Zaehlung& zaehlung);
    // The memory the counts take.
    std::size_t bytes() const { return sizeof(Mitschrift) + zeilen_.capacity() * sizeof(Zeile); }

    std::uint64_t generation() const { return generation_; }
    std::uint64_t erste() const { return erste_; }
    const sim::Zaehlung& zaehlung() const { return zaehlung_; }
    // The course over the generations since the first, counted from 0.
    const sim::Verlauf& verlauf() const;
    // What `dazodizi-sim --stats` writes for the same generations.
    QByteArray csv() const;

private:
    // A generation's counts as the CSV has them, each in the 16 bits a
    // count of the world's cells needs: 28 bytes a generation.
    using Zeile = std::array<std::uint16_t, 5 + dezezorizari::KULTUREN>;
    static_assert(dezezorizari::ZELLEN <= UINT16_MAX);
    static Zeile zeile(const sim::Zaehlung& z);
    static sim::Zaehlung zaehlung(const Zeile& zeile);

    std::vector<Zeile> zeilen_;
    mutable sim::Verlauf verlauf_ = sim::Verlauf::offen(sim::PUNKTE);
    mutable bool veraltet_ = false; // verlauf_ is to be made anew from zeilen_
    sim::Zaehlung zaehlung_;
    std::uint64_t generation_ = 0, erste_ = 0;
};

// The timer's intervals in ms, slowest first: one generation a second up to
// as fast as the event loop allows.
inline constexpr std::array<int, 10> TEMPI = {1000, 500, 200, 100, 40, 20, 10, 5, 1, 0};
inline constexpr std::size_t TEMPO_ANFANG = 4; // 40 ms, 25 generations a second
static_assert(TEMPI[TEMPO_ANFANG] == 40);
QString tempoText(std::size_t stufe);

// The counts of the generation shown, each beside its colour.
class Zahlentafel : public QWidget {
    Q_OBJECT

public:
    explicit Zahlentafel(QWidget* parent = nullptr);
    void setzen(std::uint64_t generation, std::uint64_t saat, const sim::Zaehlung& zaehlung);
    // A row's name and number as painted: the generation and the seed, the
    // empty cells, the four stages and sexes, then cultures 1 to 9.
    struct Zeile {
        QString name, wert;
        std::optional<QRgb> farbe;
    };
    std::vector<Zeile> zeilen() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint64_t generation_ = 0, saat_ = 0;
    sim::Zaehlung zaehlung_;
};

// The chart of a course, the runner's picture scaled to the widget. It is
// painted beside the event loop, one picture at a time and a few frames
// apart, so that no pace waits for it.
class Verlaufsdiagramm : public QWidget {
    Q_OBJECT

public:
    explicit Verlaufsdiagramm(const Mitschrift& mitschrift, QWidget* parent = nullptr);
    ~Verlaufsdiagramm() override;
    QSize sizeHint() const override;
    // Asks for the chart of the course as it is now.
    void anstossen();
    // Whether the chart shown is of the course as it was last asked for.
    bool aktuell() const;
    // The chart of `verlauf` as the runner paints it, scaled into `groesse`.
    static QImage malen(const sim::Verlauf& verlauf, QSize groesse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fertig();

    const Mitschrift& mitschrift_;
    QImage bild_;
    std::future<QImage> arbeit_;
    bool veraltet_ = false;
    QTimer pause_;
};

class Verlaufsfenster : public QWidget {
    Q_OBJECT

public:
    explicit Verlaufsfenster(TfrmMain& haupt);

    Zahlentafel* tafel = nullptr;
    Verlaufsdiagramm* diagramm = nullptr;
    QSlider* tempo = nullptr;
    QLabel* tempoAnzeige = nullptr;
    // What the pen puts, and the button that turns it on.
    QComboBox* stiftArt = nullptr;
    QSpinBox* stiftKultur = nullptr;
    QSpinBox* stiftMacht = nullptr;

    // What the buttons ask for a file with; a file dialog unless a test puts
    // its own here. An empty name is a dialog cancelled.
    enum class Wahl { Daten, Bild };
    std::function<QString(Wahl)> dateiWaehlen;

    // The generation the main window shows now; the screen follows within a
    // few frames, so that a fast pace is not held up by its painting.
    void zeigen();
    void tempoZeigen(std::size_t stufe);

    // The steps behind the buttons; the error, as the message box shows it,
    // where one fails. Nothing is left behind then.
    std::optional<QString> datenSpeichern(const QString& pfad) const;
    std::optional<QString> bildSpeichern(const QString& pfad) const;
    // The chart as "Bild speichern…" writes it, the runner's chart's size.
    QImage bild() const;

signals:
    void geschlossen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void speichern(Wahl wahl);

    TfrmMain& haupt_;
    QTimer nachzeichnen_;
};

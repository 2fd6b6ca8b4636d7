// The "Verlauf" window beside the main window: it shows the generation, its
// counts and a growing chart of the cultures the main window records, saves
// them, and sets the pen and the pace.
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

#include "umain/mitschrift.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class Stift;
class Tempo;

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
    // A window of `haupt`'s, showing `mitschrift` with the seed `saat`, and
    // setting `stift` and the pace `takt`.
    Verlaufsfenster(QWidget& haupt, std::uint64_t saat, const Mitschrift& mitschrift, Stift& stift,
                    Tempo& takt);
    // Where the window first opens: right of `haupt` where the screen has
    // room for it, else left of it, else as far right as it fits.
    static QPoint daneben(const QWidget& haupt, QSize groesse);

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
    // A part of the main window's of its own, below the others; the window
    // takes it as its child.
    void anfuegen(QWidget* teil);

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

    std::uint64_t saat_;
    const Mitschrift& mitschrift_;
    QTimer nachzeichnen_;
};

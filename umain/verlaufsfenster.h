// The "Verlauf" window beside the main window: it shows the generation, its
// counts and a growing chart of the cultures the main window records, saves
// them, and sets the pen and the pace.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "umain/mitschrift.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

class DrawGrid;
class QBoxLayout;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class Stift;
class Tempo;
struct Halt;

// The counts of the generation shown, each beside its colour.
class Zahlentafel : public QWidget {
    Q_OBJECT

public:
    explicit Zahlentafel(QWidget* parent = nullptr);
    // `saat` as the row shows it: the seed, or what the world is instead.
    void setzen(std::uint64_t generation, const QString& saat, const sim::Zaehlung& zaehlung);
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
    std::uint64_t generation_ = 0;
    QString saat_;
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
    // A window of `haupt`'s, showing `mitschrift` with what `saat` says of
    // the world's seed, and setting `stift`, the pace `takt` and the stop
    // condition `halt`.
    Verlaufsfenster(QWidget& haupt, std::function<QString()> saat, const Mitschrift& mitschrift,
                    Stift& stift, Tempo& takt, Halt& halt);
    // The window's two arrangements: the table beside the chart, or above it
    // where the window is narrow; each with its least size, where the chart
    // is still readable (400 by 250), and the size it would take.
    enum class Anordnung { Nebeneinander, Untereinander };
    struct Masse {
        QSize mindest, wunsch;
    };
    struct Platz {
        QRect geometrie; // without the window's frame
        Anordnung anordnung;
    };
    // Where the window opens on `schirm` (its free part) beside the main
    // window's frame `haupt`: right of it, left, below or above, wherever
    // one arrangement fits there whole, as near its wish as the room gives;
    // else at its least size where it covers the least of the main window,
    // in an arrangement the screen shows whole where one fits.
    // `rahmen` is a window frame's thickness on each side.
    static Platz platzFinden(const QRect& schirm, const QRect& haupt, const QMargins& rahmen,
                             const std::array<Masse, 2>& masse);
    Masse masse(Anordnung anordnung);
    // Opens beside `haupt`, on its screen.
    void platzNehmen(const QWidget& haupt);
    Anordnung anordnung() const { return anordnung_; }
    static constexpr QSize DIAGRAMM_MINDESTENS{400, 250};

    // The cell under the pointer on any of `gitter`, shown on its line and
    // followed from generation to generation while the pointer stays.
    void gitterVerfolgen(std::initializer_list<DrawGrid*> gitter);
    // A cell of the world as its line says it, counted as the world file
    // counts (column 1 to 80, row 1 to 24).
    static QString zellText(int spalte, int zeile, const dezezorizari::DAROZA& zelle);
    QLabel* zeigerZeile = nullptr;

    Zahlentafel* tafel = nullptr;
    Verlaufsdiagramm* diagramm = nullptr;
    QSlider* tempo = nullptr;
    QLabel* tempoAnzeige = nullptr;
    // "Anhalten bei": the condition, and its K and G.
    QComboBox* anhalten = nullptr;
    QSpinBox* anhaltenKulturen = nullptr;
    QSpinBox* anhaltenGeneration = nullptr;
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
    // takes it as its child and tells `anordnen` each arrangement it takes.
    void anfuegen(QWidget* teil, std::function<void(Anordnung)> anordnen = {});

    // The steps behind the buttons; the error, as the message box shows it,
    // where one fails. Nothing is left behind then.
    // The data up to generation `bis`, as far as the course keeps them.
    std::optional<QString> datenSpeichern(const QString& pfad,
                                          std::uint64_t bis = UINT64_MAX) const;
    // Empty where the data keep every generation shown; else which they keep,
    // as the dialog for "Daten speichern…" says in its title.
    QString datenHinweis() const;
    std::optional<QString> bildSpeichern(const QString& pfad) const;
    // The chart as "Bild speichern…" writes it, the runner's chart's size.
    QImage bild() const;

signals:
    void geschlossen();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void speichern(Wahl wahl);

    void zeigerZeigen();
    void anordnen(Anordnung anordnung);

    std::function<QString()> saat_;
    const Mitschrift& mitschrift_;
    std::vector<DrawGrid*> gitter_;
    std::optional<QPoint> zeiger_; // the cell under the pointer, from 0
    QBoxLayout *oben_ = nullptr, *stift_ = nullptr;
    Anordnung anordnung_ = Anordnung::Nebeneinander;
    std::optional<std::array<Masse, 2>> masse_;
    std::vector<std::function<void(Anordnung)>> teileAnordnen_;
    QTimer nachzeichnen_;
};

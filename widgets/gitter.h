// Grids of fixed square cells, painted cell by cell through a handler.
//
// Qt's item views take most of a 40 ms tick to repaint a world; these grids
// give the window just what it relies on: cells of a fixed size inside a
// sunken two-pixel border, a draw-cell handler for every painted cell, the
// grid's own default drawing before it and silver grid lines after it, the
// current cell and a range selection, the dotted focus frame, cell texts, and
// a synchronous repaint that has drawn every cell before it returns.
//
// Each grid owns its picture, an image in device pixels that the handler
// paints on through the grid's canvas. A repaint asks the handler about every
// cell, writes into the picture only the cells whose look changed, and shows
// their area; a paint of the window system shows the picture. On a scaled
// screen every cell keeps the same whole number of device pixels, so the
// mosaic stays even.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "widgets/canvas.h"
#include "widgets/raster.h"
#include "widgets/zellhandler.h"

class DrawGrid : public QWidget, public Zelltexte {
    Q_OBJECT
    Q_PROPERTY(int colCount READ colCount WRITE setColCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int cellSize READ cellSize WRITE setCellSize)
    Q_PROPERTY(bool defaultDrawing READ defaultDrawing WRITE setDefaultDrawing)
    Q_PROPERTY(bool rangeSelect READ rangeSelect WRITE setRangeSelect)
    Q_PROPERTY(QString onDrawCell READ onDrawCell WRITE setOnDrawCell)

public:
    // Bits of the state handed to the draw-cell handler.
    enum Zustand { Ausgewaehlt = 1, Fokussiert = 2 };
    static constexpr int RAND = 2; // the sunken border, in pixels

    explicit DrawGrid(QWidget* parent = nullptr);

    int colCount() const { return spalten_; }
    void setColCount(int n);
    int rowCount() const { return zeilen_; }
    void setRowCount(int n);
    int cellSize() const { return zelle_; }
    void setCellSize(int pixel);
    bool defaultDrawing() const { return standardZeichnen_; }
    void setDefaultDrawing(bool an);
    bool rangeSelect() const { return bereichsauswahl_; }
    void setRangeSelect(bool an);

    // The draw-cell handler, bound by name like the other events of a stored
    // layout: the one the nearest ancestor offers under that name through
    // zellHandlerAnbieten. aRect is in the cells' coordinates, left
    // cellSize * aCol, top cellSize * aRow.
    QString onDrawCell() const { return handlerName_; }
    void setOnDrawCell(const QString& name);

    Canvas& canvas() { return canvas_; }

    // Repaints the whole grid at once: the handler has been asked about every
    // cell, and the screen shows the result, before this returns. Does nothing
    // while the grid is not shown.
    void repaintCells();

    QPoint currentCell() const { return aktuell_; }
    void setCurrentCell(QPoint zelle);
    // The selected range in cells; one cell, the current one, without range select.
    QRect selection() const { return auswahl_; }
    // A cell's rectangle in widget coordinates.
    QRect cellRect(int spalte, int zeile) const;
    // The cell at a point in widget coordinates, none beside the cells.
    std::optional<QPoint> cellAt(QPointF pos) const { return zelleBei(pos); }

    // The text the default drawing writes into a cell; none in a draw grid.
    const QString* cellText(int spalte, int zeile) const override;

    // With the pen on, the left button's presses and drags no longer select:
    // they report each cell the pointer passes, in order, between the
    // stroke's start and its end. Everything else stays as it is.
    bool pen() const { return stift_; }
    void setPen(bool an);

signals:
    void strokeStarted();
    void cellStroked(QPoint zelle);
    void strokeEnded();

public:
protected:
    // A cell's place in the per-cell arrays, row by row.
    std::size_t index(int spalte, int zeile) const {
        return static_cast<std::size_t>(zeile) * static_cast<std::size_t>(spalten_) +
               static_cast<std::size_t>(spalte);
    }
    std::size_t zellenAnzahl() const { return index(0, zeilen_); }
    // A cell's text changed: it is painted anew soon.
    void cellChanged(int spalte, int zeile);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void neuAnlegen();
    void handlerBinden();
    bool durchgangVorbereiten();
    void bildAnlegen();
    void rahmenMalen();
    bool zelleMalen(int spalte, int zeile);
    void fokusrahmenMalen();
    void veraltetesNachholen();
    std::optional<QPoint> zelleBei(QPointF pos) const;
    void waehle(QPoint zelle, bool erweitern);
    void aktualisiereBereich(const QRect& zellen);
    void streichenBis(QPointF pos);

    int spalten_ = 5;
    int zeilen_ = 5;
    int zelle_ = 10;
    bool standardZeichnen_ = true;
    bool bereichsauswahl_ = false;

    QPoint aktuell_{0, 0};
    QPoint anker_{0, 0};
    QRect auswahl_{0, 0, 1, 1};

    bool stift_ = false;
    bool strich_ = false; // a stroke of the pen under way
    QPointF strichPos_;   // where the pointer last was in it
    std::optional<QPoint> strichZelle_;

    QString handlerName_;
    ZellHandler handler_;
    bool gebunden_ = false;
    Canvas canvas_;

    // The picture, and the one colour each cell shows in it, or GEMALT
    // where the cell holds anything else or has not been painted yet.
    QImage bild_;
    QRgb* pixel_ = nullptr; // its memory, taken once per pass
    qsizetype zeilenlaenge_ = 0;
    bool zellenPassen_ = true; // every cell lies inside the picture
    Raster raster_;
    std::vector<QRgb> farbe_; // Canvas::GEMALT where not one colour
    QRect veraltet_;          // cells to be asked again, in cells
    bool nachholenAngefordert_ = false;
    bool eigenerDurchgang_ = false; // the paint under way shows our own repaint

    // What every cell of a pass shares.
    bool fokus_ = false;
    QRgb fenster_ = 0;
    QRgb auswahlFarbe_ = 0;
    QColor textfarbe_;
};

// A draw grid whose cells hold texts, written by the default drawing.
class StringGrid : public DrawGrid {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);
    // Sharing one QString among cells copies no characters.
    void setCell(int spalte, int zeile, const QString& text);
    QString cell(int spalte, int zeile) const;

    const QString* cellText(int spalte, int zeile) const override;

private:
    std::vector<QString> texte_;
};

// Grids of fixed square cells, painted cell by cell through a handler.
//
// Qt's item views take most of a 40 ms tick to repaint a world; these grids
// give the window just what it relies on: cells of a fixed size inside a
// sunken two-pixel border, a draw-cell handler for every painted cell, the
// grid's own default drawing before it and silver grid lines after it, the
// current cell and a range selection, the dotted focus frame, cell texts, and
// a synchronous repaint that has drawn every cell before it returns.
//
// The grid remembers the picture each cell shows. Its synchronous repaint
// asks the handler about every cell but hands Qt only the cells whose picture
// changed; Qt keeps the rest in its backing store. A cell is a hundred
// pixels, written straight into the image Qt paints to where it can be: a
// painter's fill costs more than the cell. On a scaled screen the cells keep
// whole device pixels, so the mosaic stays even.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class DrawGrid;

// The surface a draw-cell handler paints on: the brush colour and filled
// rectangles, in the cells' coordinates and clipped to the cell being drawn.
class Canvas {
public:
    QRgb brushColor() const { return brush_; }
    void setBrushColor(QRgb farbe) { brush_ = farbe | 0xFF000000u; }
    inline void fillRect(const QRect& r);

private:
    friend class DrawGrid;
    inline void deckendFuellen();
    void teilweiseFuellen(const QRect& r);
    explicit Canvas(DrawGrid& gitter) : gitter_(gitter) {}
    DrawGrid& gitter_;
    QRgb brush_ = 0xFFFFFFFFu;
};

class DrawGrid : public QWidget {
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
    ~DrawGrid() override;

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
    // layout: a slot `name(QObject* Sender, int aCol, int aRow, const QRect&
    // aRect, int aState)` of the nearest ancestor that has one. aRect is in the
    // cells' coordinates, left cellSize * aCol, top cellSize * aRow. The grid
    // calls the slot directly, not through a signal: it runs for every cell of
    // every repaint, where a signal's dispatch would cost more than the cell.
    QString onDrawCell() const { return handlerName_; }
    void setOnDrawCell(const QString& name);

    Canvas& canvas() { return canvas_; }

    // Repaints the whole grid at once: the handler has been asked about every
    // cell, and the screen shows the result, before this returns. Does nothing
    // while the grid is not shown. A handler that does more than fill its cell
    // with one colour is asked a second time, when its cell is painted.
    void repaintCells();

    QPoint currentCell() const { return aktuell_; }
    void setCurrentCell(QPoint zelle);
    // The selected range in cells; one cell, the current one, without range select.
    QRect selection() const { return auswahl_; }
    // A cell's rectangle in widget coordinates.
    QRect cellRect(int spalte, int zeile) const;

protected:
    // A cell's place in the per-cell arrays, row by row.
    std::size_t index(int spalte, int zeile) const {
        return static_cast<std::size_t>(zeile) * static_cast<std::size_t>(spalten_) +
               static_cast<std::size_t>(spalte);
    }
    std::size_t zellenAnzahl() const { return index(0, zeilen_); }
    // The text the default drawing writes into a cell; none in a draw grid.
    virtual const QString* cellText(int spalte, int zeile) const;
    // A cell's text changed: it is painted anew soon.
    void cellChanged(int spalte, int zeile);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class Canvas;

    // Where cells go in device pixels. On a scaled screen every cell gets the
    // same whole number of pixels and every line the same width, so the grid
    // stays an even mosaic; at scale 1 this is the plain 10-pixel layout.
    struct Raster {
        qreal dpr = 1;
        int zelle = 10, linie = 1, rand = 2;
        QSize groesse; // the widget

        QRect zellRechteck(int spalte, int zeile) const {
            return {rand + spalte * zelle, rand + zeile * zelle, zelle, zelle};
        }
        QRect logisch(const QRect& geraet) const; // the widget pixels that cover it
        QRect geraet(const QRect& logisch) const;
    };
    Raster raster() const;

    // Direct access to the pixels the paint under way goes to, where Qt
    // paints through its raster engine into an image at a plain offset;
    // pixel is null where it does not.
    struct Pixelflaeche {
        QRgb* pixel = nullptr;
        qsizetype zeilenlaenge = 0;
        QPoint versatz; // widget to image
        QRect grenzen;  // the part of the widget inside the image
    };

    void neuAnlegen();
    bool handlerBinden();
    QRgb zelleBefragen(int spalte, int zeile, QPainter* maler);
    void ausstehendesZeichnen();
    const QString* ausstehenderText() const;
    void rahmen(QPainter& maler) const;
    void fokusrahmen(QPainter& maler) const;
    Pixelflaeche pixelflaeche(QPainter& maler);
    static void zelleSchreiben(const Pixelflaeche& f, const QRect& zelle, const QRect& clip,
                               QRgb farbe, int linie);
    void linienUndFuellung(QPainter& maler, const QRect& zelle, const QRgb* farbe) const;
    void veraltetesNachholen();
    void durchgangVorbereiten();
    void bildspeicherPruefen();
    void vergessen();
    std::optional<QPoint> zelleBei(QPointF pos) const;
    void waehle(QPoint zelle, bool erweitern);
    void aktualisiereBereich(const QRect& zellen);

    int spalten_ = 5;
    int zeilen_ = 5;
    int zelle_ = 10;
    bool standardZeichnen_ = true;
    bool bereichsauswahl_ = false;

    QPoint aktuell_{0, 0};
    QPoint anker_{0, 0};
    QRect auswahl_{0, 0, 1, 1};

    QString handlerName_;
    QPointer<QObject> empfaenger_;
    QMetaObject::Data::StaticMetacallFunction aufruf_ = nullptr;
    int methode_ = -1;
    Canvas canvas_{*this};

    // What each cell shows on screen, and what the handler gave it in the
    // latest synchronous repaint: a colour filling the cell inside its grid
    // lines, or UNBEKANNT for anything else.
    std::vector<QRgb> gezeigt_;
    std::vector<QRgb> neu_;
    bool neuGueltig_ = false; // the paint under way takes the cells from neu_
    std::vector<std::uint32_t> besucht_;
    std::uint32_t durchgang_ = 0;
    QRect angefordert_; // the area of the repaint under way
    const QPaintDevice* speicherGeraet_ = nullptr;
    QSize speicherGroesse_;
    bool nachholenAngefordert_ = false;

    // The cell being drawn, and the grid's default drawing for it, held back
    // until the handler either covers the cell or paints into it.
    Raster r_;
    QRect zRechteck_;
    QRect zGeraet_; // the same cell in device pixels
    QPainter* zMaler_ = nullptr;
    bool zKomplex_ = false;
    bool zFlaecheGesetzt_ = false;
    QRgb zFlaeche_ = 0; // a fill that covers the whole cell
    bool zStandardAusstehend_ = false;
    QRgb zVorbereitet_ = 0; // the brush the grid prepared
    bool fokus_ = false;
    QRgb fenster_ = 0;
    QRgb auswahlFarbe_ = 0;
};

// A fill of the whole cell, by far the most common, is only remembered.
void Canvas::fillRect(const QRect& r) {
    if (r == gitter_.zRechteck_ && !gitter_.zKomplex_)
        deckendFuellen();
    else
        teilweiseFuellen(r);
}

void Canvas::deckendFuellen() {
    // Covers everything drawn so far in the cell: nothing of it would show.
    gitter_.zStandardAusstehend_ = false;
    gitter_.zFlaeche_ = brush_;
    gitter_.zFlaecheGesetzt_ = true;
}

// A draw grid whose cells hold texts, written by the default drawing.
class StringGrid : public DrawGrid {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);
    // Sharing one QString among cells copies no characters.
    void setCell(int spalte, int zeile, const QString& text);
    QString cell(int spalte, int zeile) const;

protected:
    const QString* cellText(int spalte, int zeile) const override;

private:
    std::vector<QString> texte_;
};

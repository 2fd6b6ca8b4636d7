// Grids of fixed square cells, painted cell by cell through a handler.
//
// Qt's item views take most of a 40 ms tick to repaint a world; these grids
// give the window just what it relies on: cells of a fixed size inside a
// sunken two-pixel border, a draw-cell handler for every painted cell, the
// grid's own default drawing before it and silver grid lines after it, the
// current cell and a range selection, the dotted focus frame, cell texts, and
// QWidget::repaint() drawing every cell before it returns.
//
// The cells are rendered into an image that the widget blits. A cell whose
// handler fills it with the colour it already shows costs no pixel work, so a
// repaint only touches the cells that changed; what reaches the screen is
// exactly what painting every cell afresh would give.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class DrawGrid;

// The surface a draw-cell handler paints on: the brush colour and filled
// rectangles, clipped to the cell being drawn.
class Canvas {
public:
    QRgb brushColor() const { return brush_; }
    void setBrushColor(QRgb farbe) { brush_ = farbe | 0xFF000000u; }
    void fillRect(const QRect& r);

private:
    friend class DrawGrid;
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

    Canvas& canvas() { return canvas_; }
    QPoint currentCell() const { return aktuell_; }
    void setCurrentCell(QPoint zelle);
    // The selected range in cells; one cell, the current one, without range select.
    QRect selection() const { return auswahl_; }
    // A cell's rectangle in widget coordinates.
    QRect cellRect(int spalte, int zeile) const;

signals:
    // aRect is in the cells' own coordinates: left cellSize * aCol, top cellSize * aRow.
    void drawCell(QObject* sender, int aCol, int aRow, const QRect& aRect, int aState);

protected:
    // The text the default drawing writes into a cell; none in a draw grid.
    virtual const QString* cellText(int spalte, int zeile) const;
    void cellChanged(int spalte, int zeile);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class Canvas;

    void neuAnlegen();
    void zelleZeichnen(int spalte, int zeile, QRgb fenster, QRgb auswahl);
    void fokusrahmen();
    QPainter& bildMaler();
    void ausstehendesZeichnen();
    void fuellen(const QRect& r, QRgb farbe);
    void gitterlinien(const QRect& r);
    std::optional<QPoint> zelleBei(QPoint pos) const;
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

    QImage bild_;
    std::vector<QRgb> gezeigt_; // what each cell of bild_ shows; 0 when unknown
    QPainter bildMaler_;
    Canvas canvas_{*this};

    // The cell being drawn, and the grid's default drawing for it, held back
    // until the handler either covers the cell or paints into it.
    int zSpalte_ = 0;
    int zZeile_ = 0;
    QRect zRechteck_;
    bool zBeruehrt_ = false;
    std::optional<QRgb> zFlaeche_; // a fill that covers the whole cell
    std::optional<QRgb> zHintergrund_;
    const QString* zText_ = nullptr;
    bool aktualisierungAngefordert_ = false;
};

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

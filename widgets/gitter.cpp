#include "gitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr QRgb SILBER = 0xFFC0C0C0u;
constexpr QRgb ROT = 0xFFFF0000u;
constexpr QRgb UNBEKANNT = 0; // no opaque colour is 0

} // namespace

void Canvas::fillRect(const QRect& r) {
    DrawGrid& g = gitter_;
    const QRect ziel = r & g.zRechteck_;
    if (ziel.isEmpty()) return;
    if (ziel == g.zRechteck_ && !g.zBeruehrt_) {
        // Covers everything drawn so far in the cell: nothing of it would show.
        g.zHintergrund_.reset();
        g.zText_ = nullptr;
        g.zFlaeche_ = brush_;
        return;
    }
    g.ausstehendesZeichnen();
    g.fuellen(ziel, brush_);
}

DrawGrid::DrawGrid(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    neuAnlegen();
}

DrawGrid::~DrawGrid() = default;

void DrawGrid::setColCount(int n) {
    spalten_ = std::max(1, n);
    neuAnlegen();
}

void DrawGrid::setRowCount(int n) {
    zeilen_ = std::max(1, n);
    neuAnlegen();
}

void DrawGrid::setCellSize(int pixel) {
    zelle_ = std::max(2, pixel);
    neuAnlegen();
}

void DrawGrid::setDefaultDrawing(bool an) {
    standardZeichnen_ = an;
    update();
}

void DrawGrid::setRangeSelect(bool an) {
    bereichsauswahl_ = an;
    waehle(aktuell_, false);
}

void DrawGrid::neuAnlegen() {
    bild_ = QImage(spalten_ * zelle_, zeilen_ * zelle_, QImage::Format_RGB32);
    bild_.fill(palette().color(QPalette::Base));
    gezeigt_.assign(static_cast<std::size_t>(spalten_ * zeilen_), UNBEKANNT);
    aktuell_ = anker_ = {std::min(aktuell_.x(), spalten_ - 1), std::min(aktuell_.y(), zeilen_ - 1)};
    auswahl_ = QRect(aktuell_, QSize(1, 1));
    update();
}

QRect DrawGrid::cellRect(int spalte, int zeile) const {
    return {RAND + spalte * zelle_, RAND + zeile * zelle_, zelle_, zelle_};
}

const QString* DrawGrid::cellText(int, int) const {
    return nullptr;
}

void DrawGrid::cellChanged(int, int) {
    // One request covers any number of changes before the next paint.
    if (aktualisierungAngefordert_) return;
    aktualisierungAngefordert_ = true;
    update();
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    aktualisierungAngefordert_ = false;
    const QRect flaeche = event->rect();
    QPainter maler(this);

    const QRect innen = rect().adjusted(RAND, RAND, -RAND, -RAND);
    if (!innen.contains(flaeche)) qDrawWinPanel(&maler, rect(), palette(), true);

    // Cells meeting the area, in cell coordinates.
    const QRect zellFlaeche = flaeche.translated(-RAND, -RAND) & bild_.rect();
    if (!zellFlaeche.isEmpty()) {
        const int s0 = zellFlaeche.left() / zelle_, s1 = zellFlaeche.right() / zelle_;
        const int z0 = zellFlaeche.top() / zelle_, z1 = zellFlaeche.bottom() / zelle_;
        const QRgb fenster = palette().color(QPalette::Base).rgb();
        const QRgb auswahl = palette().color(QPalette::Highlight).rgb();
        for (int z = z0; z <= z1; ++z) {
            for (int s = s0; s <= s1; ++s) zelleZeichnen(s, z, fenster, auswahl);
            if (standardZeichnen_ && hasFocus() && aktuell_.y() == z && aktuell_.x() >= s0 &&
                aktuell_.x() <= s1)
                fokusrahmen();
        }
        if (bildMaler_.isActive()) bildMaler_.end();
        const QRect quelle(s0 * zelle_, z0 * zelle_, (s1 - s0 + 1) * zelle_,
                           (z1 - z0 + 1) * zelle_);
        maler.drawImage(quelle.topLeft() + QPoint(RAND, RAND), bild_, quelle);
    }

    // The client area right of and below the cells shows the background.
    const QRgb hintergrund = palette().color(QPalette::Base).rgb();
    const QRect rechts(RAND + bild_.width(), RAND, innen.width() - bild_.width(), innen.height());
    const QRect unten(RAND, RAND + bild_.height(), bild_.width(), innen.height() - bild_.height());
    for (const QRect& streifen : {rechts, unten})
        if (!streifen.isEmpty() && streifen.intersects(flaeche))
            maler.fillRect(streifen, QColor(hintergrund));
}

void DrawGrid::zelleZeichnen(int spalte, int zeile, QRgb fenster, QRgb auswahl) {
    zSpalte_ = spalte;
    zZeile_ = zeile;
    zRechteck_ = QRect(spalte * zelle_, zeile * zelle_, zelle_, zelle_);
    zBeruehrt_ = false;
    zFlaeche_.reset();
    zHintergrund_.reset();
    zText_ = nullptr;

    const QPoint hier(spalte, zeile);
    const bool ausgewaehlt = auswahl_.contains(hier);
    const bool istAktuell = hier == aktuell_;
    canvas_.setBrushColor(fenster);
    if (standardZeichnen_) {
        if (ausgewaehlt && !istAktuell) canvas_.setBrushColor(auswahl);
        zHintergrund_ = canvas_.brushColor();
        zText_ = cellText(spalte, zeile);
    }
    const int zustand =
        (ausgewaehlt ? Ausgewaehlt : 0) | (istAktuell && hasFocus() ? Fokussiert : 0);
    emit drawCell(this, spalte, zeile, zRechteck_, zustand);

    QRgb& gezeigt = gezeigt_[static_cast<std::size_t>(zeile * spalten_ + spalte)];
    if (zFlaeche_ && !zBeruehrt_) {
        if (gezeigt == *zFlaeche_) return; // the cell already shows this picture
        fuellen(zRechteck_, *zFlaeche_);
        gitterlinien(zRechteck_);
        gezeigt = *zFlaeche_;
        return;
    }
    ausstehendesZeichnen();
    gitterlinien(zRechteck_);
    gezeigt = UNBEKANNT;
}

void DrawGrid::ausstehendesZeichnen() {
    zBeruehrt_ = true;
    if (zHintergrund_) {
        fuellen(zRechteck_, *zHintergrund_);
        zHintergrund_.reset();
    }
    if (zFlaeche_) {
        fuellen(zRechteck_, *zFlaeche_);
        zFlaeche_.reset();
    }
    if (zText_ && !zText_->isEmpty()) {
        QPainter& p = bildMaler();
        p.setClipRect(zRechteck_);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(zRechteck_.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, *zText_);
        p.setClipping(false);
    }
    zText_ = nullptr;
}

QPainter& DrawGrid::bildMaler() {
    if (!bildMaler_.isActive()) {
        bildMaler_.begin(&bild_);
        bildMaler_.setFont(font());
    }
    return bildMaler_;
}

void DrawGrid::fuellen(const QRect& r, QRgb farbe) {
    if (bildMaler_.isActive()) bildMaler_.end(); // keep the painter's and our writes in order
    const auto zeilenlaenge = static_cast<std::size_t>(bild_.bytesPerLine() / 4);
    QRgb* zeile =
        reinterpret_cast<QRgb*>(bild_.bits()) + static_cast<std::size_t>(r.top()) * zeilenlaenge;
    for (int y = r.top(); y <= r.bottom(); ++y, zeile += zeilenlaenge)
        std::fill(zeile + r.left(), zeile + r.right() + 1, farbe);
}

void DrawGrid::gitterlinien(const QRect& r) {
    fuellen(QRect(r.left(), r.bottom(), r.width(), 1), SILBER);
    fuellen(QRect(r.right(), r.top(), 1, r.height()), SILBER);
}

void DrawGrid::fokusrahmen() {
    if (bildMaler_.isActive()) bildMaler_.end();
    // Every second pixel of the outermost ring inside the grid lines.
    const QRect r(aktuell_.x() * zelle_, aktuell_.y() * zelle_, zelle_ - 1, zelle_ - 1);
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const bool rand = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
            if (rand && (x + y) % 2 == 0) bild_.setPixel(x, y, ROT);
        }
    }
    gezeigt_[static_cast<std::size_t>(aktuell_.y() * spalten_ + aktuell_.x())] = UNBEKANNT;
}

std::optional<QPoint> DrawGrid::zelleBei(QPoint pos) const {
    const QPoint p = pos - QPoint(RAND, RAND);
    if (!bild_.rect().contains(p)) return std::nullopt;
    return QPoint(p.x() / zelle_, p.y() / zelle_);
}

void DrawGrid::setCurrentCell(QPoint zelle) {
    waehle(zelle, false);
}

void DrawGrid::waehle(QPoint zelle, bool erweitern) {
    zelle.setX(std::clamp(zelle.x(), 0, spalten_ - 1));
    zelle.setY(std::clamp(zelle.y(), 0, zeilen_ - 1));
    const QRect vorher = auswahl_ | QRect(aktuell_, QSize(1, 1));
    aktuell_ = zelle;
    if (!erweitern || !bereichsauswahl_) anker_ = zelle;
    auswahl_ = QRect(anker_, zelle).normalized();
    if (auswahl_.isEmpty()) auswahl_ = QRect(zelle, QSize(1, 1));
    aktualisiereBereich(vorher | auswahl_);
}

void DrawGrid::aktualisiereBereich(const QRect& zellen) {
    update(QRect(cellRect(zellen.left(), zellen.top()).topLeft(),
                 cellRect(zellen.right(), zellen.bottom()).bottomRight()));
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const auto zelle = zelleBei(event->position().toPoint()))
        waehle(*zelle, event->modifiers() & Qt::ShiftModifier);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (const auto zelle = zelleBei(event->position().toPoint())) waehle(*zelle, true);
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
    QPoint ziel = aktuell_;
    const bool strg = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        ziel.rx() -= 1;
        break;
    case Qt::Key_Right:
        ziel.rx() += 1;
        break;
    case Qt::Key_Up:
        ziel.ry() -= 1;
        break;
    case Qt::Key_Down:
        ziel.ry() += 1;
        break;
    case Qt::Key_Home:
        ziel = strg ? QPoint(0, 0) : QPoint(0, ziel.y());
        break;
    case Qt::Key_End:
        ziel = strg ? QPoint(spalten_ - 1, zeilen_ - 1) : QPoint(spalten_ - 1, ziel.y());
        break;
    case Qt::Key_PageUp:
        ziel.setY(0);
        break; // every row is visible
    case Qt::Key_PageDown:
        ziel.setY(zeilen_ - 1);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    waehle(ziel, event->modifiers() & Qt::ShiftModifier);
}

void DrawGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    aktualisiereBereich(QRect(aktuell_, QSize(1, 1)));
}

void DrawGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    aktualisiereBereich(QRect(aktuell_, QSize(1, 1)));
}

void DrawGrid::changeEvent(QEvent* event) {
    // New colours or a new font may change any cell's picture.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        std::fill(gezeigt_.begin(), gezeigt_.end(), UNBEKANNT);
        update();
    }
    QWidget::changeEvent(event);
}

StringGrid::StringGrid(QWidget* parent) : DrawGrid(parent) {}

void StringGrid::setCell(int spalte, int zeile, const QString& text) {
    if (spalte < 0 || spalte >= colCount() || zeile < 0 || zeile >= rowCount()) return;
    const auto zellen = static_cast<std::size_t>(colCount() * rowCount());
    if (texte_.size() != zellen) texte_.resize(zellen);
    QString& alt = texte_[static_cast<std::size_t>(zeile * colCount() + spalte)];
    if (alt.constData() == text.constData() || alt == text) return;
    alt = text;
    cellChanged(spalte, zeile);
}

QString StringGrid::cell(int spalte, int zeile) const {
    const QString* t = cellText(spalte, zeile);
    return t ? *t : QString();
}

const QString* StringGrid::cellText(int spalte, int zeile) const {
    const auto i = static_cast<std::size_t>(zeile * colCount() + spalte);
    return i < texte_.size() ? &texte_[i] : nullptr;
}

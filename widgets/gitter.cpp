#include "widgets/gitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "bilder/farben.h"

namespace {

// The lines between the cells, in the colour every view of the world uses.
constexpr QRgb SILBER = farben::deckend(farben::LINIE);
constexpr QRgb ROT = farben::deckend(farben::ROT);

// A cell's grid lines at its right and bottom, and its fill inside them
// where it has one colour, in one pass over its rows. The picture's memory
// is taken once per pass: asking the image for each row costs more than the
// row.
[[gnu::noinline]] void zelleSchreiben(QRgb* pixel, qsizetype zeilenlaenge, const QRect& zelle,
                                      const QRgb* farbe, int linie) {
    const int breite = zelle.width(), fuellung = breite - linie;
    QRgb* p = pixel + zelle.top() * zeilenlaenge + zelle.left();
    for (int y = zelle.top(); y <= zelle.bottom(); ++y, p += zeilenlaenge) {
        if (y > zelle.bottom() - linie) {
            std::fill_n(p, breite, SILBER);
            continue;
        }
        if (farbe != nullptr) std::fill_n(p, fuellung, *farbe);
        std::fill_n(p + fuellung, linie, SILBER);
    }
}

// The same for a cell that reaches past the picture, in a grid smaller than
// its cells: clipped to it.
[[gnu::noinline]] void zelleGekapptSchreiben(QImage& bild, const QRect& zelle, const QRgb* farbe,
                                             int linie) {
    if (farbe != nullptr)
        bildFuellen(bild, QRect(zelle.topLeft(), zelle.size() - QSize(linie, linie)), *farbe);
    bildFuellen(bild, QRect(zelle.right() - linie + 1, zelle.top(), linie, zelle.height()), SILBER);
    bildFuellen(bild, QRect(zelle.left(), zelle.bottom() - linie + 1, zelle.width(), linie),
                SILBER);
}

} // namespace

DrawGrid::DrawGrid(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    neuAnlegen();
}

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
    bild_ = QImage();
    update();
}

void DrawGrid::setRangeSelect(bool an) {
    bereichsauswahl_ = an;
    waehle(aktuell_, false);
}

void DrawGrid::neuAnlegen() {
    aktuell_ = anker_ = {std::min(aktuell_.x(), spalten_ - 1), std::min(aktuell_.y(), zeilen_ - 1)};
    auswahl_ = QRect(aktuell_, QSize(1, 1));
    bild_ = QImage();
    update();
}

void DrawGrid::setOnDrawCell(const QString& name) {
    handlerName_ = name;
    gebunden_ = false;
    update();
}

void DrawGrid::handlerBinden() {
    if (gebunden_) return;
    gebunden_ = true;
    // Without a handler every cell shows what the grid prepared.
    handler_ = {nullptr, [](QObject*, QObject*, int, int, const QRect&, int) {}};
    if (handlerName_.isEmpty()) return;
    const QByteArray schluessel = QByteArrayLiteral("onDrawCell:") + handlerName_.toLatin1();
    for (QObject* o = parent(); o != nullptr; o = o->parent()) {
        const QVariant angebot = o->property(schluessel.constData());
        if (angebot.canConvert<ZellHandler>()) {
            handler_ = angebot.value<ZellHandler>();
            return;
        }
    }
    qWarning("DrawGrid %s: no handler %s(QObject*,int,int,QRect,int)", qPrintable(objectName()),
             qPrintable(handlerName_));
}

QRect DrawGrid::cellRect(int spalte, int zeile) const {
    const Raster r = Raster::fuer(*this, zelle_, RAND);
    return r.logisch(r.zellRechteck(spalte, zeile));
}

const QString* DrawGrid::cellText(int, int) const {
    return nullptr;
}

bool DrawGrid::durchgangVorbereiten() {
    // What every cell of a pass shares: handler, focus, colours, geometry. A
    // new geometry, a new scale of the screen included, needs a new picture;
    // true when it was made, and so holds no cell yet.
    handlerBinden();
    fokus_ = hasFocus();
    const QPalette& p = palette();
    fenster_ = p.color(QPalette::Base).rgb();
    auswahlFarbe_ = p.color(QPalette::Highlight).rgb();
    textfarbe_ = p.color(QPalette::Text);
    const Raster r = Raster::fuer(*this, zelle_, RAND);
    const bool neu = bild_.isNull() || !(r == raster_);
    if (neu) {
        raster_ = r;
        bildAnlegen();
    }
    pixel_ = reinterpret_cast<QRgb*>(bild_.bits());
    zellenPassen_ = bild_.rect().contains(raster_.zellRechteck(spalten_ - 1, zeilen_ - 1));
    zeilenlaenge_ = bild_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    canvas_.durchgang(*this, bild_, textfarbe_);
    return neu;
}

void DrawGrid::bildAnlegen() {
    bild_ = QImage(raster_.groesse, QImage::Format_RGB32);
    bild_.setDevicePixelRatio(raster_.dpr);
    bild_.fill(fenster_); // the strips right of and below the cells
    rahmenMalen();
    farbe_.assign(zellenAnzahl(), Canvas::GEMALT);
}

void DrawGrid::rahmenMalen() {
    // Two sunken rings: dark over light outside, shadow over midlight inside.
    const QPalette& p = palette();
    const auto ring = [this](QRect r, int breite, QRgb obenLinks, QRgb untenRechts) {
        bildFuellen(bild_, QRect(r.left(), r.top(), r.width() - breite, breite), obenLinks);
        bildFuellen(bild_, QRect(r.left(), r.top() + breite, breite, r.height() - 2 * breite),
                    obenLinks);
        bildFuellen(bild_, QRect(r.left(), r.bottom() - breite + 1, r.width(), breite),
                    untenRechts);
        bildFuellen(bild_, QRect(r.right() - breite + 1, r.top(), breite, r.height() - breite),
                    untenRechts);
    };
    const int aussen = std::max(1, raster_.rand / 2), innen = std::max(1, raster_.rand - aussen);
    const QRect ganz(QPoint(), raster_.groesse);
    ring(ganz, aussen, p.color(QPalette::Dark).rgb(), p.color(QPalette::Light).rgb());
    ring(ganz.adjusted(aussen, aussen, -aussen, -aussen), innen, p.color(QPalette::Shadow).rgb(),
         p.color(QPalette::Midlight).rgb());
}

// Inlined into the passes: it runs for every cell of every repaint, and the
// write of a changed cell stays out of line, so that the loop stays small.
[[gnu::always_inline]] inline bool DrawGrid::zelleMalen(int spalte, int zeile) {
    const bool ausgewaehlt = spalte >= auswahl_.left() && spalte <= auswahl_.right() &&
                             zeile >= auswahl_.top() && zeile <= auswahl_.bottom();
    const bool istAktuell = spalte == aktuell_.x() && zeile == aktuell_.y();
    const QRect logisch(spalte * zelle_, zeile * zelle_, zelle_, zelle_);
    const QRect geraet = raster_.zellRechteck(spalte, zeile);
    canvas_.beginnen(spalte, zeile, logisch, geraet,
                     standardZeichnen_ && ausgewaehlt && !istAktuell ? auswahlFarbe_ : fenster_,
                     standardZeichnen_);
    const int zustand = (ausgewaehlt ? Ausgewaehlt : 0) | (istAktuell && fokus_ ? Fokussiert : 0);
    handler_.aufruf(handler_.empfaenger, this, spalte, zeile, logisch, zustand);
    const QRgb farbe = canvas_.beenden();

    // A cell of one colour that the picture shows already costs nothing more.
    QRgb& gezeigt = farbe_[index(spalte, zeile)];
    if (farbe != Canvas::GEMALT && gezeigt == farbe) return false;
    const QRgb* eine = farbe != Canvas::GEMALT ? &farbe : nullptr;
    if (zellenPassen_) [[likely]]
        zelleSchreiben(pixel_, zeilenlaenge_, geraet, eine, raster_.linie);
    else
        zelleGekapptSchreiben(bild_, geraet, eine, raster_.linie);
    gezeigt = farbe;
    return true;
}

void DrawGrid::fokusrahmenMalen() {
    // Every second pixel of the outermost ring inside the grid lines; the
    // cell is written anew in the next pass, when the frame may have gone.
    const QRect c = raster_.zellRechteck(aktuell_.x(), aktuell_.y());
    const QRect r(c.topLeft(), QSize(c.width() - raster_.linie, c.height() - raster_.linie));
    const QRect sichtbar = r & bild_.rect();
    for (int y = sichtbar.top(); y <= sichtbar.bottom(); ++y) {
        QRgb* zeile = pixel_ + y * zeilenlaenge_;
        for (int x = sichtbar.left(); x <= sichtbar.right(); ++x) {
            const bool aussen = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
            if (aussen && (x - r.left() + y - r.top()) % 2 == 0) zeile[x] = ROT;
        }
    }
    farbe_[index(aktuell_.x(), aktuell_.y())] = Canvas::GEMALT;
}

void DrawGrid::repaintCells() {
    if (!isVisible()) return;
    durchgangVorbereiten();
    int s0 = spalten_, s1 = -1, z0 = zeilen_, z1 = -1; // the changed cells' bounds
    const auto geaendert = [&](int s, int z) {
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        z0 = std::min(z0, z);
        z1 = std::max(z1, z);
    };
    for (int z = 0; z < zeilen_; ++z)
        for (int s = 0; s < spalten_; ++s)
            if (zelleMalen(s, z)) geaendert(s, z);
    if (standardZeichnen_ && fokus_) {
        fokusrahmenMalen();
        geaendert(aktuell_.x(), aktuell_.y());
    }
    if (s1 < 0) return;
    eigenerDurchgang_ = true;
    repaint(raster_.logisch(
        QRect(raster_.zellRechteck(s0, z0).topLeft(), raster_.zellRechteck(s1, z1).bottomRight())));
    eigenerDurchgang_ = false;
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    if (!eigenerDurchgang_) {
        // Asked by the window system: the cells in the area are painted from
        // what their handler says now. Where that reaches past the area, the
        // rest is shown too, so that screen and picture never part.
        const bool neu = durchgangVorbereiten();
        const QRect zellen(raster_.rand, raster_.rand, spalten_ * raster_.zelle,
                           zeilen_ * raster_.zelle);
        const QRect t = (neu ? zellen : raster_.geraet(event->rect())) & zellen;
        if (!t.isEmpty()) {
            const int s0 = (t.left() - raster_.rand) / raster_.zelle;
            const int s1 = (t.right() - raster_.rand) / raster_.zelle;
            const int z0 = (t.top() - raster_.rand) / raster_.zelle;
            const int z1 = (t.bottom() - raster_.rand) / raster_.zelle;
            for (int z = z0; z <= z1; ++z)
                for (int s = s0; s <= s1; ++s) zelleMalen(s, z);
            const QRect bereich(QPoint(s0, z0), QPoint(s1, z1));
            if (standardZeichnen_ && fokus_ && bereich.contains(aktuell_)) fokusrahmenMalen();
            const QRect gemalt = raster_.logisch(QRect(raster_.zellRechteck(s0, z0).topLeft(),
                                                       raster_.zellRechteck(s1, z1).bottomRight()));
            if (!event->region().contains(gemalt)) update(gemalt);
        }
    }
    QPainter maler(this);
    maler.drawImage(QPoint(0, 0), bild_);
}

void DrawGrid::cellChanged(int spalte, int zeile) {
    if (!farbe_.empty()) farbe_[index(spalte, zeile)] = Canvas::GEMALT;
    veraltet_ |= QRect(spalte, zeile, 1, 1);
    if (nachholenAngefordert_) return;
    nachholenAngefordert_ = true; // one request covers any number of changes
    QMetaObject::invokeMethod(this, &DrawGrid::veraltetesNachholen, Qt::QueuedConnection);
}

void DrawGrid::veraltetesNachholen() {
    nachholenAngefordert_ = false;
    aktualisiereBereich(veraltet_);
    veraltet_ = QRect();
}

std::optional<QPoint> DrawGrid::zelleBei(QPointF pos) const {
    const Raster r = Raster::fuer(*this, zelle_, RAND);
    const int x = static_cast<int>(std::floor(pos.x() * r.dpr)) - r.rand;
    const int y = static_cast<int>(std::floor(pos.y() * r.dpr)) - r.rand;
    if (x < 0 || y < 0 || x >= spalten_ * r.zelle || y >= zeilen_ * r.zelle) return std::nullopt;
    return QPoint(x / r.zelle, y / r.zelle);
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
    aktualisiereBereich(vorher | auswahl_);
}

void DrawGrid::aktualisiereBereich(const QRect& zellen) {
    if (zellen.isEmpty()) return;
    update(cellRect(zellen.left(), zellen.top()) | cellRect(zellen.right(), zellen.bottom()));
}

void DrawGrid::setPen(bool an) {
    if (!an && strich_) {
        strich_ = false;
        emit strokeEnded();
    }
    stift_ = an;
}

// Moves faster than a cell a frame skip cells: the segment since the last
// position is walked in steps of a third of a cell, so every cell it crosses
// is reported once. Positions outside the cells report nothing.
void DrawGrid::streichenBis(QPointF pos) {
    const QPointF weg = pos - strichPos_;
    const double laenge = std::max(std::abs(weg.x()), std::abs(weg.y()));
    const int schritte = std::max(1, static_cast<int>(std::ceil(laenge * 3 / zelle_)));
    for (int i = 1; i <= schritte; ++i) {
        const auto zelle = zelleBei(strichPos_ + weg * (static_cast<double>(i) / schritte));
        if (zelle && zelle != strichZelle_) emit cellStroked(*zelle);
        strichZelle_ = zelle;
    }
    strichPos_ = pos;
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (stift_) {
        strich_ = true;
        strichPos_ = event->position();
        strichZelle_ = zelleBei(strichPos_);
        emit strokeStarted();
        if (strichZelle_) emit cellStroked(*strichZelle_);
        return;
    }
    if (const auto zelle = zelleBei(event->position()))
        waehle(*zelle, event->modifiers() & Qt::ShiftModifier);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (stift_) {
        if (strich_) streichenBis(event->position());
        return;
    }
    if (const auto zelle = zelleBei(event->position())) waehle(*zelle, true);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!strich_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    streichenBis(event->position());
    strich_ = false;
    emit strokeEnded();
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
        bild_ = QImage();
        update();
    }
    QWidget::changeEvent(event);
}

StringGrid::StringGrid(QWidget* parent) : DrawGrid(parent) {}

void StringGrid::setCell(int spalte, int zeile, const QString& text) {
    if (spalte < 0 || spalte >= colCount() || zeile < 0 || zeile >= rowCount()) return;
    if (texte_.size() != zellenAnzahl()) texte_.resize(zellenAnzahl());
    QString& alt = texte_[index(spalte, zeile)];
    if (alt.constData() == text.constData() || alt == text) return;
    alt = text;
    cellChanged(spalte, zeile);
}

QString StringGrid::cell(int spalte, int zeile) const {
    const QString* t = cellText(spalte, zeile);
    return t ? *t : QString();
}

const QString* StringGrid::cellText(int spalte, int zeile) const {
    const std::size_t i = index(spalte, zeile);
    return i < texte_.size() ? &texte_[i] : nullptr;
}

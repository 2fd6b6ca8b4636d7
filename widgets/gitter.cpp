#include "gitter.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPolygon>
#include <QRegion>

#include <algorithm>

namespace {

constexpr QRgb SILBER = 0xFFC0C0C0u;
constexpr QRgb ROT = 0xFFFF0000u;
constexpr QRgb UNBEKANNT = 0; // no opaque colour is 0

} // namespace

void Canvas::teilweiseFuellen(const QRect& r) {
    DrawGrid& g = gitter_;
    const QRect ziel = r & g.zRechteck_;
    if (ziel.isEmpty()) return;
    if (ziel == g.zRechteck_ && !g.zKomplex_) return deckendFuellen();
    g.zKomplex_ = true;
    if (g.zMaler_ == nullptr) return; // only asked for the cell's picture
    g.ausstehendesZeichnen();
    g.zMaler_->fillRect(ziel.translated(DrawGrid::RAND, DrawGrid::RAND), QColor(brush_));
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
    gezeigt_.assign(zellenAnzahl(), UNBEKANNT);
    neu_.assign(zellenAnzahl(), UNBEKANNT);
    besucht_.assign(zellenAnzahl(), 0);
    aktuell_ = anker_ = {std::min(aktuell_.x(), spalten_ - 1), std::min(aktuell_.y(), zeilen_ - 1)};
    auswahl_ = QRect(aktuell_, QSize(1, 1));
    update();
}

void DrawGrid::setOnDrawCell(const QString& name) {
    handlerName_ = name;
    empfaenger_ = nullptr;
    update();
}

bool DrawGrid::handlerBinden() {
    if (empfaenger_) return true;
    if (handlerName_.isEmpty()) return false;
    const QByteArray signatur = QMetaObject::normalizedSignature(
        (handlerName_ + QStringLiteral("(QObject*,int,int,const QRect&,int)"))
            .toLatin1()
            .constData());
    for (QObject* o = parent(); o != nullptr; o = o->parent()) {
        const QMetaObject* mo = o->metaObject();
        const int index = mo->indexOfMethod(signatur.constData());
        if (index < 0) continue;
        while (index < mo->methodOffset()) mo = mo->superClass(); // the class that declares it
        empfaenger_ = o;
        aufruf_ = mo->d.static_metacall;
        methode_ = index - mo->methodOffset();
        return true;
    }
    qWarning("DrawGrid %s: no handler %s", qPrintable(objectName()), signatur.constData());
    handlerName_.clear();
    return false;
}

QRect DrawGrid::cellRect(int spalte, int zeile) const {
    return {RAND + spalte * zelle_, RAND + zeile * zelle_, zelle_, zelle_};
}

const QString* DrawGrid::cellText(int, int) const {
    return nullptr;
}

QRgb DrawGrid::zelleBefragen(int spalte, int zeile, QPainter* maler) {
    zRechteck_ = QRect(spalte * zelle_, zeile * zelle_, zelle_, zelle_);
    zMaler_ = maler;
    zKomplex_ = false;
    zFlaecheGesetzt_ = false;
    zStandardAusstehend_ = standardZeichnen_;

    const bool ausgewaehlt = spalte >= auswahl_.left() && spalte <= auswahl_.right() &&
                             zeile >= auswahl_.top() && zeile <= auswahl_.bottom();
    const bool istAktuell = spalte == aktuell_.x() && zeile == aktuell_.y();
    zVorbereitet_ = standardZeichnen_ && ausgewaehlt && !istAktuell ? auswahlFarbe_ : fenster_;
    canvas_.setBrushColor(zVorbereitet_);
    if (empfaenger_) {
        QObject* sender = this;
        int zustand = (ausgewaehlt ? Ausgewaehlt : 0) | (istAktuell && fokus_ ? Fokussiert : 0);
        void* argumente[] = {nullptr, &sender, &spalte, &zeile, &zRechteck_, &zustand};
        aufruf_(empfaenger_, QMetaObject::InvokeMetaMethod, methode_, argumente);
    }

    // A cell of one colour is remembered by it; a handler that drew nothing
    // leaves the prepared cell, with its text where the grid writes one.
    QRgb bild = UNBEKANNT;
    if (!zKomplex_) {
        if (zFlaecheGesetzt_)
            bild = zFlaeche_;
        else if (!zStandardAusstehend_ || ausstehenderText() == nullptr)
            bild = zVorbereitet_;
    }
    if (bild == UNBEKANNT && maler != nullptr) ausstehendesZeichnen();
    zMaler_ = nullptr;
    return bild;
}

const QString* DrawGrid::ausstehenderText() const {
    const QString* text = cellText(zRechteck_.left() / zelle_, zRechteck_.top() / zelle_);
    return text != nullptr && !text->isEmpty() ? text : nullptr;
}

void DrawGrid::ausstehendesZeichnen() {
    QPainter& p = *zMaler_;
    const QRect r = zRechteck_.translated(RAND, RAND);
    if (zStandardAusstehend_) {
        p.fillRect(r, QColor(zVorbereitet_));
        if (const QString* text = ausstehenderText()) {
            p.setPen(palette().color(QPalette::Text));
            p.drawText(r.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, *text);
        }
    }
    if (zFlaecheGesetzt_) p.fillRect(r, QColor(zFlaeche_));
    zStandardAusstehend_ = zFlaecheGesetzt_ = false;
}

void DrawGrid::repaintCells() {
    if (!isVisible()) return;
    handlerBinden();
    fokus_ = hasFocus();
    fenster_ = palette().color(QPalette::Base).rgb();
    auswahlFarbe_ = palette().color(QPalette::Highlight).rgb();
    bildspeicherPruefen();

    int s0 = spalten_, s1 = -1, z0 = zeilen_, z1 = -1; // the changed cells' bounds
    for (int z = 0; z < zeilen_; ++z) {
        for (int s = 0; s < spalten_; ++s) {
            const std::size_t i = index(s, z);
            neu_[i] = zelleBefragen(s, z, nullptr);
            if (neu_[i] != UNBEKANNT && neu_[i] == gezeigt_[i]) continue;
            s0 = std::min(s0, s);
            s1 = std::max(s1, s);
            z0 = std::min(z0, z);
            z1 = z;
        }
    }
    if (s1 < 0) return;
    angefordert_ = QRect(cellRect(s0, z0).topLeft(), cellRect(s1, z1).bottomRight());
    neuGueltig_ = true;
    repaint(angefordert_);
    neuGueltig_ = false;
}

void DrawGrid::bildspeicherPruefen() {
    // Qt keeps what was painted in its backing store; a new or resized one
    // holds nothing of it, so every cell must be painted again.
    QBackingStore* speicher = backingStore();
    const QPaintDevice* geraet = speicher ? speicher->paintDevice() : nullptr;
    const QSize groesse = speicher ? speicher->size() : QSize();
    if (geraet != speicherGeraet_ || groesse != speicherGroesse_) {
        speicherGeraet_ = geraet;
        speicherGroesse_ = groesse;
        vergessen();
    }
}

void DrawGrid::vergessen() {
    std::fill(gezeigt_.begin(), gezeigt_.end(), UNBEKANNT);
}

DrawGrid::Pixelflaeche DrawGrid::pixelflaeche(QPainter& maler) {
    // Qt paints a widget into its window's backing store, an image for the
    // raster engine. Writing a cell's hundred pixels there ourselves costs a
    // fraction of a fill through the painter, which is made for larger shapes.
    QPaintEngine* maschine = maler.paintEngine();
    if (maschine == nullptr || maschine->type() != QPaintEngine::Raster) return {};
    QPaintDevice* geraet = maschine->paintDevice();
    if (geraet == nullptr || geraet->devType() != QInternal::Image) return {};
    auto* bild = static_cast<QImage*>(geraet);
    const QImage::Format format = bild->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return {};
    if (bild->devicePixelRatio() != 1.0 || !bild->isDetached()) return {};
    const QTransform t = maler.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return {};
    Pixelflaeche f;
    f.pixel = reinterpret_cast<QRgb*>(bild->bits());
    f.zeilenlaenge = bild->bytesPerLine() / 4;
    f.versatz = QPoint(qRound(t.dx()), qRound(t.dy()));
    f.grenzen = bild->rect().translated(-f.versatz) & rect();
    return f;
}

void DrawGrid::zelleSchreiben(const Pixelflaeche& f, const QRect& zelle, const QRect& clip,
                              QRgb farbe) {
    // The fill inside the grid lines and the silver lines at the right and
    // bottom. clip lies inside the image already.
    const int links = std::max(zelle.left(), clip.left()), oben = std::max(zelle.top(), clip.top());
    const int rechts = std::min(zelle.right(), clip.right()),
              unten = std::min(zelle.bottom(), clip.bottom());
    if (links > rechts || oben > unten) return;
    QRgb* zeile = f.pixel + (oben + f.versatz.y()) * f.zeilenlaenge + f.versatz.x();
    const int fuellungBis = std::min(rechts, zelle.right() - 1);
    for (int y = oben; y <= unten; ++y, zeile += f.zeilenlaenge) {
        if (y == zelle.bottom()) {
            std::fill(zeile + links, zeile + rechts + 1, SILBER);
            break;
        }
        std::fill(zeile + links, zeile + fuellungBis + 1, farbe);
        if (rechts == zelle.right()) zeile[rechts] = SILBER;
    }
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    QPainter maler(this);
    const QRect innen = rect().adjusted(RAND, RAND, -RAND, -RAND);
    if (!innen.contains(event->rect())) rahmen(maler);
    // Painting what we asked for ourselves, the cells that still show their
    // picture need no work; anything more in the area may have been lost.
    const bool nurGeaenderte = neuGueltig_ && event->region() == QRegion(angefordert_);
    if (!neuGueltig_) {
        bildspeicherPruefen();
        handlerBinden();
        fokus_ = hasFocus();
        fenster_ = palette().color(QPalette::Base).rgb();
        auswahlFarbe_ = palette().color(QPalette::Highlight).rgb();
    }
    if (++durchgang_ == 0) {
        std::fill(besucht_.begin(), besucht_.end(), 0);
        durchgang_ = 1;
    }
    const Pixelflaeche flaeche = pixelflaeche(maler);

    const QRect zellen(RAND, RAND, spalten_ * zelle_, zeilen_ * zelle_);
    for (const QRect& r : event->region()) {
        const QRect t = r & zellen;
        if (t.isEmpty()) continue;
        const QRect clip = r & flaeche.grenzen;
        const int s0 = (t.left() - RAND) / zelle_, s1 = (t.right() - RAND) / zelle_;
        const int z0 = (t.top() - RAND) / zelle_, z1 = (t.bottom() - RAND) / zelle_;
        for (int z = z0; z <= z1; ++z) {
            for (int s = s0; s <= s1; ++s) {
                const std::size_t i = index(s, z);
                const QRect c = cellRect(s, z);
                // A cell met by several rectangles of the area is asked once;
                // only a repaint of our own, one rectangle, skips cells.
                if (besucht_[i] != durchgang_) {
                    besucht_[i] = durchgang_;
                    if (nurGeaenderte && neu_[i] != UNBEKANNT && neu_[i] == gezeigt_[i]) continue;
                    if (!neuGueltig_) neu_[i] = zelleBefragen(s, z, nullptr);
                    gezeigt_[i] = neu_[i];
                }
                const QRgb bild = neu_[i];
                if (bild != UNBEKANNT && flaeche.pixel != nullptr) {
                    zelleSchreiben(flaeche, c, clip, bild);
                    continue;
                }
                if (bild == UNBEKANNT)
                    zelleBefragen(s, z, &maler); // paints as it is asked
                else
                    maler.fillRect(c, QColor(bild));
                // The grid lines go over what the handler painted.
                maler.fillRect(QRect(c.left(), c.bottom(), c.width(), 1), QColor(SILBER));
                maler.fillRect(QRect(c.right(), c.top(), 1, c.height() - 1), QColor(SILBER));
            }
        }
    }

    const std::size_t aktuell = index(aktuell_.x(), aktuell_.y());
    if (standardZeichnen_ && hasFocus() && besucht_[aktuell] == durchgang_) {
        fokusrahmen(maler);
        gezeigt_[aktuell] = UNBEKANNT;
    }

    // The client area right of and below the cells shows the background.
    const QRect rechts(zellen.right() + 1, RAND, innen.right() - zellen.right(), innen.height());
    const QRect unten(RAND, zellen.bottom() + 1, zellen.width(), innen.bottom() - zellen.bottom());
    for (const QRect& streifen : {rechts, unten})
        if (!streifen.isEmpty() && streifen.intersects(event->rect()))
            maler.fillRect(streifen, palette().color(QPalette::Base));
}

void DrawGrid::rahmen(QPainter& maler) const {
    // Two sunken rings: dark over light outside, shadow over midlight inside.
    const QPalette& p = palette();
    const auto ring = [&maler](QRect r, const QColor& obenLinks, const QColor& untenRechts) {
        maler.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), obenLinks);
        maler.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), obenLinks);
        maler.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), untenRechts);
        maler.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), untenRechts);
    };
    ring(rect(), p.color(QPalette::Dark), p.color(QPalette::Light));
    ring(rect().adjusted(1, 1, -1, -1), p.color(QPalette::Shadow), p.color(QPalette::Midlight));
}

void DrawGrid::fokusrahmen(QPainter& maler) const {
    // Every second pixel of the outermost ring inside the grid lines.
    const QRect r = cellRect(aktuell_.x(), aktuell_.y()).adjusted(0, 0, -1, -1);
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const bool rand = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
            if (rand && (x - r.left() + y - r.top()) % 2 == 0)
                maler.fillRect(x, y, 1, 1, QColor(ROT));
        }
    }
}

void DrawGrid::cellChanged(int spalte, int zeile) {
    gezeigt_[index(spalte, zeile)] = UNBEKANNT;
    if (nachholenAngefordert_) return;
    nachholenAngefordert_ = true; // one request covers any number of changes
    QMetaObject::invokeMethod(this, &DrawGrid::veraltetesNachholen, Qt::QueuedConnection);
}

void DrawGrid::veraltetesNachholen() {
    nachholenAngefordert_ = false;
    QRect veraltet;
    for (int z = 0; z < zeilen_; ++z)
        for (int s = 0; s < spalten_; ++s)
            if (gezeigt_[index(s, z)] == UNBEKANNT) veraltet |= cellRect(s, z);
    update(veraltet);
}

std::optional<QPoint> DrawGrid::zelleBei(QPoint pos) const {
    const QPoint p = pos - QPoint(RAND, RAND);
    if (p.x() < 0 || p.y() < 0 || p.x() >= spalten_ * zelle_ || p.y() >= zeilen_ * zelle_)
        return std::nullopt;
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
        vergessen();
        update();
    }
    QWidget::changeEvent(event);
}

bool DrawGrid::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        vergessen();
        break;
    default:
        break;
    }
    return QWidget::event(event);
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

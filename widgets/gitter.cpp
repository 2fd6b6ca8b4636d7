#include "gitter.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <cmath>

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
    // The part of the cell, in the cell's device pixels.
    const auto abbilden = [&g](int logisch, int ursprung, int geraetUrsprung) {
        return geraetUrsprung + (logisch - ursprung) * g.r_.zelle / g.zelle_;
    };
    const QRect geraet(
        QPoint(abbilden(ziel.left(), g.zRechteck_.left(), g.zGeraet_.left()),
               abbilden(ziel.top(), g.zRechteck_.top(), g.zGeraet_.top())),
        QPoint(abbilden(ziel.right() + 1, g.zRechteck_.left(), g.zGeraet_.left()) - 1,
               abbilden(ziel.bottom() + 1, g.zRechteck_.top(), g.zGeraet_.top()) - 1));
    g.zMaler_->fillRect(geraet, QColor(brush_));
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

DrawGrid::Raster DrawGrid::raster() const {
    Raster r;
    r.dpr = devicePixelRatioF();
    r.groesse = size();
    r.zelle = zelle_;
    if (r.dpr == 1.0) return r;
    r.zelle = std::max(2, static_cast<int>(std::floor(zelle_ * r.dpr + 1e-6)));
    r.linie = std::max(1, static_cast<int>(std::floor(r.dpr + 1e-6)));
    r.rand = qRound(RAND * r.dpr);
    r.groesse = QSize(qRound(width() * r.dpr), qRound(height() * r.dpr));
    return r;
}

QRect DrawGrid::Raster::logisch(const QRect& g) const {
    const qreal d = dpr;
    if (d == 1.0) return g;
    return QRect(QPoint(static_cast<int>(std::floor(g.left() / d)),
                        static_cast<int>(std::floor(g.top() / d))),
                 QPoint(static_cast<int>(std::ceil((g.right() + 1) / d)) - 1,
                        static_cast<int>(std::ceil((g.bottom() + 1) / d)) - 1));
}

QRect DrawGrid::Raster::geraet(const QRect& l) const {
    const qreal d = dpr;
    if (d == 1.0) return l;
    return QRect(QPoint(static_cast<int>(std::floor(l.left() * d)),
                        static_cast<int>(std::floor(l.top() * d))),
                 QPoint(static_cast<int>(std::ceil((l.right() + 1) * d)) - 1,
                        static_cast<int>(std::ceil((l.bottom() + 1) * d)) - 1));
}

QRect DrawGrid::cellRect(int spalte, int zeile) const {
    const Raster r = raster();
    return r.logisch(r.zellRechteck(spalte, zeile));
}

const QString* DrawGrid::cellText(int, int) const {
    return nullptr;
}

QRgb DrawGrid::zelleBefragen(int spalte, int zeile, QPainter* maler) {
    zRechteck_ = QRect(spalte * zelle_, zeile * zelle_, zelle_, zelle_);
    zGeraet_ = r_.zellRechteck(spalte, zeile);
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
    const QRect r = zGeraet_;
    if (zStandardAusstehend_) {
        p.fillRect(r, QColor(zVorbereitet_));
        if (const QString* text = ausstehenderText()) {
            // Text in the widget's own coordinates, at the font's own size.
            p.save();
            p.resetTransform();
            const QRectF logisch(r.left() / r_.dpr, r.top() / r_.dpr, r.width() / r_.dpr,
                                 r.height() / r_.dpr);
            p.setPen(palette().color(QPalette::Text));
            p.drawText(logisch.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, *text);
            p.restore();
        }
    }
    if (zFlaecheGesetzt_) p.fillRect(r, QColor(zFlaeche_));
    zStandardAusstehend_ = zFlaecheGesetzt_ = false;
}

void DrawGrid::repaintCells() {
    if (!isVisible()) return;
    durchgangVorbereiten();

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
    angefordert_ =
        r_.logisch(QRect(r_.zellRechteck(s0, z0).topLeft(), r_.zellRechteck(s1, z1).bottomRight()));
    neuGueltig_ = true;
    repaint(angefordert_);
    neuGueltig_ = false;
}

void DrawGrid::durchgangVorbereiten() {
    // What every cell of one pass shares: geometry, handler, focus, colours.
    r_ = raster();
    handlerBinden();
    fokus_ = hasFocus();
    fenster_ = palette().color(QPalette::Base).rgb();
    auswahlFarbe_ = palette().color(QPalette::Highlight).rgb();
    bildspeicherPruefen();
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
    if (!bild->isDetached()) return {};
    const QTransform t = maler.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return {};
    Pixelflaeche f;
    f.pixel = reinterpret_cast<QRgb*>(bild->bits());
    f.zeilenlaenge = bild->bytesPerLine() / 4;
    f.versatz = QPoint(qRound(t.dx()), qRound(t.dy()));
    f.grenzen = bild->rect().translated(-f.versatz) & QRect(QPoint(), r_.groesse);
    return f;
}

void DrawGrid::zelleSchreiben(const Pixelflaeche& f, const QRect& zelle, const QRect& clip,
                              QRgb farbe, int linie) {
    // The fill inside the grid lines and the silver lines at the right and
    // bottom, in device pixels. clip lies inside the image already.
    const int links = std::max(zelle.left(), clip.left()), oben = std::max(zelle.top(), clip.top());
    const int rechts = std::min(zelle.right(), clip.right()),
              unten = std::min(zelle.bottom(), clip.bottom());
    if (links > rechts || oben > unten) return;
    const int linieX = zelle.right() - linie + 1, linieY = zelle.bottom() - linie + 1;
    QRgb* zeile = f.pixel + (oben + f.versatz.y()) * f.zeilenlaenge + f.versatz.x();
    if (links == zelle.left() && rechts == zelle.right() && oben == zelle.top() &&
        unten == zelle.bottom()) {
        // The whole cell, by far the most common case: straight rows.
        const int breite = zelle.width(), fuellung = breite - linie;
        for (int y = oben; y < linieY; ++y, zeile += f.zeilenlaenge) {
            QRgb* p = zeile + links;
            for (int x = 0; x < fuellung; ++x) p[x] = farbe;
            for (int x = fuellung; x < breite; ++x) p[x] = SILBER;
        }
        for (int y = linieY; y <= unten; ++y, zeile += f.zeilenlaenge)
            std::fill_n(zeile + links, breite, SILBER);
        return;
    }
    for (int y = oben; y <= unten; ++y, zeile += f.zeilenlaenge) {
        if (y >= linieY) {
            std::fill(zeile + links, zeile + rechts + 1, SILBER);
            continue;
        }
        const int fuellungBis = std::min(rechts, linieX - 1);
        if (links <= fuellungBis) std::fill(zeile + links, zeile + fuellungBis + 1, farbe);
        for (int x = std::max(links, linieX); x <= rechts; ++x) zeile[x] = SILBER;
    }
}

void DrawGrid::linienUndFuellung(QPainter& maler, const QRect& c, const QRgb* farbe) const {
    if (farbe != nullptr) maler.fillRect(c, QColor(*farbe));
    // The grid lines go over what the handler painted.
    const QColor silber(SILBER);
    maler.fillRect(QRect(c.left(), c.bottom() - r_.linie + 1, c.width(), r_.linie), silber);
    maler.fillRect(QRect(c.right() - r_.linie + 1, c.top(), r_.linie, c.height() - r_.linie),
                   silber);
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    QPainter maler(this);
    if (!neuGueltig_) durchgangVorbereiten();               // else the repaint of our own just did
    if (r_.dpr != 1.0) maler.scale(1 / r_.dpr, 1 / r_.dpr); // from here on, device pixels
    const QRect innen = rect().adjusted(RAND, RAND, -RAND, -RAND);
    if (!innen.contains(event->rect())) rahmen(maler);
    // Painting what we asked for ourselves, the cells that still show their
    // picture need no work; anything more in the area may have been lost.
    const bool nurGeaenderte = neuGueltig_ && event->region().rectCount() == 1 &&
                               event->region().boundingRect() == angefordert_;
    if (++durchgang_ == 0) {
        std::fill(besucht_.begin(), besucht_.end(), 0);
        durchgang_ = 1;
    }
    const Pixelflaeche flaeche = pixelflaeche(maler);

    const QRect zellen(r_.rand, r_.rand, spalten_ * r_.zelle, zeilen_ * r_.zelle);
    for (const QRect& logisch : event->region()) {
        const QRect r = r_.geraet(logisch);
        const QRect t = r & zellen;
        if (t.isEmpty()) continue;
        const QRect clip = r & flaeche.grenzen;
        const int s0 = (t.left() - r_.rand) / r_.zelle, s1 = (t.right() - r_.rand) / r_.zelle;
        const int z0 = (t.top() - r_.rand) / r_.zelle, z1 = (t.bottom() - r_.rand) / r_.zelle;
        for (int z = z0; z <= z1; ++z) {
            for (int s = s0; s <= s1; ++s) {
                const std::size_t i = index(s, z);
                // A cell met by several rectangles of the area is asked once;
                // only a repaint of our own, one rectangle, skips cells.
                if (besucht_[i] != durchgang_) {
                    besucht_[i] = durchgang_;
                    if (nurGeaenderte && neu_[i] != UNBEKANNT && neu_[i] == gezeigt_[i]) continue;
                    if (!neuGueltig_) neu_[i] = zelleBefragen(s, z, nullptr);
                    gezeigt_[i] = neu_[i];
                }
                const QRgb bild = neu_[i];
                const QRect c = r_.zellRechteck(s, z);
                if (bild != UNBEKANNT && flaeche.pixel != nullptr) {
                    zelleSchreiben(flaeche, c, clip, bild, r_.linie);
                } else if (bild != UNBEKANNT) {
                    linienUndFuellung(maler, c, &bild);
                } else {
                    zelleBefragen(s, z, &maler); // paints as it is asked
                    linienUndFuellung(maler, c, nullptr);
                }
            }
        }
    }

    const std::size_t aktuell = index(aktuell_.x(), aktuell_.y());
    if (standardZeichnen_ && fokus_ && besucht_[aktuell] == durchgang_) {
        fokusrahmen(maler);
        gezeigt_[aktuell] = UNBEKANNT;
    }

    // The client area right of and below the cells shows the background.
    const QRect innenGeraet(r_.rand, r_.rand, r_.groesse.width() - 2 * r_.rand,
                            r_.groesse.height() - 2 * r_.rand);
    const QRect rechts(QPoint(zellen.right() + 1, innenGeraet.top()), innenGeraet.bottomRight());
    const QRect unten(QPoint(innenGeraet.left(), zellen.bottom() + 1),
                      QPoint(zellen.right(), innenGeraet.bottom()));
    const QRect bereich = r_.geraet(event->rect());
    for (const QRect& streifen : {rechts, unten})
        if (!streifen.isEmpty() && streifen.intersects(bereich))
            maler.fillRect(streifen, palette().color(QPalette::Base));
}

void DrawGrid::rahmen(QPainter& maler) const {
    // Two sunken rings: dark over light outside, shadow over midlight inside.
    const QPalette& p = palette();
    const auto ring = [&maler](QRect r, int breite, const QColor& obenLinks,
                               const QColor& untenRechts) {
        maler.fillRect(QRect(r.left(), r.top(), r.width() - breite, breite), obenLinks);
        maler.fillRect(QRect(r.left(), r.top() + breite, breite, r.height() - 2 * breite),
                       obenLinks);
        maler.fillRect(QRect(r.left(), r.bottom() - breite + 1, r.width(), breite), untenRechts);
        maler.fillRect(QRect(r.right() - breite + 1, r.top(), breite, r.height() - breite),
                       untenRechts);
    };
    const int aussen = std::max(1, r_.rand / 2), innen = std::max(1, r_.rand - aussen);
    const QRect ganz(QPoint(), r_.groesse);
    ring(ganz, aussen, p.color(QPalette::Dark), p.color(QPalette::Light));
    ring(ganz.adjusted(aussen, aussen, -aussen, -aussen), innen, p.color(QPalette::Shadow),
         p.color(QPalette::Midlight));
}

void DrawGrid::fokusrahmen(QPainter& maler) const {
    // Every second pixel of the outermost ring inside the grid lines.
    const QRect c = r_.zellRechteck(aktuell_.x(), aktuell_.y());
    const QRect r(c.topLeft(), QSize(c.width() - r_.linie, c.height() - r_.linie));
    const QColor rot(ROT);
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const bool rand = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
            if (rand && (x - r.left() + y - r.top()) % 2 == 0) maler.fillRect(x, y, 1, 1, rot);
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

std::optional<QPoint> DrawGrid::zelleBei(QPointF pos) const {
    const Raster r = raster();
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
    update(cellRect(zellen.left(), zellen.top()) | cellRect(zellen.right(), zellen.bottom()));
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const auto zelle = zelleBei(event->position()))
        waehle(*zelle, event->modifiers() & Qt::ShiftModifier);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (const auto zelle = zelleBei(event->position())) waehle(*zelle, true);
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

#include "widgets/canvas.h"

#include <QPainter>
#include <QString>

#include <algorithm>

// Row by row through the picture's own memory, which for a cell of a
// hundred pixels costs a fraction of a painter's fill.
void bildFuellen(QImage& bild, const QRect& r, QRgb farbe) {
    const QRect t = r & bild.rect();
    for (int y = t.top(); y <= t.bottom(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        std::fill(zeile + t.left(), zeile + t.right() + 1, farbe);
    }
}

void Canvas::teilweiseFuellen(const QRect& r) {
    const QRect ziel = r & logisch_;
    if (bild_ == nullptr || ziel.isEmpty()) return;
    ausstehendesMalen();
    // The part of the cell, in the cell's device pixels.
    const auto abbilden = [this](int logisch, int ursprung, int geraetUrsprung) {
        return geraetUrsprung + (logisch - ursprung) * geraet_.width() / logisch_.width();
    };
    const QRect geraet(QPoint(abbilden(ziel.left(), logisch_.left(), geraet_.left()),
                              abbilden(ziel.top(), logisch_.top(), geraet_.top())),
                       QPoint(abbilden(ziel.right() + 1, logisch_.left(), geraet_.left()) - 1,
                              abbilden(ziel.bottom() + 1, logisch_.top(), geraet_.top()) - 1));
    bildFuellen(*bild_, geraet, brush_);
}

bool Canvas::hatText() const {
    const QString* text = gitter_->cellText(spalte_, zeile_);
    return text != nullptr && !text->isEmpty();
}

void Canvas::ausstehendesMalen() {
    // What lies under the handler's painting goes into the picture first: the
    // default drawing and any fill of the whole cell.
    if (gemalt_) return;
    gemalt_ = true;
    if (standard_) {
        bildFuellen(*bild_, geraet_, vorbereitet_);
        if (hatText()) {
            // Text in the widget's own coordinates, at the font's own size.
            QPainter maler(bild_);
            const qreal dpr = bild_->devicePixelRatio();
            const QRectF logisch(geraet_.left() / dpr, geraet_.top() / dpr, geraet_.width() / dpr,
                                 geraet_.height() / dpr);
            maler.setPen(*textfarbe_);
            maler.drawText(logisch.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           *gitter_->cellText(spalte_, zeile_));
        }
    }
    if (hatFlaeche_) bildFuellen(*bild_, geraet_, flaeche_);
    standard_ = hatFlaeche_ = false;
}

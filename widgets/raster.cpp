/*
 * Works out where a grid's cells, lines and margin fall in device pixels for a widget, and
 * converts rectangles between widget and device pixels. fuer reads the widget's scale: at 1.0 it
 * keeps the given sizes, otherwise it scales each size to whole device pixels. logisch and geraet
 * both widen outward, so the result covers every pixel of the input.
 */
#include "widgets/raster.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

Raster Raster::fuer(const QWidget& w, int zellgroesse, int randbreite) {
    Raster r;
    r.dpr = w.devicePixelRatioF();
    r.zelle = zellgroesse;
    r.rand = randbreite;
    r.groesse = w.size();
    if (r.dpr == 1.0) return r;
    // Flooring gives every cell the same whole width: cell 10 at scale 1.25 gives 12, at 1.5 gives
    // 15; the 1e-6 keeps a product such as 14.9999999 from dropping to 14.
    r.zelle = std::max(2, static_cast<int>(std::floor(zellgroesse * r.dpr + 1e-6)));
    r.linie = std::max(1, static_cast<int>(std::floor(r.dpr + 1e-6)));
    r.rand = qRound(randbreite * r.dpr);
    r.groesse = QSize(qRound(w.width() * r.dpr), qRound(w.height() * r.dpr));
    return r;
}

QRect Raster::logisch(const QRect& g) const {
    if (dpr == 1.0) return g;
    // Left and top are floored and the exclusive right and bottom edges ceiled: at scale 2, device
    // columns 3..4 give floor(1.5)=1 and ceil(5/2)-1=2, widget columns 1..2.
    return QRect(QPoint(static_cast<int>(std::floor(g.left() / dpr)),
                        static_cast<int>(std::floor(g.top() / dpr))),
                 QPoint(static_cast<int>(std::ceil((g.right() + 1) / dpr)) - 1,
                        static_cast<int>(std::ceil((g.bottom() + 1) / dpr)) - 1));
}

QRect Raster::geraet(const QRect& l) const {
    if (dpr == 1.0) return l;
    // At scale 1.5, widget column 1 alone gives floor(1.5)=1 and ceil(2*1.5)-1=2, device columns
    // 1..2.
    return QRect(QPoint(static_cast<int>(std::floor(l.left() * dpr)),
                        static_cast<int>(std::floor(l.top() * dpr))),
                 QPoint(static_cast<int>(std::ceil((l.right() + 1) * dpr)) - 1,
                        static_cast<int>(std::ceil((l.bottom() + 1) * dpr)) - 1));
}

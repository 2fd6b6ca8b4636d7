// How a grid reaches the draw-cell handler of the form that holds it: the
// form offers the handler under its name, and the grid, which names the
// handler in the stored layout, takes it from there.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QVariant>

// A draw-cell handler as a grid calls it: directly, not through a signal,
// since it runs for every cell of every repaint, where a signal's dispatch
// would cost more than the cell.
struct ZellHandler {
    QObject* empfaenger = nullptr;
    void (*aufruf)(QObject* empfaenger, QObject* Sender, int aCol, int aRow, const QRect& aRect,
                   int aState) = nullptr;
};
Q_DECLARE_METATYPE(ZellHandler)

// Offers a form's draw-cell handler, a slot `name(QObject* Sender, int aCol,
// int aRow, const QRect& aRect, int aState)`, to the grids of its stored
// layout, which name the handler they use (see DrawGrid::onDrawCell).
template <class Form, void (Form::*Methode)(QObject*, int, int, const QRect&, int)>
void zellHandlerAnbieten(Form* form, const char* name) {
    const ZellHandler h{form, [](QObject* o, QObject* s, int c, int r, const QRect& q, int st) {
                            (static_cast<Form*>(o)->*Methode)(s, c, r, q, st);
                        }};
    form->setProperty((QByteArrayLiteral("onDrawCell:") + name).constData(),
                      QVariant::fromValue(h));
}

/*
 * Names each pace step and moves the timer along STUFEN. Each key's action computes the next step
 * from the current one and passes it to setzen. setzen ignores a step out of range or equal to the
 * current one, sets the timer's interval and tells geaendert.
 */
#include "umain/tempo.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "widgets/bausteine.h"

// jeBild is checked before ms, so the BILD_MS steps are named by their stride. {200, 1} gives "5
// Generationen/s" and {17, 100} gives "jede 100. Generation".
QString Tempo::text(std::size_t stufe) {
    const auto [ms, jeBild] = STUFEN.at(stufe);
    if (jeBild == SO_VIELE_WIE_PASSEN) return QStringLiteral("so viele je Bild wie möglich");
    if (jeBild > 1) return QStringLiteral("jede %1. Generation").arg(jeBild);
    if (ms == 0) return QStringLiteral("so schnell wie möglich");
    if (ms == 1000) return QStringLiteral("1 Generation/s");
    return QStringLiteral("%1 Generationen/s").arg(1000 / ms);
}

Tempo::Tempo(QWidget& fenster, Timer& timer) : timer_(timer) {
    const auto aktion = [this, &fenster](const QList<QKeySequence>& tasten, auto stufe) {
        auto* a = new QAction(&fenster);
        a->setShortcuts(tasten);
        QObject::connect(a, &QAction::triggered, &fenster,
                         [this, stufe] { setzen(stufe(stufe_)); });
        fenster.addAction(a);
        return a;
    };
    actSchneller =
        aktion({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [](std::size_t s) { return s + 1 < TEMPI.size() ? s + 1 : s; });
    actLangsamer = aktion({QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                          [](std::size_t s) { return s > 0 ? s - 1 : s; });
    actTempoAnfang =
        aktion({QKeySequence(Qt::CTRL | Qt::Key_0)}, [](std::size_t) { return ANFANG; });
}

void Tempo::setzen(std::size_t stufe) {
    if (stufe >= TEMPI.size() || stufe == stufe_) return;
    stufe_ = stufe;
    timer_.setInterval(TEMPI[stufe]);
    if (geaendert) geaendert(stufe);
}

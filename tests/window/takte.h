// Waiting in whole ticks of the window's timer, by a timer of our own on the
// same clock, instead of a pause in milliseconds that a slower machine
// outruns.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "widgets/bausteine.h"

// Runs the event loop until a timer of the same interval as `timer`, started
// now, has ticked twice: a timer still running ticks before that, however
// fast or slow the machine, since timers that are due fire in the order of
// their due times.
inline bool zweiTakteLang(const Timer& timer) {
    QTimer vergleich;
    vergleich.setTimerType(Qt::PreciseTimer);
    vergleich.setInterval(timer.interval());
    QSignalSpy takte(&vergleich, &QTimer::timeout);
    vergleich.start();
    return QTest::qWaitFor([&] { return takte.count() >= 2; });
}

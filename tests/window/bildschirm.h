// What the user sees of a widget: its part of the window as the screen shows
// it, taken from the window system (the offscreen platform keeps it), not a
// fresh rendering through QWidget::grab().
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

inline QImage bildschirm(const QWidget& w) {
    const QWidget* fenster = w.window();
    const QImage ganz = QGuiApplication::primaryScreen()->grabWindow(fenster->winId()).toImage();
    const QPoint oben = w.mapTo(fenster, QPoint(0, 0));
    return ganz.copy(QRect(oben, w.size())).convertToFormat(QImage::Format_RGB32);
}

inline QRgb farbe(const QImage& bild, int x, int y) {
    return bild.pixel(x, y) | 0xFF000000u;
}

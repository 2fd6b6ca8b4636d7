// The window's small controls, each with just the look and behaviour the
// layout relies on: a panel with a raised one-pixel bevel, a filled and
// outlined rectangle, a transparent text that never gets cut off, a button
// whose caption wraps, and a timer that can be enabled without restarting.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Shape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)

public:
    explicit Shape(QWidget* parent = nullptr);
    QColor brushColor() const { return fuellung_; }
    void setBrushColor(const QColor& farbe);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fuellung_{Qt::white};
};

// Left-aligned text on a transparent box of fixed size. Where the platform's
// font is too wide for the room the text has, the same face is used a little
// smaller, so that every legend stays readable whatever the font.
class StaticText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int textRoom READ textRoom WRITE setTextRoom)

public:
    explicit StaticText(QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    // The width the text may take; the box's width unless set.
    int textRoom() const { return raum_ > 0 ? raum_ : width(); }
    void setTextRoom(int pixel);
    const QFont& textFont() const { return schrift_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void einpassen();
    QString text_;
    int raum_ = 0;
    QFont schrift_;
};

// A push button whose caption wraps onto further lines instead of being cut
// off, keeping its mnemonic.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(QWidget* parent = nullptr);
    const QFont& textFont() const { return schrift_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void einpassen();
    QRect textRechteck() const;
    QFont schrift_;
    QString eingepasst_; // the caption schrift_ was chosen for
};

// A repeating timer switched by `enabled`: enabling it while it runs keeps
// its schedule, and a tick that falls due while one is still being handled
// (in a nested event loop) is dropped, so ticks never overlap.
class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr);
    bool enabled() const { return zeitgeber_.isActive(); }
    void setEnabled(bool an);
    int interval() const { return zeitgeber_.interval(); }
    void setInterval(int ms) { zeitgeber_.setInterval(ms); }

signals:
    void timeout();

private:
    QTimer zeitgeber_;
    bool imTakt_ = false;
};

// The largest size of `basis`'s face, at most its own, in which `text` laid
// out with `flags` fits into `raum`.
QFont passendeSchrift(const QFont& basis, const QString& text, QSize raum, int flags);

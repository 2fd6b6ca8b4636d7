/*
 * Small painted widgets shared by the windows: a bevelled panel, a framed colour swatch, a
 * clickable label, a push button whose caption shrinks to fit, and a timer that skips a tick while
 * its own timeout is still being handled. StaticText and Button both call passendeSchrift whenever
 * their text, size or font changes, keep the font it picks and paint with it. Button lets the
 * style draw its bevel and focus frame with an empty caption, then draws the caption itself.
 */
#include "widgets/bausteine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

Panel::Panel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A raised bevel of one pixel: light above and left, dark below and right.
    qDrawShadePanel(&p, rect(), palette(), false, 1);
}

Shape::Shape(QWidget* parent) : QWidget(parent) {
    // The paint event fills every pixel of the rectangle, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::setBrushColor(const QColor& farbe) {
    fuellung_ = farbe;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fuellung_);
    p.setPen(QPen(Qt::black, 1));
    // The rectangle is shrunk by one pixel at the right and bottom because, with a one-pixel pen,
    // drawing the full rect would put those edges outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Tries sizes from the base's point size down to 5 in quarter points and returns the first whose
// bounding box fits `raum`; a base of 10 tries 10, 9.75, 9.5 and so on. If none fits, the 5-point
// font is returned, and a start below 5 returns the base unchanged.
QFont passendeSchrift(const QFont& basis, const QString& text, QSize raum, int flags) {
    QFont schrift = basis;
    // A font set in pixels reports a point size of -1, so 9 points is the start then.
    const qreal start = basis.pointSizeF() > 0 ? basis.pointSizeF() : 9.0;
    for (qreal groesse = start; groesse >= 5.0; groesse -= 0.25) {
        schrift.setPointSizeF(groesse);
        const QRect noetig = QFontMetrics(schrift).boundingRect(QRect(QPoint(), raum), flags, text);
        if (noetig.width() <= raum.width() && noetig.height() <= raum.height()) return schrift;
    }
    return schrift;
}

namespace {
constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
}

StaticText::StaticText(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setText(const QString& text) {
    text_ = text;
    einpassen();
}

void StaticText::setTextRoom(int pixel) {
    raum_ = pixel;
    einpassen();
}

void StaticText::einpassen() {
    schrift_ = passendeSchrift(font(), text_, QSize(textRoom(), height()), TEXT_FLAGS);
    update();
}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(schrift_);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), TEXT_FLAGS, text_);
}

void StaticText::mouseReleaseEvent(QMouseEvent* event) {
    // The click is emitted only when the release falls inside the widget, so dragging off cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void StaticText::resizeEvent(QResizeEvent*) {
    einpassen();
}

void StaticText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) einpassen();
    QWidget::changeEvent(event);
}

namespace {
constexpr int KNOPF_FLAGS = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

Button::Button(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
}

QRect Button::textRechteck() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect inhalt = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    return inhalt.adjusted(1, 0, -1, 0);
}

void Button::einpassen() {
    // Remembers which caption the font was fitted for, so that paintEvent refits when the caption
    // differs from it.
    eingepasst_ = text();
    schrift_ = passendeSchrift(font(), eingepasst_, textRechteck().size(), KNOPF_FLAGS);
}

void Button::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    if (opt.text != eingepasst_) einpassen();
    opt.text.clear(); // the bevel and focus frame come from the style, the caption from us
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setFont(schrift_);
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRechteck(), (KNOPF_FLAGS & ~Qt::TextShowMnemonic) | mnemonic, text());
}

void Button::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    einpassen();
}

void Button::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        einpassen();
        update();
    }
    QPushButton::changeEvent(event);
}

Timer::Timer(QObject* parent) : QObject(parent) {
    zeitgeber_.setTimerType(Qt::PreciseTimer);
    connect(&zeitgeber_, &QTimer::timeout, this, [this] {
        // A tick that arrives while a previous timeout is still being handled, for example from a
        // nested event loop, is dropped instead of being emitted re-entrantly.
        if (imTakt_) return;
        imTakt_ = true;
        emit timeout();
        imTakt_ = false;
    });
}

void Timer::setEnabled(bool an) {
    if (an == zeitgeber_.isActive()) return; // QTimer::start() would restart a running timer
    if (an)
        zeitgeber_.start();
    else
        zeitgeber_.stop();
}

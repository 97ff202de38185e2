// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ncommand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace vx {

Ncommand::Ncommand(QWidget* parent) : QAbstractButton(parent) {
    setText("Ncommand");
    // StrongFocus lets the button take the focus by Tab and by click, which is when paintEvent
    // draws its dotted focus ring.
    setFocusPolicy(Qt::StrongFocus);
    // Each clicked signal is passed on as Click.
    connect(this, &QAbstractButton::clicked, this, &Ncommand::Click);
}

void Ncommand::setCaption(const QString& c) {
    setText(c);
    update();
}

void Ncommand::setUpColor(const QColor& c) {
    up_color_ = c;
    update();
}

void Ncommand::setDnColor(const QColor& c) {
    dn_color_ = c;
    update();
}

QColor Ncommand::caption_color() const {
    // A disabled button's caption is light grey whatever its up and down colours are.
    if (!isEnabled()) return QColor(192, 192, 192);
    return isDown() ? dn_color_ : up_color_;
}

QPoint Ncommand::caption_origin() const {
    const QFontMetrics fm(font());
    const int cw = fm.horizontalAdvance(text()), ch = fm.height();
    // Adding 0.5 before floor rounds halves up: a 101-pixel-wide button with a 40-pixel caption
    // gives 30.5, drawn at 31.
    return {int(std::floor((width() - cw) / 2.0 + 0.5)), int(std::floor((height() - ch) / 2.0 + 0.5))};
}

QSize Ncommand::sizeHint() const {
    const QFontMetrics fm(font());
    // The hint leaves 12 pixels on each side of the caption across and 6 above and below it.
    return {fm.horizontalAdvance(text()) + 24, fm.height() + 12};
}

void Ncommand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The two face pictures: a raised blue face, and the same face sunken.
    QLinearGradient g(0, 0, 0, height());
    if (isDown()) {
        g.setColorAt(0, QColor(30, 60, 120));
        g.setColorAt(1, QColor(70, 110, 180));
    } else {
        g.setColorAt(0, QColor(90, 135, 205));
        g.setColorAt(1, QColor(35, 70, 140));
    }
    // The half-pixel inset puts the one-pixel antialiased outline on whole pixels rather than
    // splitting it across two.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 40, 80), 1));
    p.drawRoundedRect(face, 4, 4);
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(3, 3, -3, -3), 3, 3);
    }
    p.setPen(caption_color());
    const QFontMetrics fm(font());
    const QPoint o = caption_origin();
    // drawText takes the baseline, so the ascent is added to the top that caption_origin gives.
    p.drawText(o.x(), o.y() + fm.ascent(), text());
}

Close::Close(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(width_px, height_px);
    // The close box never takes the keyboard focus, so clicking it leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setToolTip("Close");
    connect(this, &QAbstractButton::clicked, this, &Close::Click);
}

void Close::resizeEvent(QResizeEvent* e) {
    // Any other size that reaches the button is turned back to 17 by 18 pixels.
    if (e->size() != QSize(width_px, height_px)) resize(width_px, height_px);
}

void Close::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 20, 20));
    p.setBrush(isDown() ? QColor(140, 30, 30) : QColor(200, 60, 60));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(Qt::white, 2));
    // The cross's ends sit 5 pixels in from each edge, 6 while pressed, so the cross shrinks a
    // little as the button goes down.
    const double m = 5 + (isDown() ? 1 : 0);
    p.drawLine(QPointF(m, m), QPointF(width() - m, height() - m));
    p.drawLine(QPointF(width() - m, m), QPointF(m, height() - m));
}

}  // namespace vx

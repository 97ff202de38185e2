// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/dialog_look.h"

#include <QLinearGradient>
#include <QPainter>

namespace vx {

void paint_dialog_background(QWidget* w) {
    QPainter p(w);
    // The gradient runs from the top-left to the bottom-right corner, so its slant follows the
    // window's shape.
    QLinearGradient g(0, 0, w->width(), w->height());
    g.setColorAt(0, QColor(20, 45, 95));
    g.setColorAt(1, QColor(60, 110, 170));
    p.fillRect(w->rect(), g);
    p.setPen(QColor(150, 180, 220));
    // Shrinking the rectangle by one pixel on the right and bottom keeps the edge's last column
    // and row inside the widget.
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

QLabel* dialog_label(QWidget* parent, const char* name, const QString& text, QRect at,
                     int point_size, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    QFont f = l->font();
    f.setPointSize(point_size);
    f.setBold(bold);
    l->setFont(f);
    // The transparent background lets the painted gradient show behind the caption.
    l->setStyleSheet("color: white; background: transparent;");
    return l;
}

}  // namespace vx

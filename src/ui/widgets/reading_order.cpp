// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/reading_order.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace vx {

namespace {

bool takes_tab(const QWidget* w) {
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
    // Of a group of option buttons only the selected one is a stop; the
    // arrow keys move within the group.
    if (auto* r = qobject_cast<const QRadioButton*>(w); r && r->autoExclusive())
        return r->isChecked();
    return true;
}

// The children in reading order: rows from the top, each row from the left.
// Two children share a row when their tops are closer than half the lower
// of their heights.
QList<QWidget*> read_rows(QList<QWidget*> children) {
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> out;
    for (qsizetype first = 0; first < children.size();) {
        qsizetype end = first + 1;
        int height = children[first]->height();
        while (end < children.size()) {
            height = std::min(height, children[end]->height());
            if (children[end]->y() - children[first]->y() >= std::max(1, height / 2)) break;
            ++end;
        }
        QList<QWidget*> row = children.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        out += row;
        first = end;
    }
    return out;
}

void collect(const QWidget* container, QList<QWidget*>& out) {
    QList<QWidget*> children;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            children << w;
    for (QWidget* w : read_rows(children)) {
        if (takes_tab(w))
            out << w;
        else if (w->isEnabled())
            collect(w, out);
    }
}

}  // namespace

QList<QWidget*> tab_stops(const QWidget* container) {
    QList<QWidget*> out;
    collect(container, out);
    return out;
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/control_registry.h"

#include <QLabel>

namespace vx {

QLabel* ControlRegistry::add_label(QWidget* parent, const QString& name, const QString& text,
                                   Place place) {
    auto* l = add<QLabel>(parent, name, place);
    l->setText(text);
    return l;
}

void ControlRegistry::add_control(QWidget* w, const QString& name, Place place) {
    // Naming comes first: a duplicate name throws here, before the control is placed, tagged or
    // added to the order.
    add_named(w, name);
    w->setGeometry(place.x, place.y, place.w, place.h);
    // A tag already set is kept; any other control gets an empty string, so every registered
    // control carries a valid tag.
    if (!w->property("tag").isValid()) w->setProperty("tag", QString());
    order_.push_back(w);
}

void ControlRegistry::add_named(QWidget* w, const QString& name) {
    if (by_name_.contains(name)) throw std::logic_error("control named twice: " + name.toStdString());
    w->setObjectName(name);
    by_name_.insert(name, w);
}

QWidget* ControlRegistry::control(const QString& name) const {
    auto it = by_name_.find(name);
    // Throws instead of handing back null, so a mistyped name fails at the lookup itself.
    if (it == by_name_.end()) throw std::out_of_range("no control " + name.toStdString());
    return *it;
}

}  // namespace vx

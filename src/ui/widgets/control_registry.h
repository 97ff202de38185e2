// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of a window by objectName, in the window's control order.
// Each control gets its objectName, its design place and an empty "tag"
// property when it has none, so that every control carries one. The window
// scales the controls in this order, Write mode locks them by their names,
// and tests and automation find them by name.

#include <QHash>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <vector>

class QLabel;

namespace vx {

/// A design rectangle in pixels, relative to the control's container.
struct Place {
    int x = 0, y = 0, w = 0, h = 0;
};

class ControlRegistry {
public:
    /// A new control of type W in parent, named and placed.
    template <class W>
    W* add(QWidget* parent, const QString& name, Place place) {
        auto* w = new W(parent);
        add_control(w, name, place);
        return w;
    }
    QLabel* add_label(QWidget* parent, const QString& name, const QString& text, Place place);
    /// Names w and places it; it joins the control order.
    void add_control(QWidget* w, const QString& name, Place place);
    /// Names w without a place in the control order (the page background).
    void add_named(QWidget* w, const QString& name);

    /// A control by its name ("txtFreq", "chkCtl(107)"). Throws
    /// std::out_of_range for a name the window does not have.
    QWidget* control(const QString& name) const;
    template <class T>
    T* ctl(const QString& name) const {
        auto* w = qobject_cast<T*>(control(name));
        if (!w) throw std::out_of_range("control of another type: " + name.toStdString());
        return w;
    }
    bool has_control(const QString& name) const { return by_name_.contains(name); }
    /// Every control in the window's control order.
    const std::vector<QWidget*>& controls() const { return order_; }

private:
    QHash<QString, QWidget*> by_name_;
    std::vector<QWidget*> order_;
};

}  // namespace vx

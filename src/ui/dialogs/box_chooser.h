// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boxes a plan runs on, as Program From List offers them: every port
// with the name the technician gave its box ("Bench 2 left (ttyUSB0)"),
// the adapter's serial number and the port's stable /dev/serial/by-id name
// for the box chosen in the list, and a name box to name it. Names and the
// ticks are remembered (by the adapter's serial number, or the port where
// there is none) for the next time, in this program and the command line.

#include <QWidget>

#include "link/port_list.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vx {

class BoxChooser : public QWidget {
    Q_OBJECT
public:
    /// ports: every port there is; simulated: which are simulated boxes
    /// (ticked the first time, when nothing is remembered).
    BoxChooser(const PortList& ports, const QStringList& simulated, QWidget* parent);

    /// The ticked boxes' ports, in the list's order.
    QStringList chosen_ports() const;
    /// The name given to the box on a port, or nothing.
    QString name_of(const QString& port) const;

private:
    void show_details();
    void name_box();
    void remember_ticks();
    void label(QListWidgetItem* item);

    std::vector<PortEntry> entries_;
    QListWidget* lstBoxes_;
    QLabel* lblBoxDetails_;
    QLineEdit* txtBoxName_;
    QPushButton* cmdNameBox_;
};

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan on a plan server instead of a plan file: the server's connection
// string (a postgresql:// address, key=value pairs or service=NAME; its
// password comes from the password file, never from here) and the plan's
// name there. The connection string is remembered for the next time.

#include <QWidget>

#include "link/plan_opening.h"

class QLineEdit;
class QPushButton;

namespace vx {

class ServerPlanRow : public QWidget {
    Q_OBJECT
public:
    explicit ServerPlanRow(QWidget* parent);
    /// The plan as typed (after chosen()).
    ServerPlan plan() const;

signals:
    /// The technician chose the plan on the server.
    void chosen();

private:
    void choose();

    QLineEdit* txtServer_;
    QLineEdit* txtServerPlan_;
    QPushButton* cmdServerPlan_;
};

}  // namespace vx

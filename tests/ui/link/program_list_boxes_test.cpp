// SPDX-License-Identifier: GPL-3.0-or-later
// Which box is which in Program From List: each port with its adapter's
// serial number and stable name, a name of the technician's own for a box,
// and the boxes ticked, all remembered when the window starts again.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "support/list_rig.h"

namespace vx::test {
namespace {

/// The simulated boxes in the list (the computer's own ports come after).
QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains("SIM"))
            out << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
    return out;
}

TEST(ProgramFromListBoxes, NamesAndTicksAreRememberedWhenTheWindowStartsAgain) {
    {
        ListRig r(3);
        r.open();
        auto* list = r.in_dialog<QListWidget>("lstBoxes");
        list->setCurrentRow(1);
        EXPECT_EQ(r.text("lblBoxDetails"), "Port SIM2\nno adapter serial number: its name goes with the port");
        r.in_dialog<QLineEdit>("txtBoxName")->setText("Bench 2 left");
        r.click("cmdNameBox");
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(items(list), QStringList({"SIM1 [ ]", "Bench 2 left (SIM2) [x]", "SIM3 [x]"}));
    }
    // The window again, its settings as the first left them.
    ListRig r(3, four_pagers, true);
    r.open();
    EXPECT_EQ(items(r.in_dialog<QListWidget>("lstBoxes")),
              QStringList({"SIM1 [ ]", "Bench 2 left (SIM2) [x]", "SIM3 [x]"}));
    r.begin();
    EXPECT_EQ(r.in_dialog<QGroupBox>("grpBox(0)")->title(), "Box 1 \u00B7 Bench 2 left (SIM2)");
    EXPECT_EQ(r.in_dialog<QGroupBox>("grpBox(1)")->title(), "Box 2 \u00B7 SIM3");
}

}  // namespace
}  // namespace vx::test

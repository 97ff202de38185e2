// SPDX-License-Identifier: GPL-3.0-or-later
// Program From List on a plan kept on a plan server: the window takes rows
// there beside another station, and shows how far the whole plan is from
// the server's notifications.

#include <QLineEdit>
#include <gtest/gtest.h>

#include "store/plan_server.h"
#include "support/list_rig.h"

namespace vx::test {
namespace {

TEST(ProgramFromListServer, APlanOnAServerIsProgrammedBesideAnotherStation) {
    PlanServer server;
    ASSERT_NE(server.push("ward", 3), 0);
    ListRig r(1);
    r.form().action("mnuProgramList")->trigger();
    auto* use = r.in_dialog<QPushButton>("cmdServerPlan");
    EXPECT_FALSE(use->isEnabled());
    r.in_dialog<QLineEdit>("txtServer")->setText(server.conninfo(Logins::station));
    r.in_dialog<QLineEdit>("txtServerPlan")->setText("ward");
    use->click();
    EXPECT_EQ(r.in_dialog<QLineEdit>("txtPlanFile")->text(), "plan ward on the plan server");

    // Another station has the first row on one of its boxes.
    auto other = server.open("ward", Logins::other_station);
    ASSERT_TRUE(other);
    const auto held = other->take("SIM7");
    ASSERT_TRUE(held.has_value());

    r.begin();
    EXPECT_TRUE(r.text("lblPlanInfo").startsWith("Base: the base pushed with the plan.")) << r.text("lblPlanInfo").toStdString();
    EXPECT_TRUE(r.in_dialog<QLabel>("lblStations")->isVisible());
    EXPECT_TRUE(r.text("lblStations").contains("bench2 SIM7")) << r.text("lblStations").toStdString();
    ASSERT_TRUE(r.wait_for([&] {
        r.start_waiting();
        return r.run().done() == 2;
    }));
    EXPECT_FALSE(r.run().finished());  // the other station's row is still in work

    // The other station lets its row go: this station's box takes it.
    ASSERT_EQ(other->give_back(*held), std::nullopt);
    ASSERT_TRUE(r.wait_for([&] {
        r.start_waiting();
        return r.run().finished();
    }));
    EXPECT_EQ(r.run().done(), 3);
    ASSERT_TRUE(r.wait_for([&] { return r.text("lblStations").contains("3 done"); }))
        << r.text("lblStations").toStdString();
}

}  // namespace
}  // namespace vx::test

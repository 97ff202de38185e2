// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes' tiles of Program From List as the technician reads them at
// the bench: a pager keeps its row, its label and its outcome on its box's
// tile until the next one starts; a box that leaves the run (it does not
// answer, or the technician takes it out) gives its row to another box and
// takes rows again once put back.

#include <QTableView>
#include <gtest/gtest.h>

#include "link/frame.h"
#include "support/list_rig.h"
#include "ui/dialogs/plan_table_model.h"

namespace vx::test {
namespace {

/// Starts every box that waits for its pager until the run is over.
QString attempts_of(ListRig& r, int row) {
    return r.in_dialog<QTableView>("tblPlan")->model()->index(row, PlanTableModel::Attempts).data().toString();
}

TEST(ProgramFromListTiles, APagerKeepsItsRowOnTheTileUntilTheNextStart) {
    ListRig r(2);
    // SIM2's first read-back loses its answer: its pager fails to verify.
    r.sim(2).add_fault({SimAnswer::WrongAck, read_block.command, 4, 1});
    r.open();
    r.begin();
    r.start(0);
    r.start(1);
    ASSERT_TRUE(r.wait_for_end_of(0));
    ASSERT_TRUE(r.wait_for_end_of(1));

    // Each box holds its next row, but its tile still names the pager on it.
    EXPECT_NE(r.run().boxes()[0].row, 0);
    EXPECT_EQ(r.tile_state(0), "passed");
    EXPECT_EQ(r.tile("lblBoxRow", 0), "Row 2, Nurse");
    EXPECT_EQ(r.tile("lblBoxCaps", 0), "Cap #1  1200301");
    EXPECT_EQ(r.tile("lblBoxOutcome", 0), "Row 2, Nurse: written and verified, take it off and label it");
    EXPECT_EQ(r.tile("lblBoxCounts", 0), "Passed 1, failed 0");
    EXPECT_EQ(r.tile_state(1), "failed");
    EXPECT_EQ(r.tile("lblBoxRow", 1), "Row 3, Doctor");
    EXPECT_EQ(r.tile("lblBoxOutcome", 1), "Row 3, Doctor: set this pager aside \u2014 Verify Error");
    EXPECT_EQ(r.tile("lblBoxCounts", 1), "Passed 0, failed 1");
    EXPECT_TRUE(r.in_dialog<QPushButton>("cmdStartBox(0)")->isEnabled());
    // No rate from one pager.
    EXPECT_FALSE(r.text("lblTotals").contains("per hour")) << r.text("lblTotals").toStdString();

    // The next start: the tile shows the next row, busy.
    const int next = r.run().boxes()[0].row;
    r.start(0);
    EXPECT_EQ(r.tile_state(0), "busy");
    EXPECT_EQ(r.tile("lblBoxRow", 0), QString("Row %1, ").arg(next + 2) + r.run().plan().rows[size_t(next)].label);
    EXPECT_TRUE(r.tile("lblBoxOutcome", 0).startsWith("Programming")) << r.tile("lblBoxOutcome", 0).toStdString();

    r.work_through();
    EXPECT_EQ(attempts_of(r, 1), "done on the 2nd attempt; 1st: Verify Error on box 2");
    EXPECT_TRUE(r.text("lblTotals").contains("first-attempt yield 75%, final yield 100%")) << r.text("lblTotals").toStdString();
    EXPECT_TRUE(r.text("lblTotals").contains(" pagers per hour")) << r.text("lblTotals").toStdString();
    EXPECT_EQ(r.text("lblSummary").split('\n').mid(1),
              QStringList({"1 pager failed; it is set aside:", "Row 3, Doctor on box 2 (SIM2): Verify Error"}));
}

TEST(ProgramFromListTiles, ABoxThatLeavesTheRunGivesItsRowToAnotherAndComesBack) {
    struct Way {
        const char* what;
        std::function<void(ListRig&)> leave;
        const char* state;
        const char* says;
        /// Its Start takes it into the run again (a box stopped by itself).
        bool start_takes_it_back;
    };
    const Way ways[] = {
        {"a box that does not answer",
         [](ListRig& r) {
             r.sim(2).set_open_error("No such file or directory");
             r.start(1);
         },
         "silent",
         "The box does not answer: check its power and its cable, then put it back; Row 3, Doctor goes to another box",
         true},
        {"a box taken out", [](ListRig& r) { r.click("cmdTakeOut(1)"); }, "stopped",
         "Taken out: put it back to give it rows", false},
    };
    for (const Way& w : ways) {
        ListRig r(2);
        r.open();
        r.begin();
        ASSERT_EQ(r.run().boxes()[1].row, 1) << w.what;
        w.leave(r);
        ASSERT_TRUE(r.wait_for([&] { return r.run().stopped(1); })) << w.what;
        EXPECT_EQ(r.tile_state(1), w.state) << w.what;
        EXPECT_EQ(r.tile("lblBoxOutcome", 1), w.says) << w.what;
        EXPECT_EQ(r.in_dialog<QPushButton>("cmdTakeOut(1)")->text(), "Put Back") << w.what;
        EXPECT_EQ(r.in_dialog<QPushButton>("cmdStartBox(1)")->isEnabled(), w.start_takes_it_back) << w.what;

        // Box 1 finishes its pager and takes the row box 2 let go.
        r.start(0);
        ASSERT_TRUE(r.wait_for([&] { return r.run().boxes()[0].last_end.has_value(); })) << w.what;
        EXPECT_EQ(r.run().boxes()[0].row, 1) << w.what;

        // Seen to and put back, box 2 takes the next row.
        r.sim(2).set_open_error("");
        r.click("cmdTakeOut(1)");
        EXPECT_FALSE(r.run().stopped(1)) << w.what;
        EXPECT_EQ(r.run().boxes()[1].phase, PlanRun::BoxPhase::WaitingForPager) << w.what;
        EXPECT_EQ(r.tile_state(1), "waiting") << w.what;
        r.work_through();
        EXPECT_EQ(r.run().done(), 4) << w.what;
        EXPECT_EQ(attempts_of(r, 1), "done on the 1st attempt (box 1)") << w.what;
    }
}

// The keys at the bench: Ctrl and a box's number start that box; Enter
// starts the box that has waited longest for its pager.
TEST(ProgramFromListTiles, EnterStartsTheBoxThatWaitedLongest) {
    ListRig r(2);
    ProgramListDialog& d = r.open();
    r.begin();
    d.activateWindow();
    // The keys go to the window that has the keyboard: wait until it is this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
    auto busy = [&](int b) {
        const PlanRun::BoxPhase p = r.run().boxes()[size_t(b)].phase;
        return p == PlanRun::BoxPhase::Writing || p == PlanRun::BoxPhase::Verifying;
    };
    // A button's key presses it the way a click shows: a moment later.
    QTest::keyClick(&d, Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(r.wait_for([&] { return busy(1); }));
    EXPECT_FALSE(busy(0));
    ASSERT_TRUE(r.wait_for_end_of(1));
    // Box 1 has waited since Begin, box 2 only since its pager ended.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_TRUE(busy(0));
    EXPECT_FALSE(busy(1));
    QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(busy(1));
}

}  // namespace
}  // namespace vx::test

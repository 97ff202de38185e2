// SPDX-License-Identifier: GPL-3.0-or-later
// Touching a key never stops a batch: Escape, Close and the window's close
// box ask first, and then only let the pagers on the boxes finish, naming
// the boxes waited for, and show the summary. Before Begin, Escape only
// puts the dialog away, with its plan, boxes and options.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/list_rig.h"

namespace vx::test {
namespace {

const QString stop_question = "Stop after the pagers on the boxes finish?";

TEST(ProgramFromListClosing, NoKeyStopsARunUntilTheTechnicianSaysSo) {
    struct Way {
        const char* what;
        std::function<void(ListRig&)> press;
    };
    const Way ways[] = {
        {"Escape", [](ListRig& r) { QTest::keyClick(&r.dialog(), Qt::Key_Escape); }},
        {"the close box", [](ListRig& r) { r.dialog().close(); }},
        {"Close", [](ListRig& r) { r.click("cmdCloseList"); }},
    };
    for (const Way& w : ways) {
        ListRig r(2);
        r.open();
        r.begin();
        // While box 1's pager is being written: No, then Yes.
        bool pressed = false, kept_on = false, stopping = false;
        QString note;
        r.pump.on_events = [&] {
            if (pressed || r.run().boxes()[0].phase != PlanRun::BoxPhase::Writing) return;
            pressed = true;
            r.messages.answers = {false};
            w.press(r);
            kept_on = !r.run().closing() && r.dialog().isVisible();
            r.messages.answers = {true};
            w.press(r);
            stopping = r.run().closing() && r.dialog().isVisible();
            note = r.text("lblSummary");
            // Looked at once: the operation goes on at its own pace.
            QTimer::singleShot(0, [&] { r.pump.on_events = nullptr; });
        };
        r.start(0);
        ASSERT_TRUE(r.wait_for([&] { return r.run().finished(); })) << w.what;

        EXPECT_EQ(r.messages.texts(), QStringList({stop_question, stop_question})) << w.what;
        EXPECT_TRUE(kept_on) << w.what;
        EXPECT_TRUE(stopping) << w.what;
        EXPECT_EQ(note, "Stopping: waiting for the pager on box 1 (SIM1)") << w.what;
        // The pager on the box finished; the one waiting never began.
        EXPECT_EQ(r.run().rows()[0].status, RowStatus::Done) << w.what;
        EXPECT_TRUE(r.sim(2).requests().empty()) << w.what;
        EXPECT_TRUE(r.dialog().isVisible()) << w.what;
        EXPECT_TRUE(r.text("lblSummary").startsWith("Stopped: 1 of 4 rows done, 3 left, in "))
            << w.what << ": " << r.text("lblSummary").toStdString();
        // Over: the same key closes it, with no more questions.
        w.press(r);
        EXPECT_EQ(r.messages.shown.size(), 2u) << w.what;
        EXPECT_TRUE(r.wait_for([&] { return !r.form().programmer().program_list(); })) << w.what;
    }
}

TEST(ProgramFromListClosing, EscapeBeforeBeginKeepsThePlanTheBoxesAndTheOptions) {
    ListRig r(2);
    ProgramListDialog& first = r.open();
    r.in_dialog<QListWidget>("lstBoxes")->item(0)->setCheckState(Qt::Unchecked);
    r.in_dialog<QCheckBox>("chkAllowRepeats")->setChecked(true);
    QTest::keyClick(&first, Qt::Key_Escape);
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(r.messages.shown.empty());

    r.form().action("mnuProgramList")->trigger();
    ProgramListDialog& again = r.dialog();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(r.in_dialog<QLineEdit>("txtPlanFile")->text(), r.plan_path);
    EXPECT_EQ(r.in_dialog<QListWidget>("lstBoxes")->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(r.in_dialog<QListWidget>("lstBoxes")->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(r.in_dialog<QCheckBox>("chkAllowRepeats")->isChecked());
    EXPECT_TRUE(r.in_dialog<QPushButton>("cmdBegin")->isEnabled());
    r.begin();
    EXPECT_EQ(r.run().boxes().size(), 1u);
    EXPECT_EQ(r.run().programmer(0).port_name(), "SIM2");
}

}  // namespace
}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Program From List checks a plan's capcodes as the command line does, and
// its refusals name the window's own ways out: a capcode column ticked as
// shared, capcodes given again on purpose; and a done row goes again to a
// replacement pager, the record keeping both.

#include <QCheckBox>
#include <QFileInfo>
#include <QTableView>
#include <gtest/gtest.h>

#include "core/files/batch_results.h"
#include "core/files/data_folder.h"
#include "support/list_rig.h"

namespace vx::test {
namespace {

/// Two pagers with the ward's group capcode on their second slot.
const QByteArray ward_plan =
    "label,capcode.1.address,capcode.2.enabled,capcode.2.address\n"
    "Nurse,1200301,on,1200900\n"
    "Doctor,1200302,on,1200900\n";

/// Begin, refused: the message it gave.
QString refusal_of_begin(ListRig& r) {
    const size_t before = r.messages.shown.size();
    r.click("cmdBegin");
    EXPECT_EQ(r.dialog().run(), nullptr);
    return r.messages.shown.size() > before ? r.messages.shown.back().text : QString();
}

TEST(ProgramFromListChecks, ASharedCapcodeIsTickedAndCapcodesGivenBeforeAreGivenAgainOnPurpose) {
    ListRig r(1, ward_plan);
    // A real box once gave Nurse's capcode to a pager of another plan.
    LogRow earlier;
    earlier.when = QDateTime(QDate(2026, 11, 30), QTime(14, 5));
    earlier.operation = "write";
    earlier.port = "/dev/ttyUSB0";
    earlier.result = "Transmit Success!";
    earlier.capcodes = "1:1200301";
    earlier.label = "Ward 9 porter";
    earlier.plan = "/plans/ward9.csv";
    ASSERT_FALSE(DataFolder(r.state.data_path).append(earlier));
    r.open();

    const QString clash = refusal_of_begin(r);
    EXPECT_TRUE(clash.contains("capcode 1200900 would be in 2 pagers")) << clash.toStdString();
    EXPECT_TRUE(clash.contains("ticking capcode.2.address under Shared capcodes")) << clash.toStdString();

    r.in_dialog<QCheckBox>("chkShared(capcode.2.address)")->setChecked(true);
    const QString given = refusal_of_begin(r);
    EXPECT_TRUE(given.contains("capcode 1200301 was given to a pager before")) << given.toStdString();
    EXPECT_TRUE(given.contains("Ward 9 porter")) << given.toStdString();
    EXPECT_TRUE(given.contains("ticking Give capcodes again")) << given.toStdString();

    r.in_dialog<QCheckBox>("chkReuseCapcodes")->setChecked(true);
    r.begin();
    EXPECT_FALSE(r.in_dialog<QCheckBox>("chkShared(capcode.2.address)")->isEnabled());
    r.work_through();
    EXPECT_EQ(r.run().done(), 2);
}

TEST(ProgramFromListChecks, ADoneRowGoesAgainToAReplacementPager) {
    ListRig r(1);
    r.open();
    r.begin();
    auto* table = r.in_dialog<QTableView>("tblPlan");
    auto* redo = r.in_dialog<QPushButton>("cmdRedoRow");
    table->setCurrentIndex(table->model()->index(1, 0));
    EXPECT_FALSE(redo->isEnabled());  // not done yet
    r.work_through();

    table->setCurrentIndex(table->model()->index(0, 0));
    table->setCurrentIndex(table->model()->index(1, 0));
    ASSERT_TRUE(redo->isEnabled());
    r.messages.answers = {false};
    redo->click();
    EXPECT_EQ(r.run().rows()[1].status, RowStatus::Done);  // not asked for: nothing changes
    EXPECT_TRUE(r.messages.last().startsWith("Row 3, Doctor was written and verified")) << r.messages.last().toStdString();

    redo->click();  // yes: the run takes up its box again, which takes the row for the new pager
    EXPECT_FALSE(r.run().finished());
    EXPECT_EQ(r.run().rows()[1].status, RowStatus::Taken);
    EXPECT_FALSE(r.in_dialog<QLabel>("lblSummary")->isVisible());
    EXPECT_FALSE(redo->isEnabled());
    r.work_through();
    EXPECT_EQ(r.run().done(), 4);

    const auto read = read_results(results_path_for(r.plan_path));
    ASSERT_TRUE(std::holds_alternative<std::vector<Attempt>>(read));
    std::vector<Attempt::Status> doctor;
    for (const Attempt& a : std::get<std::vector<Attempt>>(read))
        if (a.plan_row == 3) doctor.push_back(a.status);
    EXPECT_EQ(doctor, (std::vector{Attempt::Status::Replaced, Attempt::Status::Done}));
}

TEST(ProgramFromListChecks, AChangedPlanGetsResultsOfItsOwn) {
    ListRig r(1);
    r.open();
    r.begin();
    r.work_through();
    const QByteArray first_results = file_content(results_path_for(r.plan_path));
    r.click("cmdCloseList");
    ASSERT_TRUE(r.wait_for([&] { return !r.form().programmer().program_list(); }));

    // The ward's pagers get new capcodes: the old record is not theirs.
    put_file(r.plan_path, "label,capcode.1.address\nNurse,1200401\nDoctor,1200402\nPorter,1200403\nDesk,1200404\n");
    r.open();
    const QString refused = refusal_of_begin(r);
    EXPECT_TRUE(refused.contains("A changed plan needs results of its own.")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("Results... chooses a file of their own")) << refused.toStdString();

    const QString own = r.dir.filePath("ward4-new-capcodes.results.csv");
    r.dialogs.paths.push_back(own);
    r.click("cmdResultsFile");
    EXPECT_TRUE(r.text("lblPlanInfo").contains("Results: " + own + " (a new record)")) << r.text("lblPlanInfo").toStdString();
    r.begin();
    EXPECT_FALSE(r.in_dialog<QPushButton>("cmdResultsFile")->isEnabled());
    r.work_through();
    EXPECT_EQ(r.run().done(), 4);
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(file_content(results_path_for(r.plan_path)), first_results);  // the first record as it was
}

}  // namespace
}  // namespace vx::test

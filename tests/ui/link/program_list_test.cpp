// SPDX-License-Identifier: GPL-3.0-or-later
// Pager > Program From List... driven by objectName, as a technician works
// it: open the plan, keep the simulated boxes ticked, Begin, press each
// box's Start whenever it waits for its pager, and close when all is done;
// the window beside it stays in use.

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QTableView>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_ports.h"
#include "support/list_rig.h"
#include "ui/dialogs/changes_window.h"
#include "ui/dialogs/plan_table_model.h"
#include "ui/window/safety_net.h"

namespace vx::test {
namespace {

QStringList column(QTableView* table, int c) {
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r) out << table->model()->index(r, c).data().toString();
    return out;
}

QStringList ticked(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

TEST(ProgramFromList, TwoSimulatedBoxesWorkThroughThePlan) {
    ListRig r(2);
    // The window's own option holds for every pager of the list.
    auto* backup_pager = r.form().menuBar()->findChild<QAction*>("mnuBackupPager");
    ASSERT_TRUE(backup_pager);
    backup_pager->setChecked(true);
    r.open();
    EXPECT_EQ(ticked(r.in_dialog<QListWidget>("lstBoxes")), QStringList({"SIM1", "SIM2"}));
    r.begin();
    backup_pager->setChecked(false);
    EXPECT_EQ(r.tile("lblBoxRow", 0), "Row 2, Nurse");
    EXPECT_EQ(r.tile("lblBoxCaps", 0), "Cap #1  1200301");
    EXPECT_EQ(r.in_dialog<QPushButton>("cmdStartBox(1)")->text(), "Start (Ctrl+2)");
    EXPECT_EQ(r.work_through(), 4);

    auto* table = r.in_dialog<QTableView>("tblPlan");
    EXPECT_EQ(column(table, PlanTableModel::State), QStringList(4, "written and verified"));
    for (const QString& attempts : column(table, PlanTableModel::Attempts))
        EXPECT_TRUE(attempts.startsWith("done on the 1st attempt (box ")) << attempts.toStdString();
    EXPECT_TRUE(r.text("lblTotals").startsWith("Done 4 of 4, failed 0, left 0 in ")) << r.text("lblTotals").toStdString();
    EXPECT_TRUE(r.text("lblTotals").contains("first-attempt yield 100%, final yield 100%"));
    EXPECT_TRUE(r.text("lblSummary").contains("No pager failed.")) << r.text("lblSummary").toStdString();
    // The per-pager messages went to the tiles, not to message boxes.
    EXPECT_TRUE(r.messages.shown.empty()) << r.messages.texts().join(" | ").toStdString();
    const auto attempts = std::get<std::vector<Attempt>>(read_results(r.dir.filePath("ward4.results.csv")));
    ASSERT_EQ(attempts.size(), 4u);
    for (const Attempt& a : attempts) EXPECT_EQ(a.status, Attempt::Status::Done);
    EXPECT_EQ(QDir(r.dir.filePath("data/backups")).entryList({"*_before-write_*"}, QDir::Files).size(), 4);
    // The last pager on each box holds its row's capcode.
    ConfigImage pager;
    pager.copy_in(0, r.sim(1).bank(0));
    EXPECT_GE(capcode_in_slot(pager, 0), 1200301u);
    // A batch that is over closes for good.
    r.click("cmdCloseList");
    EXPECT_TRUE(r.wait_for([&] { return !r.form().programmer().program_list(); }));
}

// The dialog names the base its rows change and where their results go;
// a plan with results resumes, and says from where.
TEST(ProgramFromList, APlanWithResultsResumesAndSaysWhereTheyAre) {
    ListRig r(1);
    r.open();
    const QString results = r.dir.filePath("ward4.results.csv");
    EXPECT_EQ(r.text("lblPlanInfo"), "Base: the window's image (Start-up settings, not saved). Results: " + results +
                                          " (a new record).");
    r.begin();
    // Two pagers, then the technician stops.
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(r.wait_for([&] { return r.in_dialog<QPushButton>("cmdStartBox(0)")->isEnabled(); }));
        r.start(0);
        ASSERT_TRUE(r.wait_for([&] { return r.run().boxes()[0].last_end.has_value(); }));
    }
    r.messages.answers = {true};
    QTest::keyClick(&r.dialog(), Qt::Key_Escape);
    ASSERT_TRUE(r.wait_for([&] { return r.run().finished(); }));
    EXPECT_TRUE(r.text("lblSummary").startsWith("Stopped: 2 of 4 rows done, 2 left, in ")) << r.text("lblSummary").toStdString();
    r.click("cmdCloseList");
    ASSERT_TRUE(r.wait_for([&] { return !r.form().programmer().program_list(); }));

    r.open();
    EXPECT_EQ(r.text("lblPlanInfo"), "Base: the window's image (Start-up settings, not saved). Results: " + results +
                                          " (2 of 4 rows done before: Begin resumes there).");
    r.begin();
    EXPECT_EQ(r.text("lblPlanInfo"),
              "Base: the window's image (Start-up settings, not saved). resumed: 2 of 4 done, from " + results + ".");
    EXPECT_EQ(r.tile("lblBoxRow", 0), "Row 4, Porter");
}

// The list stands beside the main window: its menus and View > Changes
// stay in use; only what would use a box of the batch waits, saying why.
TEST(ProgramFromList, TheMainWindowStaysUsableBesideARun) {
    ListRig r(1);
    r.state.link_options.simulator = true;
    r.open();
    // SIM stays the window's; the batch runs on SIM1.
    auto* list = r.in_dialog<QListWidget>("lstBoxes");
    ASSERT_EQ(list->item(0)->text(), "SIM");
    list->item(0)->setCheckState(Qt::Unchecked);
    r.begin();
    EXPECT_FALSE(r.dialog().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    r.form().menuBar()->findChild<QAction*>("mnuChanges")->trigger();
    EXPECT_TRUE(r.form().safety_net().changes_window()->isVisible());

    struct Case {
        const char* item;
        const char* operation;
    };
    r.state.link.com_port = "SIM1";
    for (const Case& c : {Case{"mnuEntire", "Read"}, Case{"mnuEB1", "Verify"}, Case{"mnuFirmware", "Check Firmware"}}) {
        r.messages.clear();
        r.form().action(c.item)->trigger();
        r.wait_for_box();
        EXPECT_EQ(r.messages.texts(),
                  QStringList{QString("The box on SIM1 is programming pagers from a list. %1 can use it once the list "
                                      "has finished or the box is taken out of it.")
                                  .arg(c.operation)})
            << c.item;
    }
    EXPECT_TRUE(r.sim(1).requests().empty());
    // A box of no batch works as ever.
    r.state.link.com_port = "SIM";
    r.messages.clear();
    r.form().action("mnuEntire")->trigger();
    EXPECT_EQ(r.messages.texts(), QStringList{"Read Sucess!"});
    // Taken out of the run, the box is the window's again.
    r.state.link.com_port = "SIM1";
    r.click("cmdTakeOut(0)");
    r.messages.clear();
    r.form().action("mnuEntire")->trigger();
    EXPECT_EQ(r.messages.texts(), QStringList{"Read Sucess!"});
}

// The window's run and a command's run of one plan: whichever holds the
// plan's results first, the other is refused before any pager is touched,
// and told who holds them.
TEST(ProgramFromList, APlanHeldByAnotherRunIsRefused) {
    ListRig r(1, "label,capcode.1.address\nNurse,1200301\n");
    put_file(r.dir.filePath("base.tbl"), bytes_of(start_document().image));
    SimulatedProgrammer box;
    box.set_paced(true);
    PtyProgrammerServer server(box);
    ASSERT_TRUE(server.start());
    const SimulatedPortMark rehearsal(server.device_path());
    QProcess command;
    command.start(VX420_BINARY,
                  {"batch", r.dir.filePath("base.tbl"), r.plan_path, "--no-wait", "--port", server.device_path()});
    QString err;
    for (QDeadlineTimer t(30000); !err.contains("writing row 2") && !t.hasExpired();) {
        command.waitForReadyRead(100);
        err += QString::fromLocal8Bit(command.readAllStandardError());
    }
    ASSERT_TRUE(err.contains("writing row 2")) << err.toStdString();

    r.open();
    r.click("cmdBegin");
    EXPECT_FALSE(r.dialog().run());
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_TRUE(r.messages.last().contains(QString("are held by another run (process %1").arg(command.processId())))
        << r.messages.last().toStdString();
    EXPECT_TRUE(r.sim(1).requests().empty());
    ASSERT_TRUE(command.waitForFinished(60000));
    EXPECT_EQ(command.exitCode(), 0);
}

}  // namespace
}  // namespace vx::test

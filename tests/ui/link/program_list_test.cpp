// SPDX-License-Identifier: GPL-3.0-or-later
// Pager > Program From List... driven by objectName, as a technician works
// it: open the plan, keep the two simulated boxes ticked, Begin, press each
// box's Start whenever it waits for its pager, and close when all is done.

#include <QAction>
#include <QDeadlineTimer>
#include <QProcess>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "link/plan_run.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_ports.h"
#include "link/simulated_programmer.h"
#include "support/files.h"
#include "support/started_window.h"
#include "ui/dialogs/program_list_dialog.h"
#include "ui/window/programmer_panel.h"

namespace vx::test {
namespace {

TEST(ProgramFromList, TwoSimulatedBoxesWorkThroughThePlan) {
    StartedWindow w;
    w.state.link_options.simulators = 2;
    w.form().set_pager_menu_enabled(true);
    const QString plan = w.dir.filePath("ward4.csv");
    put_file(plan, "label,capcode.1.address\nNurse,1200301\nDoctor,1200302\nPorter,1200303\nDesk,1200304\n");
    w.dialogs.paths.push_back(plan);

    QStringList states, boxes, totals;
    QString first_row_shown;
    int starts = 0;
    QTimer drive;
    drive.setInterval(0);
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ProgramListDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        if (!d->run()) {
            d->findChild<QPushButton*>("cmdOpenPlan")->click();
            auto* list = d->findChild<QListWidget*>("lstBoxes");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked) boxes << list->item(i)->text();
            d->findChild<QPushButton*>("cmdBegin")->click();
            first_row_shown = d->findChild<QLabel*>("lblBoxRow(0)")->text();
            return;
        }
        for (int b = 0; b < 2; ++b) {
            auto* start = d->findChild<QPushButton*>(QString("cmdStartBox(%1)").arg(b));
            if (start && start->isEnabled()) {
                ++starts;
                start->click();
            }
        }
        if (d->run()->finished()) {
            auto* table = d->findChild<QTableWidget*>("tblPlan");
            for (int r = 0; r < table->rowCount(); ++r) states << table->item(r, 3)->text();
            totals << d->findChild<QLabel*>("lblTotals")->text();
            drive.stop();
            d->findChild<QPushButton*>("cmdCloseList")->click();
        }
    });
    drive.start();
    // The window's own option holds for every pager of the list.
    auto* backup_pager = w.form().menuBar()->findChild<QAction*>("mnuBackupPager");
    ASSERT_TRUE(backup_pager);
    backup_pager->setChecked(true);
    w.form().action("mnuProgramList")->trigger();
    backup_pager->setChecked(false);

    EXPECT_EQ(boxes, QStringList({"SIM1", "SIM2"}));
    EXPECT_EQ(first_row_shown, "Row 2: Nurse\ncapcode.1.address 1200301");
    EXPECT_EQ(states, QStringList(4, "written and verified"));
    ASSERT_EQ(totals.size(), 1);
    EXPECT_TRUE(totals[0].startsWith("Done 4, failed 0, left 0 in ")) << totals[0].toStdString();
    EXPECT_EQ(starts, 4);
    // The per-pager messages went to the panels, not to message boxes.
    EXPECT_TRUE(w.messages.shown.empty()) << w.messages.texts().join(" | ").toStdString();
    const auto attempts = std::get<std::vector<Attempt>>(read_results(w.dir.filePath("ward4.results.csv")));
    ASSERT_EQ(attempts.size(), 4u);
    for (const Attempt& a : attempts) EXPECT_EQ(a.status, Attempt::Status::Done);
    EXPECT_EQ(QDir(w.dir.filePath("data/backups")).entryList({"*_before-write_*"}, QDir::Files).size(), 4);
    // The last pager on each box holds its row's capcode.
    ConfigImage pager;
    pager.copy_in(0, w.form().programmer().simulator("SIM1").bank(0));
    EXPECT_GE(capcode_in_slot(pager, 0), 1200301u);
}

// The window's run and a command's run of one plan: whichever holds the
// plan's results first, the other is refused before any pager is touched,
// and told who holds them.
TEST(ProgramFromList, APlanHeldByAnotherRunIsRefused) {
    StartedWindow w;
    w.state.link_options.simulators = 1;
    w.form().set_pager_menu_enabled(true);
    const QString plan = w.dir.filePath("ward4.csv");
    put_file(plan, "label,capcode.1.address\nNurse,1200301\n");
    put_file(w.dir.filePath("base.tbl"), bytes_of(start_document().image));
    SimulatedProgrammer box;
    box.set_paced(true);
    PtyProgrammerServer server(box);
    ASSERT_TRUE(server.start());
    const SimulatedPortMark rehearsal(server.device_path());
    QProcess command;
    command.start(VX420_BINARY, {"batch", w.dir.filePath("base.tbl"), plan, "--no-wait", "--port", server.device_path()});
    QString err;
    for (QDeadlineTimer t(30000); !err.contains("writing row 2") && !t.hasExpired();) {
        command.waitForReadyRead(100);
        err += QString::fromLocal8Bit(command.readAllStandardError());
    }
    ASSERT_TRUE(err.contains("writing row 2")) << err.toStdString();

    w.dialogs.paths.push_back(plan);
    bool begun = false;
    QTimer drive;
    drive.setInterval(0);
    QObject::connect(&drive, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ProgramListDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        drive.stop();
        d->findChild<QPushButton*>("cmdOpenPlan")->click();
        d->findChild<QPushButton*>("cmdBegin")->click();
        begun = d->run() != nullptr;
        d->findChild<QPushButton*>("cmdCloseList")->click();
    });
    drive.start();
    w.form().action("mnuProgramList")->trigger();
    EXPECT_FALSE(begun);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_TRUE(w.messages.last().contains(QString("are held by another run (process %1").arg(command.processId())))
        << w.messages.last().toStdString();
    EXPECT_TRUE(w.form().programmer().simulator("SIM1").requests().empty());
    ASSERT_TRUE(command.waitForFinished(60000));
    EXPECT_EQ(command.exitCode(), 0);
}

}  // namespace
}  // namespace vx::test

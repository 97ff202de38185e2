// SPDX-License-Identifier: GPL-3.0-or-later
// The window's safety net beside the specified flows: backups and the
// programming log of reads, writes and verifies, the backup of unsaved
// edits at exit, the Changes window, the status bar and the recent files.

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "link/simulated_programmer.h"
#include "support/csv.h"
#include "support/files.h"
#include "support/form2_driver.h"
#include "support/started_window.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/window/changes_window.h"
#include "ui/window/programmer_panel.h"
#include "ui/window/safety_net.h"

namespace vx::test {
namespace {

struct NetWindow : StartedWindow {
    NetWindow() {
        state.link_options.simulator = true;
        state.link.com_port = "SIM";
        form().set_pager_menu_enabled(true);
        box().load_pager(image());
    }
    SimulatedProgrammer& box() { return form().programmer().simulator(); }
    QStringList backups() const {
        return QDir(dir.filePath("data/backups")).entryList({"*.tbl"}, QDir::Files, QDir::Name);
    }
    std::vector<QStringList> log() const {
        return parse_csv(QString::fromUtf8(file_content(dir.filePath("data/programming-log.csv"))));
    }
    QString column(const QStringList& row, const char* name) const {
        return row.value(int(log_columns().indexOf(name)));
    }
    QAction* menu_item(const char* name) { return form().menuBar()->findChild<QAction*>(name); }
    QString status(const char* label) { return form().statusBar()->findChild<QLabel*>(label)->text(); }
};

// Once the repeated-write dialog waits for its button: n writes, then Exit.
void write_batch(int n) {
    when_form2_idle([n](Form2& d) {
        for (int i = 0; i < n; ++i) d.findChild<QPushButton*>("cmdWrite")->click();
        EXPECT_EQ(d.findChild<QLabel*>("lblBatch")->text(),
                  QString("Written: %1   Failed: 0").arg(n));
        d.findChild<QPushButton*>("cmdExit")->click();
    });
}

TEST(WindowSafetyNet, ReadWriteBatchAndVerifyLeaveBackupsAndRows) {
    NetWindow w;
    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    QTest::keyClick(&w.form(), Qt::Key_F3);  // read
    QTest::keyClick(&w.form(), Qt::Key_F4);  // write
    w.check("optAuto1")->setChecked(true);
    write_batch(3);
    QTest::keyClick(&w.form(), Qt::Key_F4);  // a batch of three
    w.box().bank(0)[0x02E] = 21;             // the pager's tone changed behind the program
    QTest::keyClick(&w.form(), Qt::Key_F9);  // verify

    EXPECT_EQ(w.messages.texts(),
              QStringList({"Read Sucess!", "Transmit Success!", "Transmit Success!",
                           "Transmit Success!", "Transmit Success!", "Verify Error"}));
    const QStringList b = w.backups();
    ASSERT_EQ(b.size(), 5) << b.join(" ").toStdString();
    EXPECT_EQ(b.filter("_read_1234567").size(), 1);
    EXPECT_EQ(b.filter("_write_").size(), 4);

    const auto rows = w.log();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], log_columns());
    QStringList operations;
    for (size_t i = 1; i < rows.size(); ++i) operations << w.column(rows[i], "operation");
    EXPECT_EQ(operations, QStringList({"read", "write", "write", "write", "write", "verify"}));
    EXPECT_EQ(w.column(rows[3], "capcodes"), "1:1234567");
    EXPECT_EQ(w.column(rows[5], "capcodes"), "1:1234569");
    // The batch raised the capcode after its last pager: the image is one
    // ahead of the pager there too.
    const QString found = "alerts.tone: Music 5 -> Music 1; capcode.1.address: 1234569 -> 1234570";
    // The log tells what the pager should hold, then what it holds.
    EXPECT_EQ(w.column(rows[6], "result"),
              "Verify Error: alerts.tone Music 1 -> Music 5; capcode.1.address 1234570 -> 1234569");
    EXPECT_EQ(w.column(rows[1], "port"), "SIM");

    // The Changes window lists what the verify found.
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->isVisible());
    EXPECT_EQ(changes->rows().join("; "), found);
}

TEST(WindowSafetyNet, UnsavedEditsAreKeptAtExitOnly) {
    NetWindow w;
    w.form().safety_net().at_exit();
    EXPECT_TRUE(w.backups().isEmpty());
    w.type_into("txtAddr(0)", "1000001");
    w.form().safety_net().at_exit();
    ASSERT_EQ(w.backups().size(), 1);
    EXPECT_TRUE(w.backups()[0].endsWith("_exit_1000001.tbl"));
    // Saved edits are no longer unsaved.
    w.form().action("mnuSBTF")->trigger();
    w.form().safety_net().at_exit();
    EXPECT_EQ(w.backups().size(), 1);
}

// The specified Read and Open ask nothing before they replace the image;
// edits never saved, read or written are kept as a backup first.
TEST(WindowSafetyNet, EditsAReadOrAnOpenReplacesAreKeptFirst) {
    NetWindow w;
    const QString path = w.dir.filePath("other.tbl");
    put_file(path, bytes_of(w.image()));
    w.dialogs.paths.push_back(path);
    w.form().action("mnuLBFF")->trigger();  // nothing edited: nothing kept
    EXPECT_TRUE(w.backups().filter("_replaced_").isEmpty());

    w.type_into("txtAddr(0)", "1000002");
    w.dialogs.paths.push_back(path);
    w.form().action("mnuLBFF")->trigger();
    ASSERT_EQ(w.backups().filter("_replaced_").size(), 1);
    EXPECT_TRUE(w.backups().filter("_replaced_")[0].endsWith("_replaced_1000002.tbl"));
    EXPECT_TRUE(w.form().statusBar()->currentMessage().startsWith("Unsaved edits kept as "));

    w.type_into("txtAddr(0)", "1000003");
    QTest::keyClick(&w.form(), Qt::Key_F3);  // the pager's image replaces the edits
    EXPECT_EQ(w.messages.last(), "Read Sucess!");
    EXPECT_EQ(w.backups().filter("_replaced_1000003").size(), 1);
}

// File > "Back Up Pager Before Write": off by default (the write's exchanges
// stay exactly its own), kept between runs, and when ticked the pager's
// bank 0 is kept before the first erase.
TEST(WindowSafetyNet, BackUpPagerBeforeWriteKeepsWhatThePagerHeld) {
    NetWindow w;
    QAction* option = w.menu_item("mnuBackupPager");
    ASSERT_TRUE(option);
    EXPECT_FALSE(option->isChecked());
    ConfigImage old = w.image();
    store_capcode(old, 0, 1111111);
    w.box().load_pager(old);
    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    QTest::keyClick(&w.form(), Qt::Key_F4);
    EXPECT_TRUE(w.backups().filter("_before-write_").isEmpty());

    option->setChecked(true);
    EXPECT_TRUE(QSettings().value("backupPagerBeforeWrite").toBool());
    w.box().load_pager(old);
    QTest::keyClick(&w.form(), Qt::Key_F4);
    EXPECT_EQ(w.messages.last(), "Transmit Success!");
    const QStringList before = w.backups().filter("_before-write_1111111");
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(file_content(w.dir.filePath("data/backups/" + before[0])).left(trailer_start),
              bytes_of(old).left(trailer_start));
    option->setChecked(false);
}

TEST(WindowSafetyNet, ChangesListsKnownEditsByName) {
    NetWindow w;
    w.type_into("txtAddr(1)", "0000123");
    w.type_into("txtFreq", "4540125");
    w.type_into("txtPrompt(3)", "LOCKED");
    w.list("cboCtl(0)")->setCurrentIndex(2);
    w.menu_item("mnuChanges")->trigger();
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes && changes->isVisible());
    EXPECT_EQ(changes->objectName(), "frmChanges");
    // In address order; the frequency entry also set the N increment.
    EXPECT_EQ(changes->rows(),
              QStringList({"synthesiser.n_increment: 0x80 -> 0x04",
                           "capcode.2.address: 1234560 -> 0000123",
                           "frequency.receive: 454.0000 MHz -> 454.0125 MHz",
                           "prompt.message_lock: \"     MESSAGE LOCK\" -> \"LOCKED\"",
                           "alerts.volume: 5 -> 3"}));
    // It follows the image while it is shown.
    w.list("cboCtl(0)")->setCurrentIndex(4);
    QTRY_COMPARE_WITH_TIMEOUT(changes->rows().size(), 4, 2000);
    EXPECT_EQ(QKeySequence("Ctrl+D"), w.menu_item("mnuChanges")->shortcut());

    // Against a table file.
    const QString path = w.dir.filePath("other.tbl");
    ConfigImage other = w.image();
    other[0x02E] = 4;  // Tone 4
    put_file(path, bytes_of(other));
    w.dialogs.paths.push_back(path);
    w.menu_item("mnuCompare")->trigger();
    EXPECT_EQ(changes->rows(), QStringList{"alerts.tone: Tone 4 -> Music 1"});
}

TEST(WindowSafetyNet, TheStatusBarFollowsLinkModeFileAndEdits) {
    NetWindow w;
    w.form().safety_net().update_status();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM");
    EXPECT_EQ(w.status("lblStatusMode"), "Modify mode");
    EXPECT_EQ(w.status("lblStatusFile"), "default.tbl");
    EXPECT_EQ(w.status("lblStatusModified"), "");
    w.form().action("mnuFirmware")->trigger();
    w.type_into("txtAddr(0)", "0000009");
    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    w.form().safety_net().update_status();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM, link OK");
    EXPECT_EQ(w.status("lblStatusMode"), "Write mode");
    EXPECT_EQ(w.status("lblStatusModified"), "modified");
    const QString path = w.dir.filePath("saved.tbl");
    w.dialogs.paths.push_back(path);
    w.form().action("mnuSA")->trigger();
    EXPECT_EQ(w.status("lblStatusFile"), "saved.tbl");
    EXPECT_EQ(w.status("lblStatusModified"), "");
    w.box().add_fault({SimAnswer::Silent});
    w.form().action("mnuFirmware")->trigger();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM, no answer");
}

TEST(WindowSafetyNet, RecentFilesAndADeletedOne) {
    NetWindow w;
    QStringList paths;
    for (int i = 0; i < 9; ++i) {
        paths << w.dir.filePath(QString("t%1.tbl").arg(i));
        w.dialogs.paths.push_back(paths.last());
        w.form().action("mnuSA")->trigger();
    }
    SafetyNet& net = w.form().safety_net();
    QStringList newest_first = paths.mid(1);
    std::reverse(newest_first.begin(), newest_first.end());
    EXPECT_EQ(net.recent_files(), newest_first);  // the last eight

    QMenu* recent = w.form().menuBar()->findChild<QMenu*>("mnuRecent");
    ASSERT_TRUE(recent);
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 8);
    QFile::remove(paths[8]);
    w.messages.clear();
    recent->actions()[0]->trigger();  // the newest, now gone
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_TRUE(w.messages.last().contains(paths[8]));
    EXPECT_EQ(net.recent_files().size(), 7);
    // One that exists opens.
    emit recent->aboutToShow();
    recent->actions()[0]->trigger();
    EXPECT_EQ(w.state.current_table_path, paths[7]);
}

}  // namespace
}  // namespace vx::test

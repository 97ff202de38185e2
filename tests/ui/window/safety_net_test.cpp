// SPDX-License-Identifier: GPL-3.0-or-later
// The window's safety net beside the read, write and verify themselves: backups and the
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
#include <QRegularExpression>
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
#include "ui/dialogs/changes_window.h"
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
        for (int i = 0; i < n; ++i) click_and_wait(d, "cmdWrite");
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

// Read and Open ask nothing before they replace the image;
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

TEST(WindowSafetyNet, TheViewsHearOfEachChangeAtOnce) {
    // Nothing looks at the image on a timer: each store tells the status bar
    // and the Changes window before any window event runs, and a table
    // opened or an image shown is told once, not once per control.
    NetWindow w;
    w.menu_item("mnuChanges")->trigger();
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes && changes->isVisible());
    w.list("cboCtl(0)")->setCurrentIndex(2);
    EXPECT_EQ(w.status("lblStatusModified"), "Edited");
    EXPECT_EQ(changes->rows(), QStringList{"alerts.volume: 5 -> 3"});
    w.list("cboCtl(0)")->setCurrentIndex(4);
    EXPECT_EQ(w.status("lblStatusModified"), "");
    EXPECT_TRUE(changes->rows().isEmpty());

    // A hidden list is made again when it shows.
    changes->hide();
    w.type_into("txtAddr(0)", "0000009");
    EXPECT_EQ(w.status("lblStatusModified"), "Edited");
    changes->show();
    EXPECT_EQ(changes->rows(), QStringList{"capcode.1.address: 1234567 -> 0000009"});

    int told = 0;
    QObject::connect(&w.state.doc, &LiveDocument::bytes_changed, [&told] { ++told; });
    w.form().init_ctl();
    EXPECT_EQ(told, 0);  // the controls show what the image holds: nothing changes
    const QString path = w.dir.filePath("other.tbl");
    ConfigImage other = w.image();
    other[0x02E] = 4;  // Tone 4
    put_file(path, bytes_of(other));
    w.dialogs.paths.push_back(path);
    w.form().action("mnuLBFF")->trigger();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w.status("lblStatusModified"), "");
    EXPECT_EQ(w.status("lblStatusFile"), "File other.tbl");

    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    EXPECT_EQ(w.status("lblStatusMode"), "Write mode");
}

TEST(WindowSafetyNet, TheStatusBarFollowsLinkModeImageAndEdits) {
    NetWindow w;
    w.form().safety_net().update_status();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM");
    EXPECT_EQ(w.status("lblStatusMode"), "Modify mode");
    // No default.tbl was there: the image is in no file yet.
    EXPECT_EQ(w.status("lblStatusFile"), "Start-up settings, not saved");
    EXPECT_EQ(w.status("lblStatusModified"), "");
    w.form().action("mnuFirmware")->trigger();
    w.wait_for_box();
    w.type_into("txtAddr(0)", "0000009");
    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    w.form().safety_net().update_status();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM, link OK");
    EXPECT_EQ(w.status("lblStatusMode"), "Write mode");
    EXPECT_EQ(w.status("lblStatusModified"), "Edited");
    const QString path = w.dir.filePath("saved.tbl");
    w.dialogs.paths.push_back(path);
    w.form().action("mnuSA")->trigger();
    EXPECT_EQ(w.status("lblStatusFile"), "File saved.tbl");
    EXPECT_EQ(w.status("lblStatusModified"), "");
    w.box().add_fault({SimAnswer::Silent});
    w.form().action("mnuFirmware")->trigger();
    w.wait_for_box();
    EXPECT_EQ(w.status("lblStatusPort"), "Port SIM, no answer");

    // Every operation tells the link as its link test found it, and a read
    // names the pager, not the file, as what the image is.
    struct Step {
        const char* what;
        Qt::Key key;
        bool silent;
        const char* message;
        const char* port;
        const char* image;
    };
    const Step steps[] = {
        {"read", Qt::Key_F3, false, "Read Sucess!", "Port SIM, link OK",
         "Read from the pager, not saved"},
        {"write, no box", Qt::Key_F4, true, "The target board is not found !",
         "Port SIM, no answer", "Read from the pager, not saved"},
        {"write", Qt::Key_F4, false, "Transmit Success!", "Port SIM, link OK",
         "As written to the pager, not saved"},
        {"verify, no box", Qt::Key_F9, true, "The target board is not found !",
         "Port SIM, no answer", "As written to the pager, not saved"},
        {"verify", Qt::Key_F9, false, "Verify Success!", "Port SIM, link OK",
         "As written to the pager, not saved"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        w.box().clear_faults();
        if (step.silent) w.box().add_fault({SimAnswer::Silent});
        w.messages.clear();
        QTest::keyClick(&w.form(), step.key);
        EXPECT_EQ(w.messages.last(), step.message);
        EXPECT_EQ(w.status("lblStatusPort"), step.port);
        EXPECT_EQ(w.status("lblStatusFile"), step.image);
    }
}

TEST(WindowSafetyNet, AfterAWriteTheChangesWindowAgreesWithTheStatusBar) {
    NetWindow w;
    // The write fits the synthesiser to the pager's firmware (3.10:
    // bandwidth mode), which changes settings on screen.
    w.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    w.menu_item("mnuChanges")->trigger();
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes);
    const QString incd = w.ctl<QLabel>("lblINCD")->text();
    QTest::keyClick(&w.form(), Qt::Key_F4);
    ASSERT_EQ(w.messages.last(), "Transmit Success!");
    ASSERT_NE(w.ctl<QLabel>("lblINCD")->text(), incd);

    // The image as written is what the window compares with now: nothing
    // differs, as the status bar says.
    w.form().safety_net().update_status();
    EXPECT_EQ(w.status("lblStatusModified"), "");
    EXPECT_TRUE(changes->rows().isEmpty()) << changes->rows().join("; ").toStdString();
    EXPECT_TRUE(changes->findChild<QLabel*>("lblNoChanges")->isVisible());
    EXPECT_TRUE(changes->findChild<QLabel*>("lblChangesHeading")
                    ->text()
                    .startsWith("The image as written to the pager at "));
    // What the write changed to fit the pager stands under its own heading,
    // the write's own marks left out.
    const QStringList adapted = changes->adapted_rows();
    EXPECT_TRUE(adapted.filter(QRegularExpression("^synthesiser.n_increment: ")).size() == 1)
        << adapted.join("; ").toStdString();
    EXPECT_EQ(adapted.filter(QRegularExpression("^manual_write.bandwidth_modification: ")).size(), 1);
    EXPECT_TRUE(adapted.filter(QRegularExpression("^bank\\.")).isEmpty());
    auto* heading = changes->findChild<QLabel*>("lblAdaptedHeading");
    EXPECT_TRUE(heading->isVisible());
    EXPECT_EQ(heading->text(), "Changed by the write to fit the pager's firmware V3.10:");
    EXPECT_TRUE(w.form().statusBar()->currentMessage().contains("fit the pager's firmware"));

    // A second write finds nothing more to fit; an edit is listed again.
    QTest::keyClick(&w.form(), Qt::Key_F4);
    EXPECT_FALSE(heading->isVisible());
    w.ctl<QRadioButton>("ModifyOpt")->setChecked(true);
    w.list("cboCtl(0)")->setCurrentIndex(2);
    changes->refresh();
    EXPECT_EQ(changes->rows(), QStringList{"alerts.volume: 5 -> 3"});
    EXPECT_FALSE(changes->findChild<QLabel*>("lblNoChanges")->isVisible());
}

TEST(WindowSafetyNet, ChangesNameTheirCaptionsAndWhatIsCompared) {
    NetWindow w;
    w.menu_item("mnuChanges")->trigger();
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes);
    auto* table = changes->findChild<QTableWidget*>("tblChanges");
    auto* heading = changes->findChild<QLabel*>("lblChangesHeading");
    EXPECT_TRUE(changes->findChild<QLabel*>("lblNoChanges")->isVisible());
    EXPECT_EQ(heading->text(), "The start-up settings, compared with the image as it stands now:");

    // A prompt made longer takes a byte that was free: one row, its own.
    w.focus("txtPrompt(30)");
    w.edit("txtPrompt(30)")->setText(QString(6, ' ') + QChar(0x2410) + "HIRP OFF!");
    w.leave();
    w.type_into("txtAddr(0)", "0000009");
    changes->refresh();
    ASSERT_EQ(changes->rows().size(), 2) << changes->rows().join("; ").toStdString();
    EXPECT_EQ(changes->rows()[0], "capcode.1.address: 1234567 -> 0000009");
    EXPECT_TRUE(changes->rows()[1].startsWith("prompt.chirp_off: ")) << changes->rows()[1].toStdString();
    EXPECT_TRUE(changes->rows()[1].endsWith("HIRP OFF!\"")) << changes->rows()[1].toStdString();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "On the page");
    EXPECT_EQ(table->item(0, 1)->text(), "Cap #1");
    EXPECT_EQ(table->item(1, 1)->text(), "CHIRP OFF");

    // After a "Verify Error" the heading names the pager's bank, and goes
    // on naming it while the list follows later edits.
    w.box().bank(0)[0x02E] = 21;
    QTest::keyClick(&w.form(), Qt::Key_F9);
    ASSERT_EQ(w.messages.last(), "Verify Error");
    const QString verify = heading->text();
    EXPECT_TRUE(verify.startsWith("The pager's bank 0 as the verify read it at ")) << verify.toStdString();
    EXPECT_TRUE(verify.endsWith(", compared with the image as it stands now:"));
    w.list("cboCtl(0)")->setCurrentIndex(2);
    changes->refresh();
    EXPECT_EQ(changes->rows().filter("alerts.volume").size(), 1);
    EXPECT_EQ(heading->text(), verify);
    // A read makes the pager's image the reference, and the heading says so.
    QTest::keyClick(&w.form(), Qt::Key_F3);
    EXPECT_TRUE(heading->text().startsWith("The image as read from the pager at "));
    EXPECT_TRUE(changes->rows().isEmpty());

    // Compare With File says what its file dialog is for.
    const QString path = w.dir.filePath("other.tbl");
    put_file(path, bytes_of(w.image()));
    w.dialogs.paths.push_back(path);
    w.menu_item("mnuCompare")->trigger();
    EXPECT_EQ(w.dialogs.last_title, "Compare With Table File");
    EXPECT_EQ(heading->text(),
              "The table file " + path + ", compared with the image as it stands now:");
}

TEST(WindowSafetyNet, RecentFilesShowAtOnceAboveExit) {
    QSettings().remove("recentFiles");  // the program's own settings folder
    NetWindow w;
    QMenu* file = w.form().menuBar()->findChild<QMenu*>("mnuFile");
    QMenu* recent = file->findChild<QMenu*>("mnuRecent");
    ASSERT_TRUE(recent);
    // A session that starts with no recent file: the entry is greyed ...
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    // ... until the first Save As, with no restart.
    const QString path = w.dir.filePath("first.tbl");
    w.dialogs.paths.push_back(path);
    w.form().action("mnuSA")->trigger();
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith(path));

    // Open, Save, Save As, then the recent files, the data folder and the
    // backup of the pager, and Exit last.
    QStringList items;
    for (QAction* a : file->actions())
        items << (a->isSeparator() ? "-" : a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(items, QStringList({"mnuLBFF", "mnuSBTF", "mnuSA", "-", "mnuRecent", "mnuDataFolder",
                                  "mnuBackupPager", "-", "mnuExit"}));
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

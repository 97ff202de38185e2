// SPDX-License-Identifier: GPL-3.0-or-later
// The splash, the main window's appearance on the first timer, and the
// splash closing on the second.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "core/loading.h"
#include "support/csv.h"
#include "support/files.h"
#include "ui/dialogs/about_window.h"
#include "ui/window/form1.h"
#include "ui/context/file_dialogs.h"
#include "ui/context/message_boxes.h"
#include "ui/widgets/screen_fit.h"
#include "ui/window/safety_net.h"
#include "ui/window/start_up.h"
#include "support/file_dialogs.h"
#include "support/recorders.h"

namespace vx::test {
namespace {

/// The window started as the program starts it, with its messages
/// recorded and no file dialog or serial line of its own.
template <class Recorded = RecordingMessages>
struct Started {
    explicit Started(AppState& state) : start(state, {messages, dialogs, pump}) {}
    /// Waits for the main window to appear.
    bool shown() {
        QSignalSpy spy(&start, &StartUp::shown);
        return spy.wait(3000);
    }
    Recorded messages;
    ScriptedFileDialogs dialogs;
    VirtualPump pump;
    StartUp start;
};

TEST(StartUp, SplashThenWindowThenTheSplashCloses) {
    QTemporaryDir dir;
    AppState state;
    state.app_path = dir.path();
    Started<> w(state);
    QWidget* splash_window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSplash") splash_window = w;
    ASSERT_TRUE(splash_window);
    EXPECT_TRUE(splash_window->isVisible());
    EXPECT_FALSE(w.start.form().isVisible());
    EXPECT_EQ(splash_window->findChild<QLabel*>("lblProductName")->text(), "VX420 Programmer");
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    ASSERT_TRUE(w.shown());
    EXPECT_TRUE(w.start.form().isVisible());
    EXPECT_TRUE(splash_window->isVisible());
    EXPECT_EQ(state.doc.image().text(0x3E1, 14), "VX420   V01.08");
    QTRY_VERIFY_WITH_TIMEOUT(!splash_window->isVisible(), 3000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StartUp, TheWindowOpensAtTheDesignSizeOrTheLargestThatFitsTheScreen) {
    const QSize design(1000, 664);
    EXPECT_EQ(fitted_client_size(design, {1400, 1000}), design);
    EXPECT_EQ(fitted_client_size(design, {1000, 664}), design);
    // A 1400 x 1000 screen at a scale factor of 2 leaves 700 x 500 less the
    // frame and the menu bar.
    EXPECT_EQ(fitted_client_size(design, {690, 450}), QSize(677, 450));
    EXPECT_EQ(fitted_client_size(design, {500, 600}), QSize(500, 332));

    // The test screen (800 x 600) is smaller than the design.
    QTemporaryDir dir;
    AppState state;
    state.app_path = dir.path();
    Started<> w(state);
    ASSERT_TRUE(w.shown());
    Form1& form = w.start.form();
    const QRect avail = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(avail.contains(frame)) << avail.x() << "," << avail.y() << " " << avail.width()
                                       << "x" << avail.height() << " " << frame.x() << ","
                                       << frame.y() << " " << frame.width() << "x"
                                       << frame.height();
    const QWidget* client = form.picTabBack();
    EXPECT_LT(client->width(), 1000);
    EXPECT_NEAR(double(client->width()) / client->height(), 1000.0 / 664, 0.01);
    // The controls follow the proportional layout.
    const QWidget* page = form.control("picSet1");
    EXPECT_NEAR(double(page->width()) / client->width(), 992.0 / 1000, 0.01);
}

FrmSplash* find_splash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<FrmSplash*>(w)) return s;
    return nullptr;
}

// A user who reads a message of the load for longer than the splash's
// first timer: the message returns only after that timer has fired.
class SlowlyReadMessages : public RecordingMessages {
public:
    void show(const QString& text, MsgIcon icon) override {
        RecordingMessages::show(text, icon);
        FrmSplash* splash = find_splash();
        ASSERT_TRUE(splash);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !splash->Timer1()->isActive(); }, 5000));
    }
};

TEST(StartUp, TheWindowStillAppearsAfterAStartUpMessageOutlastsTheFirstTimer) {
    QTemporaryDir dir;
    AppState state;
    state.app_path = dir.path();
    QFile file(dir.filePath("default.tbl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4106, '\0'));  // no model text: refused
    file.close();
    Started<SlowlyReadMessages> w(state);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    FrmSplash* splash = find_splash();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->Timer1()->isActive());

    ASSERT_TRUE(w.shown());
    EXPECT_TRUE(w.start.form().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 3000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window as the program starts it, with nothing a test fixture would
// set: its data folder is the user's (here the test program's private
// one), old backups are pruned at start, and a read keeps its backup and
// its row of the programming log.
TEST(StartUp, TheProgramsWindowKeepsBackupsAndTheLogInTheUsersDataFolder) {
    const QString data = user_data_path();
    ASSERT_TRUE(data.startsWith(QDir::tempPath())) << data.toStdString();
    QDir(data).removeRecursively();
    DataFolder seeded(data);
    const QDateTime long_ago = QDateTime::currentDateTime().addDays(-400);
    for (int i = 0; i < 1005; ++i)
        ASSERT_TRUE(seeded.save_backup(start_document().image, "read", long_ago.addSecs(-i)).ok());

    AppState state = window_state({true, {}});
    QTemporaryDir program_folder;  // no default.tbl of the build tree's
    state.app_path = program_folder.path();
    Started<> w(state);
    ASSERT_TRUE(w.shown());
    const QDir backups(seeded.backup_folder());
    EXPECT_EQ(backups.entryList({"*.tbl"}, QDir::Files).size(), 1000);

    state.link.com_port = "SIM";
    w.start.form().set_pager_menu_enabled(true);
    w.start.form().action("mnuEntire")->trigger();
    EXPECT_EQ(w.messages.texts(), QStringList({"Read Sucess!"}));
    EXPECT_EQ(backups.entryList({"*_read_*.tbl"}, QDir::Files).size(), 1001);
    const auto log = parse_csv(QString::fromUtf8(file_content(seeded.log_path())));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].value(int(log_columns().indexOf("operation"))), "read");
    EXPECT_EQ(log[1].value(int(log_columns().indexOf("result"))), "Read Sucess!");
    w.start.form().close();
}

// Opening default.tbl at start replaces nothing the user typed: no
// "replaced" backup, and the image opened is the one compared with.
TEST(StartUp, OpeningTheDefaultTableAtStartKeepsNoBackup) {
    const QString data = user_data_path();
    ASSERT_TRUE(data.startsWith(QDir::tempPath())) << data.toStdString();  // the test's own
    QDir(data).removeRecursively();
    QTemporaryDir dir;
    AppState state = window_state({true, {}});
    state.app_path = dir.path();
    ConfigImage table = start_document().image;
    store_capcode(table, 0, 1444444);
    put_file(dir.filePath("default.tbl"), bytes_of(table));
    Started<> w(state);
    ASSERT_TRUE(w.shown());
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(capcode_in_slot(w.start.form().image(), 0), 1444444u);
    EXPECT_TRUE(QDir(DataFolder(data).backup_folder()).entryList({"*.tbl"}, QDir::Files).isEmpty());
    EXPECT_FALSE(w.start.form().safety_net().modified());
    w.start.form().close();
}

TEST(Messages, AMessageWithNoWindowToOwnItStaysAboveTheSplash) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        flags = box->windowFlags();
        box->close();
    });
    MessageBoxes().show("The [x] is not correct format, the file will discard !", MsgIcon::None);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
}

TEST(About, ShowsTheProgramAndClosesFromOkAndTheCloseBox) {
    FrmAbout about;
    EXPECT_EQ(about.objectName(), "frmAbout");
    EXPECT_EQ(about.findChild<QLabel*>("lblTitle")->text(), "VX420 Pager Programmer");
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Version 1.08(2012.12.22)");
    about.show();
    QTest::mouseClick(about.findChild<QWidget*>("Ncommand1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    about.show();
    QTest::mouseClick(about.findChild<QWidget*>("Close1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vx::test

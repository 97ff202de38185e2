// The splash, the main window's appearance on the first timer, and the
// splash closing on the second.

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "main_window/about_window.h"
#include "main_window/start_up.h"
#include "support/recorders.h"

namespace vx::test {
namespace {

TEST(StartUp, SplashThenWindowThenTheSplashCloses) {
    QTemporaryDir dir;
    AppState state;
    state.app_path = dir.path();
    RecordingMessages messages;
    ScriptedFileDialogs dialogs;
    VirtualPump pump;
    StartUp start(state, {messages, dialogs, pump});
    QWidget* splash_window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSplash") splash_window = w;
    ASSERT_TRUE(splash_window);
    EXPECT_TRUE(splash_window->isVisible());
    EXPECT_FALSE(start.form().isVisible());
    EXPECT_EQ(splash_window->findChild<QLabel*>("lblProductName")->text(), "VX420 Programmer");
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    QSignalSpy shown(&start, &StartUp::shown);
    ASSERT_TRUE(shown.wait(3000));
    EXPECT_TRUE(start.form().isVisible());
    EXPECT_TRUE(splash_window->isVisible());
    EXPECT_EQ(state.image.text(0x3E1, 14), "VX420   V01.08");
    QTRY_VERIFY_WITH_TIMEOUT(!splash_window->isVisible(), 3000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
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

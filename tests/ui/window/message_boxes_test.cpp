// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's message boxes open and what they take: an operation's
// box centred on the dialog it belongs to, once that dialog shows where the
// operation ended, whichever window the system calls active, and wide
// enough for its title; the differences after a "Verify Error" in front of
// the main window; the About box with the keyboard.

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "link/simulated_programmer.h"
#include "support/started_window.h"
#include "ui/context/message_boxes.h"
#include "ui/dialogs/changes_window.h"
#include "ui/dialogs/form2_dialog.h"
#include "ui/window/safety_net.h"

namespace vx::test {
namespace {

/// A message box as it showed.
struct SeenBox {
    QString text;
    QPoint centre, dialog_centre;
    int width = 0, title_room = 0;
    QString overall;
};

/// The window with the simulated box, whose messages open real message
/// boxes; each is looked at and closed.
struct BoxedWindow : StartedWindow {
    BoxedWindow() {
        state.link_options.simulator = true;
        state.link.com_port = "SIM";
        form().set_pager_menu_enabled(true);
        form().programmer().simulator().load_pager(image());
        // Off the screen's centre, so that a box centred on the screen is
        // not centred on the dialog by chance.
        form().move(60, 40);
        messages.on_show = [this](const QString& text) {
            QWidget* dialog = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->objectName() == "Form2") dialog = t;
            // A window system that never activated the borderless dialog.
            QApplication::setActiveWindow(nullptr);
            QTimer::singleShot(0, [this, text, dialog] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                SeenBox s{text, box->frameGeometry().center(), {}, box->width(), message_title_room(*box), {}};
                if (dialog) {
                    s.dialog_centre = dialog->frameGeometry().center();
                    if (auto* overall = dialog->findChild<QLabel*>("lblOverall")) s.overall = overall->text();
                }
                seen.push_back(s);
                box->accept();
            });
            MessageBoxes().show(text, MsgIcon::None);
        };
    }
    std::vector<SeenBox> seen;
};

TEST(MessageBoxes, AnOperationsBoxOpensCentredOnItsDialogOnceItShowsItsEnd) {
    struct Case {
        const char* what;
        TransferKind kind;
        const char* message;
        const char* overall;
    };
    for (const Case& c : {Case{"a write", TransferKind::Write, "Transmit Success!", "100% of the write"},
                          Case{"a verify that differs", TransferKind::Verify, "Verify Error", "% of the verify"}}) {
        BoxedWindow w;
        w.ctl<QRadioButton>("WriteOpt")->setChecked(c.kind == TransferKind::Write);
        if (c.kind == TransferKind::Verify) {
            ConfigImage other = w.image();
            store_capcode(other, 0, 1200999);
            w.form().programmer().simulator().load_pager(other);
        }
        w.form().run_pager_command(c.kind);
        ASSERT_EQ(w.seen.size(), 1u) << c.what << ": " << w.messages.texts().join(" | ").toStdString();
        const SeenBox& s = w.seen[0];
        EXPECT_EQ(s.text, c.message) << c.what;
        EXPECT_LE((s.centre - s.dialog_centre).manhattanLength(), 4)
            << c.what << ": box at " << s.centre.x() << "," << s.centre.y() << ", its dialog at "
            << s.dialog_centre.x() << "," << s.dialog_centre.y();
        EXPECT_TRUE(s.overall.contains(c.overall)) << c.what << ": " << s.overall.toStdString();
        EXPECT_GE(s.width, s.title_room) << c.what;
    }
}

TEST(MessageBoxes, AShortMessageLeavesRoomForTheTitle) {
    for (const char* text : {"Verify Error", "OK", "Read Sucess!"}) {
        int width = 0, room = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            width = box->width();
            room = message_title_room(*box);
            box->accept();
        });
        MessageBoxes().show(text, MsgIcon::Warning);
        EXPECT_GT(room, 0) << text;
        EXPECT_GE(width, room) << text;
    }
}

TEST(MessageBoxes, TheDifferencesAfterAVerifyErrorComeInFrontOfTheMainWindow) {
    StartedWindow w;
    w.state.link_options.simulator = true;
    w.state.link.com_port = "SIM";
    w.form().set_pager_menu_enabled(true);
    ConfigImage other = w.image();
    store_capcode(other, 0, 1200999);
    w.form().programmer().simulator().load_pager(other);
    w.form().run_pager_command(TransferKind::Verify);
    ASSERT_EQ(w.messages.texts(), QStringList{"Verify Error"});
    ChangesWindow* changes = w.form().safety_net().changes_window();
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->isVisible());
    EXPECT_EQ(changes->parentWidget(), &w.form());
    // A window the window system keeps in front of the main window.
    ASSERT_TRUE(changes->windowHandle());
    EXPECT_EQ(changes->windowHandle()->transientParent(), w.form().windowHandle());
    // The keys of the next pager still go to the main window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.form(); }));
}

TEST(MessageBoxes, TheAboutBoxTakesTheKeyboardAndEnterClosesIt) {
    StartedWindow w;
    QString focus;
    bool active = false, closed_by_key = false;
    QTimer::singleShot(0, [&] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_TRUE(about);
        // The window system hands the activation over in its own time.
        active = QTest::qWaitFor([about] { return QApplication::activeWindow() == about; });
        focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : about, Qt::Key_Return);
        closed_by_key = !about->isVisible();
    });
    // Closed by the key, or by the test after a while so that it cannot hang.
    QTimer::singleShot(5000, [] {
        if (QWidget* about = QApplication::activeModalWidget()) about->close();
    });
    w.form().action("mnuAbout")->trigger();
    EXPECT_TRUE(active);
    EXPECT_EQ(focus, "Ncommand1");
    EXPECT_TRUE(closed_by_key);
}

}  // namespace
}  // namespace vx::test

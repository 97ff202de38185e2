// SPDX-License-Identifier: GPL-3.0-or-later
// The Link button and the "Connection" dialog, driven through the window
// against the simulated programmer on port SIM.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "core/codings/bank_trailer.h"
#include "link/programmer.h"
#include "ui/dialogs/connection_dialog.h"
#include "ui/window/programmer_panel.h"
#include "link/simulated_programmer.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

/// A started window whose port list offers the simulated programmer.
struct Connection : ::testing::Test {
    // The simulator flag is set in the constructor, before any test clicks Link, so the port list
    // offers SIM; the first test expects it as the current entry.
    Connection() { w.state.link_options.simulator = true; }

    // Tests use this one simulator both to inject faults and answers and to read back the requests
    // it logged and whether its port is open.
    SimulatedProgrammer& box() { return w.form().programmer().simulator(); }
    // Counts only logged requests that are valid and carry link_test's command, so other commands
    // and malformed frames never add to the count of connection attempts.
    int link_tests() const {
        int n = 0;
        for (const SimRequest& r : sim_requests())
            if (r.valid && r.request.kind.command == link_test.command) ++n;
        return n;
    }
    const std::vector<SimRequest>& sim_requests() const {
        // const_cast only lets this const helper reach the non-const box(); the request log is
        // only read.
        return const_cast<Connection*>(this)->box().requests();
    }

    /// Clicks Link; in_dialog runs on the connection dialog once it shows.
    /// Returns whether the dialog showed.
    bool click_link(std::function<void(Form3&)> in_dialog) {
        // The dialog is modal, so link_clicked returns only after it closes; a zero-interval timer
        // fires on each pass of whichever event loop runs, including the dialog's own, and finds
        // it there.
        bool shown = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* d = qobject_cast<Form3*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            // Stopped before in_dialog runs, since in_dialog may pump events itself
            // (connect_and_wait does) and would otherwise re-enter this handler and run the
            // callback twice.
            watch.stop();
            shown = true;
            in_dialog(*d);
        });
        watch.start();
        w.form().programmer().link_clicked();
        // Runs after the modal call has returned, so it also covers the case where no dialog
        // showed at all.
        w.wait_for_box();  // a link test the click started beside the window
        // Stays false when no visible modal Form3 appeared, as when Link finds an already linked
        // port still answering.
        return shown;
    }
    // Buttons are looked up by object name; in these tests Command2 acts as OK and Command1 as
    // Cancel.
    static void click(Form3& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
    /// OK, and the dialog's loop run until the connection loop has ended
    /// and closed the dialog.
    static void connect_and_wait(Form3& d) {
        // Each wait wakes at least every 50 ms, so the loop re-checks visibility even when no
        // event arrives.
        click(d, "Command2");
        while (d.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    static QWidget* control(Form3& d, const char* name) { return d.findChild<QWidget*>(name); }
    static QString label(Form3& d, const char* name) {
        return d.findChild<QLabel*>(name)->text();
    }

    StartedWindow w;
};

TEST_F(Connection, OkConnectsToTheSimulatorAndEnablesThePagerMenu) {
    bool checked_during_loop = false;
    const bool shown = click_link([&](Form3& d) {
        auto* list = d.findChild<QComboBox*>("cboCOM");
        EXPECT_EQ(list->currentText(), "SIM");
        EXPECT_TRUE(control(d, "Label1")->isHidden());
        EXPECT_TRUE(control(d, "Command1")->isHidden());
        EXPECT_EQ(label(d, "Label2"), "Please Select COM Port");
        // The flag limits the checks to the first call, taken while the connection loop is under
        // way: Cancel and the dots label shown, OK disabled, the port open.
        w.pump.on_events = [&] {
            if (checked_during_loop) return;
            checked_during_loop = true;
            EXPECT_FALSE(control(d, "Label1")->isHidden());
            EXPECT_FALSE(control(d, "Command1")->isHidden());
            EXPECT_FALSE(control(d, "Command2")->isEnabled());
            EXPECT_TRUE(box().is_open());
        };
        connect_and_wait(d);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(control(d, "Label1")->isHidden());
        EXPECT_TRUE(control(d, "Command2")->isEnabled());
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(checked_during_loop);
    EXPECT_EQ(w.messages.texts(), QStringList{"Connection Success !"});
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(w.form().pager_menu_enabled());
    EXPECT_TRUE(w.form().action("mnuEntire")->isEnabled());
    EXPECT_EQ(w.state.link.com_port, "SIM");
    // A single link test means the first attempt succeeded and no further attempt was made; the
    // port is closed again afterwards.
    EXPECT_EQ(link_tests(), 1);
    EXPECT_FALSE(box().is_open());
}

TEST_F(Connection, ThirtyAttemptsAtMost) {
    struct Case {
        const char* what;
        SimFault fault;
        QString message;
    };
    // Every case, success or failure, must end with exactly connection_attempts link tests, so the
    // loop neither gives up early nor tries past its limit.
    const Case cases[] = {
        {"success on the 30th attempt", {SimAnswer::Silent, link_test.command, 0, 29},
         "Connection Success !"},
        {"no answer", {SimAnswer::Silent}, "Connection Fail !"},
        {"wrong acknowledgement", {SimAnswer::WrongAck}, "Connection Fail !"},
        {"acknowledgement cut short", {SimAnswer::HalfReply}, "Connection Fail !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box().clear_faults();
        box().clear_requests();
        w.messages.clear();
        w.form().set_pager_menu_enabled(false);
        box().add_fault(c.fault);
        click_link([&](Form3& d) { click(d, "Command2"); });
        EXPECT_EQ(w.messages.texts(), QStringList{c.message});
        EXPECT_EQ(link_tests(), connection_attempts);
        EXPECT_EQ(w.form().pager_menu_enabled(), c.message == "Connection Success !");
        EXPECT_FALSE(box().is_open());
    }
}

// A silent box makes every attempt fail, so the label keeps cycling; seen keeps each distinct
// text, and Cancel is clicked once nine are recorded, ending the loop.
TEST_F(Connection, TheDotsCountOneToSixThenNone) {
    box().add_fault({SimAnswer::Silent});
    QStringList seen;
    click_link([&](Form3& d) {
        w.pump.on_events = [&] {
            const QString text = label(d, "Label1");
            if (seen.isEmpty() || seen.back() != text) seen << text;
            if (seen.size() == 9) click(d, "Command1");
        };
        click(d, "Command2");
    });
    EXPECT_EQ(seen.mid(0, 9),
              QStringList({"Connection.", "Connection..", "Connection...", "Connection....",
                           "Connection.....", "Connection......", "Connection", "Connection.",
                           "Connection.."}));
}

// The stop fires once the third link test is logged; still_shown_after_stop shows the dialog
// outlives the stop until the attempt in progress ends.
TEST_F(Connection, CancelAndTheCloseBoxEndTheLoopSilently) {
    const std::pair<const char*, std::function<void(Form3&)>> ways[] = {
        {"Cancel", [](Form3& d) { click(d, "Command1"); }},
        {"close box", [](Form3& d) { d.close(); }},
    };
    for (const auto& [what, stop] : ways) {
        SCOPED_TRACE(what);
        box().clear_faults();
        box().clear_requests();
        box().add_fault({SimAnswer::Silent});
        bool still_shown_after_stop = false;
        click_link([&](Form3& d) {
            w.pump.on_events = [&] {
                if (link_tests() == 3 && !still_shown_after_stop) {
                    stop(d);
                    still_shown_after_stop = d.isVisible();
                }
            };
            connect_and_wait(d);
            EXPECT_FALSE(d.isVisible());
        });
        // Cleared because the hook holds references to this iteration's dialog and flag, which
        // must not be touched in the next case or after the loop.
        w.pump.on_events = nullptr;
        // The attempt under way finishes; no further attempt starts.
        EXPECT_TRUE(still_shown_after_stop);
        EXPECT_EQ(link_tests(), 3);
        EXPECT_TRUE(w.messages.shown.empty());
        EXPECT_FALSE(w.form().pager_menu_enabled());
        EXPECT_FALSE(box().is_open());
    }
}

// Both cases leave cboCOM without a current entry; OK then keeps the dialog open with its prompt,
// opens and sends nothing, and stores no port.
TEST_F(Connection, OkWithoutAChosenPortOnlyAsksForOne) {
    const std::pair<const char*, std::function<void(QComboBox*)>> cases[] = {
        {"empty list", [](QComboBox* c) { c->clear(); }},
        {"nothing selected", [](QComboBox* c) { c->setCurrentIndex(-1); }},
    };
    for (const auto& [what, empty] : cases) {
        SCOPED_TRACE(what);
        click_link([&](Form3& d) {
            empty(d.findChild<QComboBox*>("cboCOM"));
            click(d, "Command2");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(label(d, "Label2"), "Please Select COM Port");
            EXPECT_TRUE(control(d, "Label1")->isHidden());
            EXPECT_TRUE(control(d, "Command2")->isEnabled());
            // reject closes the modal dialog so link_clicked and click_link can return.
            d.reject();
        });
        EXPECT_TRUE(w.messages.shown.empty());
        EXPECT_TRUE(box().requests().empty());
        EXPECT_TRUE(w.state.link.com_port.isEmpty());
    }
}

TEST_F(Connection, APortThatWillNotOpenShowsTheSystemsReasonAndFails) {
    const QString reason = "SIM: Permission denied";
    box().set_open_error(reason);
    QString shown_reason;
    click_link([&](Form3& d) {
        // Sampled while the dialog is still up, since the dialog is gone once click_link returns.
        w.pump.on_events = [&] {
            if (!control(d, "lblReason")->isHidden()) shown_reason = label(d, "lblReason");
        };
        click(d, "Command2");
    });
    EXPECT_EQ(shown_reason, reason);
    EXPECT_EQ(w.messages.texts(), QStringList{"Connection Fail !"});
    EXPECT_TRUE(box().requests().empty());
    EXPECT_FALSE(w.form().pager_menu_enabled());
}

// After a success each Link click tests the port without a dialog: one test for the first connect
// plus one per loop pass gives 3.
TEST_F(Connection, LinkAfterASuccessTestsThePortAgainFirst) {
    click_link([&](Form3& d) { click(d, "Command2"); });
    ASSERT_TRUE(w.form().pager_menu_enabled());
    w.messages.clear();

    // Still there: no dialog. Twice, since the port is closed after each test.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(click_link([](Form3& d) { d.reject(); }));
        EXPECT_EQ(w.messages.texts(), QStringList{"Connection Success !"});
        EXPECT_FALSE(box().is_open());
        w.messages.clear();
    }
    EXPECT_EQ(link_tests(), 3);

    // Gone: the technician is told, and the dialog offers the ports again.
    box().add_fault({SimAnswer::Silent});
    EXPECT_TRUE(click_link([&](Form3& d) {
        EXPECT_FALSE(box().is_open());
        d.reject();
    }));
    EXPECT_EQ(w.messages.texts(),
              QStringList{"Please check connection of programmer and VX800 !"});
    EXPECT_FALSE(box().is_open());
    // The failed recheck leaves the pager menu enabled; only the message and the reopened dialog
    // tell of the lost link.
    EXPECT_TRUE(w.form().pager_menu_enabled());
}

TEST_F(Connection, AClickOnLinkWhileItTestsTheLinkIsIgnored) {
    // An impatient double click: the second click comes while the first one
    // waits out the box's second after the preamble. Taken as a second test,
    // it would find the port busy and tell of a broken connection.
    click_link([&](Form3& d) { click(d, "Command2"); });
    ASSERT_TRUE(w.form().pager_menu_enabled());
    w.messages.clear();
    auto* link = w.ctl<QPushButton>("Command1");
    bool clicked_again = false;
    // The second click is fired from inside the first click's link test; had it been taken, a
    // third link test or a failure message would follow, so exactly 2 tests and one success are
    // expected.
    w.pump.on_events = [&] {
        if (clicked_again) return;
        clicked_again = true;
        link->click();
    };
    int dialogs = 0;  // a connection dialog has no business here: closed at once
    // Same polling as click_link, but any dialog found is counted and rejected so the test cannot
    // hang on it.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* d = qobject_cast<Form3*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        ++dialogs;
        d->reject();
    });
    watch.start();
    link->click();
    w.wait_for_box();
    w.pump.on_events = nullptr;
    EXPECT_TRUE(clicked_again);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w.messages.texts(), QStringList{"Connection Success !"});
    EXPECT_EQ(link_tests(), 2);
    EXPECT_FALSE(box().is_open());
}

// For both banks, the simulator's bytes before trailer_start match the window's image, the stored
// sum equals the computed one, and the trailer validates.
TEST_F(Connection, TheSimulatedPagerHoldsTheWindowsImage) {
    const ConfigImage& image = w.image();
    for (int b = 0; b < 2; ++b) {
        const auto& bank = box().bank(b);
        EXPECT_TRUE(std::equal(bank.begin(), bank.begin() + trailer_start, image.bytes().begin()));
        EXPECT_EQ(image_sum(bank), stored_sum(bank));
        EXPECT_TRUE(trailer_valid(std::span(bank).subspan(trailer_start)));
    }
}

}  // namespace
}  // namespace vx::test

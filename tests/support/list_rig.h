// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with simulated boxes SIM1 ... SIMn and a plan in its
// folder, and Program From List opened on it, driven by objectName as a
// technician works it.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "link/plan_run.h"
#include "link/programmer.h"
#include "link/simulated_programmer.h"
#include "support/files.h"
#include "support/started_window.h"
#include "ui/dialogs/program_list_dialog.h"
#include "ui/window/programmer_panel.h"

namespace vx::test {

/// Four pagers, one a row: the plan's rows 2 to 5.
inline const QByteArray four_pagers =
    "label,capcode.1.address\nNurse,1200301\nDoctor,1200302\nPorter,1200303\nDesk,1200304\n";

struct ListRig : StartedWindow {
    /// remembered: the boxes' names and ticks of the program's settings as
    /// an earlier window left them (else none: the test starts afresh).
    explicit ListRig(int boxes, const QByteArray& plan = four_pagers, bool remembered = false) {
        if (!remembered) QSettings().remove("boxes");
        state.link_options.simulators = boxes;
        form().set_pager_menu_enabled(true);
        plan_path = dir.filePath("ward4.csv");
        put_file(plan_path, plan);
    }

    /// Pager > Program From List..., and its plan opened.
    ProgramListDialog& open() {
        form().action("mnuProgramList")->trigger();
        ProgramListDialog& d = dialog();
        dialogs.paths.push_back(plan_path);
        click("cmdOpenPlan");
        return d;
    }
    ProgramListDialog& dialog() {
        ProgramListDialog* d = form().programmer().program_list();
        if (!d) throw std::logic_error("Program From List is not open");
        return *d;
    }
    /// Begin on the ticked boxes; the run.
    PlanRun& begin() {
        click("cmdBegin");
        if (!dialog().run()) throw std::logic_error("the run did not begin");
        return *dialog().run();
    }
    PlanRun& run() { return *dialog().run(); }

    template <class T>
    T* in_dialog(const QString& name) {
        T* w = dialog().findChild<T*>(name);
        if (!w) throw std::logic_error("no " + name.toStdString() + " in Program From List");
        return w;
    }
    QString text(const QString& label) { return in_dialog<QLabel>(label)->text(); }
    void click(const QString& name) { in_dialog<QPushButton>(name)->click(); }
    /// A box's tile's control: tile("lblBoxRow", 0).
    QString tile(const char* name, int box) { return text(QString("%1(%2)").arg(name).arg(box)); }
    QString tile_state(int box) {
        return dialog().findChild<QWidget*>(QString("grpBox(%1)").arg(box))->property("state").toString();
    }
    void start(int box) { click(QString("cmdStartBox(%1)").arg(box)); }

    /// Lets the window's events run until done() holds; false when it
    /// does not within a minute.
    static bool wait_for(const std::function<bool()>& done, int ms = 60000) { return QTest::qWaitFor(done, ms); }
    /// Until the box has ended its pager and waits for the next one (or
    /// has no more).
    bool wait_for_end_of(int box) {
        return wait_for([&] {
            const PlanRun::Box& b = run().boxes()[size_t(box)];
            return b.last_end.has_value() || b.phase == PlanRun::BoxPhase::Finished;
        });
    }

    /// Presses Start on every box whose pager is in place; how many.
    int start_waiting() {
        int starts = 0;
        for (size_t b = 0; b < run().boxes().size(); ++b)
            if (auto* start = in_dialog<QPushButton>(QString("cmdStartBox(%1)").arg(b)); start->isEnabled()) {
                ++starts;
                start->click();
            }
        return starts;
    }
    /// Starts every box that waits for its pager until the run is over; the
    /// number of starts.
    int work_through() {
        int starts = 0;
        EXPECT_TRUE(wait_for([&] {
            starts += start_waiting();
            return run().finished();
        }));
        return starts;
    }

    SimulatedProgrammer& sim(int n) { return form().programmer().simulator(QString("SIM%1").arg(n)); }

    QString plan_path;
};

}  // namespace vx::test

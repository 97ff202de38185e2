// SPDX-License-Identifier: GPL-3.0-or-later
// Program From List on a long plan: how long Open Plan takes to show a plan
// of 5,000 rows (read and checked for its look before Begin), and how long
// Begin takes to show it again with each row's state (the plan read and
// checked whole, its results file made and held, the boxes' tiles made,
// every row shown), on four simulated boxes. Begin should show the plan in
// under 300 ms. Each run starts with a fresh plan folder; the median of the
// runs is printed with the slowest.
//
// Run: build/bench/program_list_bench [rows] [runs]
// (offscreen unless a display is set)

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "link/plan_run.h"
#include "link/qt_pump.h"
#include "ui/context/app_state.h"
#include "ui/dialogs/program_list_dialog.h"
#include "ui/window/form1.h"

namespace {

/// Messages are printed, never waited for; questions are answered No.
class PrintedMessages : public vx::Messages {
public:
    void show(const QString& text, vx::MsgIcon) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool ask_yes_no(const QString& text, vx::MsgIcon) override {
        show(text, vx::MsgIcon::None);
        return false;
    }
};

/// The open dialog gives the plan of the run.
class PlanDialogs : public vx::FileDialogs {
public:
    QString open_file(const QString&, const QString&, const QString&) override { return plan; }
    QString save_file(const QString&, const QString&) override { return {}; }
    QString plan;
};

QByteArray plan_of(int rows) {
    QByteArray csv = "label,capcode.1.address\n";
    for (int i = 0; i < rows; ++i)
        csv += "Ward " + QByteArray::number(i / 20 + 1) + " pager " + QByteArray::number(i % 20 + 1) + "," +
               QByteArray::number(1200000 + i) + "\n";
    return csv;
}

/// Clicks the dialog's button and lets the dialog show what it brought:
/// the milliseconds until it is painted.
double shown_after_click(QWidget* dialog, const char* button) {
    QElapsedTimer t;
    t.start();
    dialog->findChild<QAbstractButton*>(button)->click();
    QApplication::processEvents();
    (void)dialog->grab();  // painted whole, the plan's table included
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir home;
    // The program's data and settings in a folder of the bench's own.
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());

    std::vector<double> opened, begun;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        vx::AppState state;
        state.app_path = dir.path();
        state.data_path = dir.filePath("data");
        state.link_options.simulators = 4;
        PrintedMessages messages;
        PlanDialogs dialogs;
        dialogs.plan = dir.filePath("plan.csv");
        QFile f(dialogs.plan);
        if (!f.open(QIODevice::WriteOnly) || f.write(plan_of(rows)) < 0) return 1;
        f.close();
        vx::QtPump pump;
        vx::Form1 form(state, {messages, dialogs, pump});
        form.load();
        form.show();
        form.set_pager_menu_enabled(true);
        form.action("mnuProgramList")->trigger();
        QApplication::processEvents();
        auto* dialog = form.findChild<vx::ProgramListDialog*>("frmProgramList");
        if (!dialog) return 1;
        opened.push_back(shown_after_click(dialog, "cmdOpenPlan"));
        begun.push_back(shown_after_click(dialog, "cmdBegin"));
        if (!dialog->run() || int(dialog->run()->rows().size()) != rows) {
            std::fprintf(stderr, "the plan did not begin\n");
            return 1;
        }
        std::printf("run %d: Open Plan %.0f ms, Begin %.0f ms\n", run + 1, opened.back(), begun.back());
        std::fflush(stdout);
    }
    const double begin_ms = median(begun);
    std::printf("%d rows, %d runs: Open Plan median %.0f ms (slowest %.0f), Begin median %.0f ms (slowest %.0f)\n",
                rows, runs, median(opened), *std::max_element(opened.begin(), opened.end()), begin_ms,
                *std::max_element(begun.begin(), begun.end()));
    std::printf("goal (Begin shows the plan in under 300 ms): %s\n", begin_ms < 300 ? "met" : "NOT met");
    return 0;
}

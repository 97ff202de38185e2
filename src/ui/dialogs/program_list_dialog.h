// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Program From List": pagers programmed from a plan (one row per pager:
// a label and settings by name) on one or several boxes at once. The plan
// shows as a table with each row's state; each chosen box has a panel that
// says which row it takes, and a Start button (and Ctrl and its number)
// that the technician presses once the pager is on the box; the totals and
// the pagers per hour run below. The base is the window's image; every
// attempt goes into the results file beside the plan.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/document.h"
#include "core/messages.h"
#include "link/plan_run.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace vx {

class Boxes;
class FileDialogs;
struct Plan;

class ProgramListDialog : public QDialog {
    Q_OBJECT
public:
    /// base: the document the plan's rows change (the window's image).
    /// messages: where refusals are told and the boxes' questions asked.
    /// options: the base's table file (for the log) and whether each pager
    /// is backed up before its write, as the window's own write does.
    /// folder: where the file dialog starts.
    ProgramListDialog(QWidget* parent, const Document& base, Messages& messages,
                      FileDialogs& files, Boxes& boxes, PlanRun::Options options, QString folder);
    ~ProgramListDialog() override;

    /// The run, once Begin started it.
    PlanRun* run() const { return run_.get(); }

    /// Closing while pagers are programmed lets them finish first.
    void done(int result) override;

private:
    class PanelFace;
    struct Panel {
        QGroupBox* frame;
        QLabel* row;
        QLabel* phase;
        QProgressBar* bar;
        QPushButton* start;
        QLabel* note;
    };

    void open_plan();
    void begin();
    void show_row(int row);
    void show_box(int box);
    void show_totals();
    void add_panel(int box, const QString& port);

    Document base_;
    Messages& messages_;
    FileDialogs& files_;
    Boxes& boxes_;
    PlanRun::Options options_;
    QString folder_, plan_path_;
    QLineEdit* txtPlanFile_;
    QPushButton* cmdOpenPlan_;
    QCheckBox* chkAllowRepeats_;
    QListWidget* lstBoxes_;
    QPushButton* cmdBegin_;
    QTableWidget* tblPlan_;
    QHBoxLayout* panels_layout_;
    QLabel* lblTotals_;
    QPushButton* cmdCloseList_;
    std::vector<Panel> panels_;
    std::vector<std::unique_ptr<PanelFace>> faces_;
    std::unique_ptr<PlanRun> run_;
    bool close_requested_ = false;
};

}  // namespace vx

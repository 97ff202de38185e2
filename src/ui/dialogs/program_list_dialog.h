// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Program From List": pagers programmed from a plan (one row per pager: a
// label and settings by name) on the boxes of a bench at once. It stands
// beside the main window, not over it: the window stays usable for a
// whole batch, but for the boxes the batch uses. The plan shows as a table
// with each row's state and attempts; each chosen box has a tile that the
// technician reads across the bench (see BoxTile), with a Start button
// (Ctrl and the box's number; Enter starts the box that has waited
// longest); the totals run below, and the end sums up every failure.
//
// No key stops a batch by itself: Escape, Close and the window's close box
// ask first, and then only let the pagers on the boxes finish. Before
// Begin, Escape only puts the dialog away: the plan, the boxes and the
// options are there again when it is opened again.

#include <QDialog>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/document.h"
#include "core/messages.h"
#include "link/plan_opening.h"
#include "link/plan_run.h"
#include "ui/context/messages_over.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;

namespace vx {

class BoxChooser;
class BoxTile;
class Boxes;
class FileDialogs;
class PlanOptionsBar;
class PlanTableModel;
class PlanWatcher;
class ServerPlanRow;
class TileGrid;

/// What the dialog needs of the main window.
class ListWindow {
public:
    virtual ~ListWindow() = default;
    /// The base the plan's rows change: the window's image as it is now.
    virtual const Document& base() const = 0;
    /// Which base that is: "the window's image (File ward4.tbl, edited)".
    virtual QString base_words() const = 0;
    /// The window's own options for every pager: the base's table file (for
    /// the log), and whether each pager is backed up before its write.
    virtual PlanRun::Options options() const = 0;
    /// The user's data folder, whose programming log tells the capcodes
    /// given to pagers before (empty: none).
    virtual QString data_path() const = 0;
};

class ProgramListDialog : public QDialog {
    Q_OBJECT
public:
    /// messages: the window's (refusals are told and the boxes' questions
    /// asked over this dialog). folder: where the file dialog starts.
    ProgramListDialog(QWidget* parent, ListWindow& window, Messages& messages, FileDialogs& files, Boxes& boxes,
                      QString folder);
    ~ProgramListDialog() override;

    /// The run, once Begin started it.
    PlanRun* run() const { return run_.get(); }
    /// Whether the box on this port is in a batch that is not over (and
    /// not taken out of it): the window's own operations leave it alone.
    bool holds(const QString& port) const;
    /// Escape, Close and the close box: before Begin the dialog is put
    /// away; during a run it asks, and then lets the pagers on the boxes
    /// finish; after it, the dialog goes.
    void done(int result) override;

private:
    class TileFace;

    void open_plan();
    void begin();
    void add_tile(int box, const QString& port);
    void show_row(int row);
    void show_box(int box);
    void show_totals();
    void show_end();
    /// Starts the box that has waited longest for its pager.
    void start_next();
    void fit_to_screen();
    /// Where the results go instead of beside the plan.
    void choose_results();
    void use_server_plan();
    void watch_stations(qint64 plan_id);
    void show_stations();
    int chosen_row() const;
    void show_redo();
    void redo_row();

    ListWindow& window_;
    Messages& messages_;
    MessagesOver over_;
    FileDialogs& files_;
    Boxes& boxes_;
    QString folder_, plan_path_;
    /// Chosen by the technician; empty: beside the plan.
    QString results_path_;
    /// The plan as Open Plan read it, for a look at results chosen later.
    std::optional<Plan> preview_;
    QLineEdit* txtPlanFile_;
    QPushButton* cmdOpenPlan_;
    QPushButton* cmdResultsFile_;
    ServerPlanRow* server_row_;
    PlanOptionsBar* options_;
    QLabel* lblStations_;
    QPushButton* cmdRedoRow_;
    QLabel* lblPlanInfo_;
    QSplitter* splPlan_;
    QTableView* tblPlan_;
    PlanTableModel* model_;
    BoxChooser* boxes_chooser_;
    TileGrid* tiles_grid_;
    QLabel* lblTotals_;
    QLabel* lblSummary_;
    QPushButton* cmdStartNext_;
    QPushButton* cmdBegin_;
    QPushButton* cmdCloseList_;
    QTimer* clock_;
    std::vector<BoxTile*> tiles_;
    std::vector<std::unique_ptr<TileFace>> faces_;
    /// The boxes waiting for their pager, the longest waiting first.
    std::deque<int> waiting_;
    std::unique_ptr<PlanRun> run_;
    /// The plan on a server chosen instead of a file, and its events.
    std::optional<ServerPlan> server_;
    std::unique_ptr<PlanWatcher> watcher_;
    QString results_note_;
    bool sized_ = false;
};

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/program_list_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "core/plan/log_history.h"
#include "link/boxes.h"
#include "link/plan_board.h"
#include "link/plan_notes.h"
#include "link/plan_opening.h"
#include "link/plan_watcher.h"
#include "link/programmer.h"
#include "ui/context/file_dialogs.h"
#include "ui/dialogs/box_chooser.h"
#include "ui/dialogs/box_tile.h"
#include "ui/dialogs/plan_options_bar.h"
#include "ui/dialogs/plan_table_model.h"
#include "ui/dialogs/server_plan_row.h"
#include "ui/dialogs/tile_grid.h"
#include "ui/widgets/screen_fit.h"

namespace vx {

/// What a box says while it programs from the list: its closing messages go
/// to its tile (a hundred pagers would be two hundred message boxes), and
/// its questions are asked in a message box over the dialog, naming the box.
class ProgramListDialog::TileFace : public Messages {
public:
    // box_ goes in front of every question, as "Box 1 (COM3): ..." given how add_tile builds it; a
    // closing message's icon is dropped, the tile showing only its text.
    TileFace(BoxTile* tile, Messages& dialog, QString box) : tile_(tile), dialog_(dialog), box_(std::move(box)) {}
    void show(const QString& text, MsgIcon) override { tile_->show_message(text); }
    bool ask_yes_no(const QString& text, MsgIcon icon) override { return dialog_.ask_yes_no(box_ + ": " + text, icon); }

private:
    BoxTile* tile_;
    Messages& dialog_;
    QString box_;
};

namespace {

/// The size the dialog is designed at; a smaller screen gets less.
constexpr QSize design_size{1100, 780};
/// The totals and the tiles' rates follow the clock.
constexpr int clock_ms = 1000;

// Buttons never become the default, so Enter reaches the start-next shortcuts instead of pressing
// whichever button has focus.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Selectable by mouse so the notes, such as results paths and totals, can be copied.
QLabel* wrapped_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

/// What a results file beside the plan already holds, before Begin opens it.
QString results_before(const QString& results_path, const Plan& plan) {
    // No file yet: Begin will create it, so no row counts as done before.
    if (!QFileInfo::exists(results_path)) return "Results: " + results_path + " (a new record)";
    const auto read = read_results(results_path);
    // read_results yields either a reason the file could not be read or the attempts it holds; the
    // reason goes into the note.
    if (const auto* why = std::get_if<QString>(&read)) return "Results: " + results_path + " (" + *why + ")";
    const std::vector<int> done = done_rows(std::get<std::vector<Attempt>>(read));
    // Counts plan rows whose number the file records as done, ignoring done rows outside this
    // plan: 30 done rows, 28 of them in a 100-row plan, read "28 of 100".
    const auto in_plan = std::count_if(plan.rows.begin(), plan.rows.end(), [&](const PlanRow& r) {
        return std::find(done.begin(), done.end(), r.number) != done.end();
    });
    return QString("Results: %1 (%2 of %3 rows done before: Begin resumes there)")
        .arg(results_path)
        .arg(in_plan)
        .arg(plan.rows.size());
}

/// Columns as wide as their heading and their first rows need, measured
/// once (a long plan is never measured whole); the row's state gets room
/// for "written and verified", and its attempts take what is left.
void size_columns(QTableView* table) {
    constexpr int sample_rows = 50;
    const QFontMetrics fm = table->fontMetrics();
    const int chars = fm.averageCharWidth();
    QAbstractItemModel* m = table->model();
    for (int c : {PlanTableModel::RowNumber, PlanTableModel::Label, PlanTableModel::Settings}) {
        int width = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < std::min(sample_rows, m->rowCount()); ++r)
            width = std::max(width, fm.horizontalAdvance(m->index(r, c).data().toString()));
        // Each width gets three average characters of padding and is capped at 48 characters: with
        // 7-pixel characters, a long Settings text stops at 336 pixels.
        table->setColumnWidth(c, std::min(width + 3 * chars, 48 * chars));
    }
    table->setColumnWidth(PlanTableModel::State, fm.horizontalAdvance("written and verified") + 3 * chars);
    // GiveUp is as wide as its button's text plus margin, so the Give Up button fits its cell.
    table->setColumnWidth(PlanTableModel::GiveUp, fm.horizontalAdvance("Give Up") + 4 * chars);
}

}  // namespace

// A top-level window of its own and not modal, so the main window stays usable while a plan runs;
// over_ puts the window's messages over this dialog.
ProgramListDialog::ProgramListDialog(QWidget* parent, ListWindow& window, Messages& messages, FileDialogs& files,
                                     Boxes& boxes, QString folder)
    : QDialog(parent, Qt::Window),
      window_(window),
      messages_(messages),
      over_(messages, this),
      files_(files),
      boxes_(boxes),
      folder_(std::move(folder)) {
    setObjectName("frmProgramList");
    setWindowTitle("Program From List");
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* plan_row = new QHBoxLayout;
    auto* plan_label = new QLabel("Plan:", this);
    plan_label->setObjectName("lblPlanFile");
    txtPlanFile_ = new QLineEdit(this);
    txtPlanFile_->setObjectName("txtPlanFile");
    txtPlanFile_->setReadOnly(true);
    cmdOpenPlan_ = button(this, "cmdOpenPlan", "Open Plan...");
    plan_row->addWidget(plan_label);
    plan_row->addWidget(txtPlanFile_, 1);
    plan_row->addWidget(cmdOpenPlan_);
    // A changed plan, or a plan over another base, needs results of its
    // own: the technician says where they go.
    cmdResultsFile_ = button(this, "cmdResultsFile", "Results...");
    cmdResultsFile_->setToolTip("Keep this plan's results in a file of its own choosing instead of beside the plan");
    // Enabled once a local plan is opened; choosing a server plan turns it off again.
    cmdResultsFile_->setEnabled(false);
    plan_row->addWidget(cmdResultsFile_);
    layout->addLayout(plan_row);
    server_row_ = new ServerPlanRow(this);
    layout->addWidget(server_row_);
    options_ = new PlanOptionsBar(this);
    layout->addWidget(options_);
    // The base and the results: what the pagers get, and where it is kept.
    lblPlanInfo_ = wrapped_label(this, "lblPlanInfo");
    layout->addWidget(lblPlanInfo_);

    splPlan_ = new QSplitter(Qt::Vertical, this);
    splPlan_->setObjectName("splPlan");
    splPlan_->setChildrenCollapsible(false);
    auto* top = new QWidget(splPlan_);
    top->setObjectName("wgtPlanAndBoxes");
    auto* middle = new QHBoxLayout(top);
    middle->setContentsMargins(0, 0, 0, 0);
    model_ = new PlanTableModel(this);
    tblPlan_ = new QTableView(top);
    tblPlan_->setObjectName("tblPlan");
    tblPlan_->setModel(model_);
    tblPlan_->setWordWrap(false);
    tblPlan_->verticalHeader()->hide();
    // Fixed row heights keep a long plan cheap: rows are never measured one by one.
    tblPlan_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblPlan_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tblPlan_->horizontalHeader()->setSectionResizeMode(PlanTableModel::Attempts, QHeaderView::Stretch);
    tblPlan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPlan_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPlan_->setMinimumHeight(3 * tblPlan_->verticalHeader()->defaultSectionSize());
    middle->addWidget(tblPlan_, 3);
    // The chooser gets every port and, apart, the names of those on simulated boxes.
    const PortList ports = boxes_.list_com_ports();
    QStringList simulated;
    for (const PortEntry& e : ports.entries)
        if (boxes_.is_simulated(e.name)) simulated << e.name;
    boxes_chooser_ = new BoxChooser(ports, simulated, top);
    middle->addWidget(boxes_chooser_, 1);
    tiles_grid_ = new TileGrid(splPlan_);
    tiles_grid_->setObjectName("scrTiles");
    // The tiles take the box chooser's place only at Begin; until then the splitter's lower part
    // is hidden.
    tiles_grid_->hide();
    splPlan_->addWidget(top);
    splPlan_->addWidget(tiles_grid_);
    layout->addWidget(splPlan_, 1);

    lblTotals_ = wrapped_label(this, "lblTotals");
    layout->addWidget(lblTotals_);
    // A plan shared with other stations: how far the whole plan is.
    lblStations_ = wrapped_label(this, "lblStations");
    lblStations_->hide();
    layout->addWidget(lblStations_);
    lblSummary_ = wrapped_label(this, "lblSummary");
    lblSummary_->hide();
    layout->addWidget(lblSummary_);

    auto* bottom = new QHBoxLayout;
    cmdStartNext_ = button(this, "cmdStartNext", "Start Next (Enter)");
    cmdStartNext_->setToolTip("Start the box that has waited longest for its pager");
    // Start Next appears at Begin, together with the Enter shortcuts.
    cmdStartNext_->hide();
    cmdRedoRow_ = button(this, "cmdRedoRow", "Redo Row...");
    cmdRedoRow_->setToolTip("Program the chosen row again on a replacement pager; its first pager is recorded as replaced");
    cmdRedoRow_->setEnabled(false);
    cmdBegin_ = button(this, "cmdBegin", "Begin");
    cmdCloseList_ = button(this, "cmdCloseList", "Close");
    bottom->addWidget(cmdStartNext_);
    bottom->addWidget(cmdRedoRow_);
    bottom->addStretch(1);
    bottom->addWidget(cmdBegin_);
    bottom->addWidget(cmdCloseList_);
    layout->addLayout(bottom);

    // One key for the next pager: Enter starts the box that waited longest.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* next = new QShortcut(QKeySequence(key), this);
        next->setObjectName(key == Qt::Key_Return ? "keyStartNext" : "keyStartNextPad");
        // Disabled until Begin enables every shortcut of the dialog, so Enter does nothing before
        // a run exists.
        next->setEnabled(false);
        connect(next, &QShortcut::activated, this, [this] { start_next(); });
    }
    clock_ = new QTimer(this);
    clock_->setInterval(clock_ms);
    // The clock only redraws totals and tile counts; it runs from Begin until the run ends, and
    // again after a redo reopens a finished run.
    connect(clock_, &QTimer::timeout, this, [this] { show_totals(); });

    connect(cmdOpenPlan_, &QPushButton::clicked, this, [this] { open_plan(); });
    connect(cmdResultsFile_, &QPushButton::clicked, this, [this] { choose_results(); });
    connect(server_row_, &ServerPlanRow::chosen, this, [this] { use_server_plan(); });
    connect(cmdRedoRow_, &QPushButton::clicked, this, [this] { redo_row(); });
    connect(tblPlan_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { show_redo(); });
    connect(cmdBegin_, &QPushButton::clicked, this, [this] { begin(); });
    connect(cmdStartNext_, &QPushButton::clicked, this, [this] { start_next(); });
    // Close goes through done(), which refuses while pagers are being written.
    connect(cmdCloseList_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    cmdBegin_->setEnabled(false);
    lblPlanInfo_->setText("Base: " + window_.base_words() + ". Open a plan: its results go beside it.");
    fit_to_screen();
}

ProgramListDialog::~ProgramListDialog() {
    // The plan's table lets go of the run before the run goes; the boxes
    // speak to the window again.
    model_->clear();
    if (run_)
        for (size_t i = 0; i < run_->boxes().size(); ++i) run_->programmer(int(i)).set_face(&messages_);
}

void ProgramListDialog::fit_to_screen() {
    // Sized against the main window's top-level widget when there is a parent, otherwise against
    // the dialog itself.
    QWidget* anchor = parentWidget() ? parentWidget()->window() : this;
    fit_window_to_screen(this, design_size, anchor);
}

bool ProgramListDialog::holds(const QString& port) const {
    // With no run, or a finished one, no port is held.
    if (!run_ || run_->finished()) return false;
    for (size_t b = 0; b < run_->boxes().size(); ++b) {
        const PlanRun::Box& box = run_->boxes()[b];
        const bool busy = box.phase != PlanRun::BoxPhase::Finished && box.phase != PlanRun::BoxPhase::WaitingForPager;
        // A box holds its port while it is still in the run, or while taken out but mid-operation;
        // a box taken out while waiting or finished lets its port go.
        if (run_->programmer(int(b)).port_name() == port && (!box.out || busy)) return true;
    }
    return false;
}

void ProgramListDialog::open_plan() {
    const QString path = files_.open_file(folder_, "Plans (*.csv)", "Open Plan");
    if (path.isEmpty()) return;
    plan_path_ = path;
    // A new plan drops a results file chosen for the last one and any server plan: results go
    // beside the plan again until Results... is used.
    results_path_.clear();
    server_.reset();
    txtPlanFile_->setText(path);
    cmdBegin_->setEnabled(true);
    cmdResultsFile_->setEnabled(true);
    // A look at the plan's rows before it begins (checked again then).
    PlanCheck look = options_->check();
    // Repeats are let through for the preview only, so a plan with repeated capcodes still shows
    // its rows; Begin checks with the boxes as ticked.
    look.allow_repeats = true;
    const auto read = read_plan_file(path, window_.base(), look);
    QString results = "Results: " + results_path_for(path);
    if (const auto* plan = std::get_if<Plan>(&read)) {
        preview_ = *plan;
        results = results_before(results_path_for(path), *plan);
        model_->show_plan(*plan);
        size_columns(tblPlan_);
    } else {
        preview_.reset();
        // A plan that cannot be read shows no rows; Begin stays enabled all the same.
        model_->clear();
    }
    results_note_ = results;
    lblPlanInfo_->setText("Base: " + window_.base_words() + ". " + results_note_ + ".");
}

void ProgramListDialog::begin() {
    // Does nothing once a run exists, or when neither a local nor a server plan is chosen.
    if (run_ || (plan_path_.isEmpty() && !server_)) return;
    const QStringList ports = boxes_chooser_->chosen_ports();
    if (ports.isEmpty()) {
        over_.show("Choose the boxes to program on.", MsgIcon::Warning);
        return;
    }
    PlanOpening opening;
    opening.plan_path = plan_path_;
    opening.results_path = results_path_;
    opening.base = window_.base();
    opening.options = window_.options();
    opening.base_name = opening.options.table_file.isEmpty()
                            ? QString("the window's image")
                            : "the window's image (from " + opening.options.table_file + ")";
    opening.check = options_->check();
    opening.server = server_;
    // Capcodes given to pagers before, from this computer's programming log
    // (a plan on a server looks them up in the stations' log there).
    FileLogHistory history(window_.data_path());
    // history lives on this function's stack, so the opening may use it only during open_plan_run;
    // a server plan or an empty data path leaves it unset.
    if (!server_ && !window_.data_path().isEmpty()) opening.history = &history;
    opening.reuse_capcodes = options_->reuse_capcodes();
    opening.reuse_hint = PlanOptionsBar::reuse_hint();
    // Programmers go in chosen-port order, the same order the tiles are added below, so box index
    // b means the same box to both.
    for (const QString& port : ports) opening.boxes.push_back(&boxes_.programmer(port));
    auto opened = open_plan_run(opening);
    if (const auto* refusal = std::get_if<PlanRefusal>(&opened)) {
        // Refused and Given refusals get a heading; a Record refusal shows its reasons alone, with
        // a pointer to Results... when they ask for results of its own.
        const QString heading = refusal->what == PlanRefusal::What::Refused ? "The plan is refused; nothing was written:\n"
                                : refusal->what == PlanRefusal::What::Given
                                    ? "The plan is refused, its capcodes were given to pagers before; nothing was written:\n"
                                    : QString();
        QString why = heading + refusal->reasons.join("\n");
        if (refusal->what == PlanRefusal::What::Record && why.contains("results of its own"))
            why += "\nResults... chooses a file of their own for this plan.";
        over_.show(why, MsgIcon::Error);
        return;
    }
    OpenedPlan& plan = std::get<OpenedPlan>(opened);
    // The run is owned here from now on; the plan and results choices are locked below.
    run_ = std::move(plan.run);
    const int rows = int(run_->rows().size());
    const QString base = server_ ? "the base pushed with the plan" : window_.base_words();
    // Rows done in an earlier session are reported as resumed; otherwise only the results path is
    // named.
    lblPlanInfo_->setText("Base: " + base + ". " +
                          (plan.done_before > 0 ? resumed_note(plan.done_before, rows, plan.results_path)
                                                : "Results: " + plan.results_path) +
                          ".");
    model_->follow(run_.get());
    size_columns(tblPlan_);
    boxes_chooser_->hide();
    tiles_grid_->show();
    for (int b = 0; b < ports.size(); ++b) add_tile(b, ports[b]);
    // The tiles first: the plan keeps what they leave, a few rows at least.
    QTimer::singleShot(0, this, [this] {
        // Deferred to the next event-loop pass so the splitter has its laid-out height. Example:
        // 600 pixels with 30-pixel rows keeps at least 120 for the table, so tiles wanting 700 get
        // 480.
        const int total = splPlan_->height() - splPlan_->handleWidth();
        const int least = 4 * tblPlan_->verticalHeader()->defaultSectionSize();
        const int tiles = std::min(tiles_grid_->wanted_height(), std::max(0, total - least));
        splPlan_->setSizes({total - tiles, tiles});
    });
    connect(run_.get(), &PlanRun::row_changed, this, [this](int r) { show_row(r); });
    connect(run_.get(), &PlanRun::box_changed, this, [this](int b) {
        show_box(b);
        show_totals();
    });
    connect(run_.get(), &PlanRun::problem_found, this, [this] { over_.show(run_->problem(), MsgIcon::Error); });
    connect(run_.get(), &PlanRun::run_finished, this, [this] { show_end(); });
    cmdBegin_->setEnabled(false);
    cmdOpenPlan_->setEnabled(false);
    cmdResultsFile_->setEnabled(false);
    // The plan's choices are made: the room is the tiles'.
    options_->setEnabled(false);
    options_->hide();
    server_row_->setEnabled(false);
    server_row_->hide();
    if (plan.server_plan_id) watch_stations(plan.server_plan_id);
    cmdStartNext_->show();
    for (QShortcut* key : findChildren<QShortcut*>()) key->setEnabled(true);
    // Rows the run reports in doubt at opening get their Give Up buttons before anything starts.
    for (int r : run_->in_doubt()) show_row(r);
    clock_->start();
    // Started only after every signal is connected, so no early change is missed; the tiles are
    // then drawn once by hand.
    run_->start();
    for (int b = 0; b < ports.size(); ++b) show_box(b);
    show_totals();
}

void ProgramListDialog::add_tile(int b, const QString& port) {
    const QString name = boxes_chooser_->name_of(port);
    // The title uses the chooser's name with the port in brackets, or the port alone, as in "Box 1
    // · COM3".
    auto* tile = new BoxTile(b, QString("Box %1 \u00B7 %2").arg(b + 1).arg(name.isEmpty() ? port : name + " (" + port + ")"),
                             boxes_.programmer(port), tiles_grid_);
    tiles_.push_back(tile);
    tiles_grid_->add_tile(tile);
    connect(tile, &BoxTile::start_clicked, this, [this, b] { run_->start_box(b); });
    connect(tile, &BoxTile::out_clicked, this, [this, b] {
        // The same button takes a box out or puts a stopped one back.
        if (run_->stopped(b)) run_->put_back(b);
        else run_->take_out(b);
    });
    // The face lives in faces_ for as long as the dialog; the destructor hands the programmers
    // back to messages_.
    faces_.push_back(std::make_unique<TileFace>(tile, over_, QString("Box %1 (%2)").arg(b + 1).arg(port)));
    run_->programmer(b).set_face(faces_.back().get());
}

void ProgramListDialog::show_row(int r) {
    model_->row_changed(r);
    // A row in doubt can be given up: its pager was set aside unread.
    const QModelIndex at = model_->index(r, PlanTableModel::GiveUp);
    const bool in_doubt = run_->rows()[size_t(r)].status == RowStatus::InDoubt;
    QWidget* shown = tblPlan_->indexWidget(at);
    // The button is made once when a row enters doubt and removed when it leaves, so redrawing a
    // row does not stack buttons.
    if (in_doubt && !shown) {
        auto* give_up = button(tblPlan_, "", "Give Up");
        give_up->setObjectName(QString("cmdGiveUp(%1)").arg(r));
        give_up->setToolTip("Its pager cannot be read back: it is set aside, and the row goes to the next pager");
        connect(give_up, &QPushButton::clicked, this, [this, r] {
            // give_up returns a reason only when the row could not be given up; that reason is
            // shown as a warning.
            if (const auto why = run_->give_up(r)) over_.show(why->text, MsgIcon::Warning);
        });
        tblPlan_->setIndexWidget(at, give_up);
    } else if (!in_doubt && shown) {
        tblPlan_->setIndexWidget(at, nullptr);
    }
}

void ProgramListDialog::show_box(int b) {
    tiles_[size_t(b)]->show_box(*run_);
    // The boxes waiting for their pager, in the order they began to wait.
    const PlanRun::Box& box = run_->boxes()[size_t(b)];
    // A box taken out never counts as waiting, even when its phase says so.
    const bool waits = box.phase == PlanRun::BoxPhase::WaitingForPager && !box.out;
    const auto at = std::find(waiting_.begin(), waiting_.end(), b);
    // waiting_ is first come, first served: if box 2 and then box 0 begin to wait, it holds {2, 0}
    // and Enter starts box 2.
    if (waits && at == waiting_.end()) waiting_.push_back(b);
    if (!waits && at != waiting_.end()) waiting_.erase(at);
    cmdStartNext_->setEnabled(!waiting_.empty());
    // While closing, each box change refreshes the note on what still has to finish.
    if (run_->closing() && !run_->finished()) {
        lblSummary_->setText(stopping_note(*run_));
        lblSummary_->show();
    }
}

void ProgramListDialog::show_totals() {
    if (!run_) return;
    lblTotals_->setText(totals_line(*run_) + (run_->finished() ? "  \u00B7  finished" : ""));
    for (BoxTile* tile : tiles_) tile->show_counts(*run_);
}

void ProgramListDialog::show_end() {
    // The clock stops with the run; every tile is drawn once more so none keeps an old phase.
    clock_->stop();
    for (size_t b = 0; b < tiles_.size(); ++b) tiles_[b]->show_box(*run_);
    show_totals();
    lblSummary_->setText(summary_lines(*run_).join("\n"));
    lblSummary_->show();
    cmdStartNext_->setEnabled(false);
}

void ProgramListDialog::start_next() {
    // Ignored with no run or no box waiting.
    if (run_ && !waiting_.empty()) run_->start_box(waiting_.front());
}

void ProgramListDialog::done(int result) {
    // While a run is unfinished the dialog never closes: the first request asks and starts
    // closing, and later ones only show what is still running.
    if (run_ && !run_->finished()) {
        // No key stops the pagers on the boxes: the technician says so, and
        // even then they finish.
        if (!run_->closing()) {
            if (!over_.ask_yes_no("Stop after the pagers on the boxes finish?", MsgIcon::Warning)) return;
            run_->close();
        }
        if (!run_->finished()) {
            lblSummary_->setText(stopping_note(*run_));
            lblSummary_->show();
        }
        return;
    }
    QDialog::done(result);
    // A batch that is over is closed for good: the next opening starts
    // afresh. Before Begin the choices stay.
    if (run_) deleteLater();
}

// --- A plan on a server, shared with other stations ------------------------------

void ProgramListDialog::choose_results() {
    // The save dialog opens in the plan's folder.
    const QString path = files_.save_file(QFileInfo(plan_path_).absolutePath(), "Results (*.csv)");
    if (path.isEmpty()) return;
    results_path_ = path;
    // With a readable preview, the note counts its rows already done in the chosen file.
    results_note_ = preview_ ? results_before(path, *preview_) : "Results: " + path;
    lblPlanInfo_->setText("Base: " + window_.base_words() + ". " + results_note_ + ".");
}

void ProgramListDialog::use_server_plan() {
    // A server plan replaces any local one: the local path and chosen results file are cleared,
    // the table is emptied, and results cannot be chosen here.
    server_ = server_row_->plan();
    plan_path_.clear();
    results_path_.clear();
    cmdResultsFile_->setEnabled(false);
    model_->clear();
    txtPlanFile_->setText(QString("plan %1 on the plan server").arg(server_->name));
    cmdBegin_->setEnabled(true);
    lblPlanInfo_->setText("Base: the base pushed with the plan. Its rows and record are on the plan server; "
                          "Begin takes rows there beside the other stations.");
}

void ProgramListDialog::watch_stations(qint64 plan_id) {
    lblStations_->show();
    // The watcher lives as long as the dialog and listens for changes to this plan id.
    watcher_ = std::make_unique<PlanWatcher>(server_->conninfo, plan_id);
    // Other stations' changes come as the server tells them; the board is
    // drawn again a moment after, once for a burst of changes.
    auto* redraw = new QTimer(this);
    redraw->setSingleShot(true);
    // 300 ms after the first change of a burst, one redraw covers all of it: later changes while
    // the timer runs only reread rows.
    redraw->setInterval(300);
    connect(redraw, &QTimer::timeout, this, [this] { show_stations(); });
    connect(watcher_.get(), &PlanWatcher::rows_changed, this, [this, redraw](const QList<int>& rows) {
        run_->reread(rows);
        if (!redraw->isActive()) redraw->start();
    });
    connect(watcher_.get(), &PlanWatcher::all_changed, this, [this, redraw] {
        // An empty list rereads every row.
        run_->reread({});
        if (!redraw->isActive()) redraw->start();
    });
    connect(watcher_.get(), &PlanWatcher::lost, this,
            [this](const QString& why) { lblStations_->setText(why + " (listening again)"); });
    show_stations();
}

void ProgramListDialog::show_stations() {
    if (!run_ || !server_) return;
    std::vector<int> numbers;
    QStringList labels;
    // Numbers and labels follow the plan's row order, matching run_->rows().
    for (const PlanRow& row : run_->plan().rows) {
        numbers.push_back(row.number);
        labels << row.label;
    }
    // The board is worked out afresh on each call, from the run's rows as of now in UTC.
    const PlanBoard board = plan_board(run_->rows(), std::nullopt, QDateTime::currentDateTimeUtc());
    lblStations_->setText(board_lines(board, server_->name, numbers, labels).join("\n"));
}

// --- A done row again, on a replacement pager ----------------------------------------

int ProgramListDialog::chosen_row() const {
    const QModelIndex at = tblPlan_->currentIndex();
    // -1 when no row is current.
    return at.isValid() ? at.row() : -1;
}

void ProgramListDialog::show_redo() {
    const int r = chosen_row();
    // Redo is offered only for local plans, and only on a row the run reports written and
    // verified.
    cmdRedoRow_->setEnabled(run_ && !server_ && r >= 0 && r < int(run_->rows().size()) &&
                            run_->rows()[size_t(r)].status == RowStatus::Done);
}

void ProgramListDialog::redo_row() {
    const int r = chosen_row();
    if (!run_ || r < 0 || r >= int(run_->rows().size())) return;
    const QString question = row_title(*run_, r) +
                             " was written and verified. Program it again on a replacement pager? "
                             "The record keeps both, the first pager marked replaced.";
    if (!over_.ask_yes_no(question, MsgIcon::Warning)) return;
    // Whether the run had ended is taken before redo, since redo can start it again.
    const bool ended = run_->finished();
    // Any refusal comes back from redo as a reason and is shown as a warning.
    if (const auto why = run_->redo(r)) over_.show(why->text, MsgIcon::Warning);
    if (ended && !run_->finished()) {
        // The boxes are at work again: the summary waits for the new end.
        lblSummary_->hide();
        // show_end stopped the clock; it runs again until the new end, which brings a fresh
        // summary.
        clock_->start();
    }
    // Refreshed for the row's new state.
    show_redo();
}

}  // namespace vx

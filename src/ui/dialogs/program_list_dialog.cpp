// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/program_list_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/files/batch_plan.h"
#include "link/boxes.h"
#include "link/plan_notes.h"
#include "link/plan_opening.h"
#include "link/programmer.h"
#include "ui/context/file_dialogs.h"

namespace vx {

/// What a box says while it programs from the list: its closing messages go
/// to its panel (a hundred pagers would be two hundred message boxes), and
/// its questions are asked in a message box naming the box.
class ProgramListDialog::PanelFace : public Messages {
public:
    PanelFace(QLabel* note, Messages& window, QString port)
        : note_(note), window_(window), port_(std::move(port)) {}
    void show(const QString& text, MsgIcon) override { note_->setText(QString(text).replace("\r\n", " ")); }
    bool ask_yes_no(const QString& text, MsgIcon icon) override {
        return window_.ask_yes_no(port_ + ": " + text, icon);
    }

private:
    QLabel* note_;
    Messages& window_;
    QString port_;
};

namespace {

const NoteWords window_words{[](int) { return QString("press Start"); },
                             [](int) { return QString("the row's Give Up button"); }};

/// The box a row is on, as the panels number them: "on box 2 (SIM2)".
QString on_box(const PlanRun& run, const QString& port) {
    for (size_t b = 0; b < run.boxes().size(); ++b)
        if (run.programmer(int(b)).port_name() == port) return QString("on box %1 (%2)").arg(b + 1).arg(port);
    return "on " + port;
}

QString state_text(const PlanRun& run, int r) {
    const RowView& row = run.rows()[size_t(r)];
    switch (row.status) {
        case RowStatus::Waiting:
            // Why it waits again: its last pager failed, was cut off, or its
            // box did not answer.
            if (row.failures) return "waiting (failed: " + row.reason + ")";
            return row.reason.isEmpty() ? QString("waiting") : "waiting (" + row.reason + ")";
        case RowStatus::Taken:
        case RowStatus::Writing: return on_box(run, row.box);
        case RowStatus::Done: return "written and verified";
        case RowStatus::Failed: return "failed: " + row.reason;
        case RowStatus::InDoubt: return "in doubt: its pager on " + row.box + " may hold it";
    }
    return {};
}

/// The plan's check as this dialog offers it, its refusals speaking of its
/// own controls.
PlanCheck window_check(bool allow_repeats) {
    PlanCheck check;
    check.allow_repeats = allow_repeats;
    check.share_hint = "ticking Allow repeated values";
    check.unknown_hint = "the settings' names are those of Help in the command line's fields list; "
                         "remove a column that is no setting from the plan";
    return check;
}

/// A note as a panel's line starts it.
QString sentence(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

ProgramListDialog::ProgramListDialog(QWidget* parent, const Document& base, Messages& messages,
                                     FileDialogs& files, Boxes& boxes, PlanRun::Options options,
                                     QString folder)
    : QDialog(parent),
      base_(base),
      messages_(messages),
      files_(files),
      boxes_(boxes),
      options_(std::move(options)),
      folder_(std::move(folder)) {
    setObjectName("frmProgramList");
    setWindowTitle("Program From List");
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    auto* plan_row = new QHBoxLayout;
    auto* plan_label = new QLabel("Plan:", this);
    plan_label->setObjectName("lblPlanFile");
    txtPlanFile_ = new QLineEdit(this);
    txtPlanFile_->setObjectName("txtPlanFile");
    txtPlanFile_->setReadOnly(true);
    cmdOpenPlan_ = button(this, "cmdOpenPlan", "Open Plan...");
    chkAllowRepeats_ = new QCheckBox("Allow repeated values", this);
    chkAllowRepeats_->setObjectName("chkAllowRepeats");
    chkAllowRepeats_->setToolTip("Accept a value repeated in a column (a capcode meant to be shared)");
    plan_row->addWidget(plan_label);
    plan_row->addWidget(txtPlanFile_, 1);
    plan_row->addWidget(cmdOpenPlan_);
    plan_row->addWidget(chkAllowRepeats_);
    layout->addLayout(plan_row);

    auto* middle = new QHBoxLayout;
    tblPlan_ = new QTableWidget(0, 5, this);
    tblPlan_->setObjectName("tblPlan");
    tblPlan_->setHorizontalHeaderLabels({"Row", "Label", "Settings", "State", ""});
    QHeaderView* header = tblPlan_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    tblPlan_->setWordWrap(false);
    tblPlan_->verticalHeader()->hide();
    tblPlan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(tblPlan_, 3);
    auto* boxes_column = new QVBoxLayout;
    auto* boxes_label = new QLabel("Boxes:", this);
    boxes_label->setObjectName("lblBoxes");
    lstBoxes_ = new QListWidget(this);
    lstBoxes_->setObjectName("lstBoxes");
    for (const PortEntry& e : boxes_.list_com_ports().entries) {
        auto* item = new QListWidgetItem(e.label, lstBoxes_);
        item->setData(Qt::UserRole, e.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(boxes_.is_simulated(e.name) ? Qt::Checked : Qt::Unchecked);
    }
    cmdBegin_ = button(this, "cmdBegin", "Begin");
    boxes_column->addWidget(boxes_label);
    boxes_column->addWidget(lstBoxes_, 1);
    boxes_column->addWidget(cmdBegin_);
    middle->addLayout(boxes_column, 1);
    layout->addLayout(middle, 1);

    panels_layout_ = new QHBoxLayout;
    layout->addLayout(panels_layout_);

    auto* bottom = new QHBoxLayout;
    lblTotals_ = new QLabel(this);
    lblTotals_->setObjectName("lblTotals");
    cmdCloseList_ = button(this, "cmdCloseList", "Close");
    bottom->addWidget(lblTotals_, 1);
    bottom->addWidget(cmdCloseList_);
    layout->addLayout(bottom);

    connect(cmdOpenPlan_, &QPushButton::clicked, this, [this] { open_plan(); });
    connect(cmdBegin_, &QPushButton::clicked, this, [this] { begin(); });
    connect(cmdCloseList_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    cmdBegin_->setEnabled(false);
}

ProgramListDialog::~ProgramListDialog() {
    // The boxes speak to the window again.
    if (run_)
        for (size_t i = 0; i < run_->boxes().size(); ++i) run_->programmer(int(i)).set_face(&messages_);
}

void ProgramListDialog::open_plan() {
    const QString path = files_.open_file(folder_, "Plans (*.csv)", "Open Plan");
    if (path.isEmpty()) return;
    plan_path_ = path;
    txtPlanFile_->setText(path);
    cmdBegin_->setEnabled(true);
    // A look at the plan's rows before it begins (checked again then).
    tblPlan_->setRowCount(0);
    const auto read = read_plan_file(path, base_, window_check(true));
    if (const auto* plan = std::get_if<Plan>(&read)) {
        tblPlan_->setRowCount(int(plan->rows.size()));
        for (size_t r = 0; r < plan->rows.size(); ++r) {
            const PlanRow& row = plan->rows[r];
            tblPlan_->setItem(int(r), 0, new QTableWidgetItem(QString::number(row.number)));
            tblPlan_->setItem(int(r), 1, new QTableWidgetItem(row.label));
            tblPlan_->setItem(int(r), 2, new QTableWidgetItem(row_settings(row).join(", ")));
            tblPlan_->setItem(int(r), 3, new QTableWidgetItem(""));
        }
    }
}

void ProgramListDialog::begin() {
    if (run_ || plan_path_.isEmpty()) return;
    QStringList ports;
    for (int i = 0; i < lstBoxes_->count(); ++i)
        if (lstBoxes_->item(i)->checkState() == Qt::Checked) ports << lstBoxes_->item(i)->data(Qt::UserRole).toString();
    if (ports.isEmpty()) {
        messages_.show("Choose the boxes to program on.", MsgIcon::Warning);
        return;
    }
    PlanOpening opening;
    opening.plan_path = plan_path_;
    opening.base = base_;
    opening.base_name = options_.table_file.isEmpty() ? QString("the window's image")
                                                      : "the window's image (from " + options_.table_file + ")";
    opening.check = window_check(chkAllowRepeats_->isChecked());
    for (const QString& port : ports) opening.boxes.push_back(&boxes_.programmer(port));
    opening.options = options_;
    auto opened = open_plan_run(opening);
    if (const auto* refusal = std::get_if<PlanRefusal>(&opened)) {
        messages_.show(refusal->what == PlanRefusal::What::Refused
                           ? "The plan is refused; nothing was written:\n" + refusal->reasons.join("\n")
                           : refusal->reasons.join("\n"),
                       MsgIcon::Error);
        return;
    }
    run_ = std::move(std::get<OpenedPlan>(opened).run);
    for (int b = 0; b < ports.size(); ++b) {
        add_panel(b, ports[b]);
        run_->programmer(b).set_face(faces_.back().get());
    }
    connect(run_.get(), &PlanRun::row_changed, this, [this](int r) { show_row(r); });
    connect(run_.get(), &PlanRun::box_changed, this, [this](int b) {
        show_box(b);
        show_totals();
    });
    connect(run_.get(), &PlanRun::problem_found, this,
            [this] { messages_.show(run_->problem(), MsgIcon::Error); });
    connect(run_.get(), &PlanRun::run_finished, this, [this] {
        show_totals();
        if (close_requested_) QDialog::done(QDialog::Accepted);
    });
    cmdBegin_->setEnabled(false);
    cmdOpenPlan_->setEnabled(false);
    lstBoxes_->setEnabled(false);
    chkAllowRepeats_->setEnabled(false);
    for (int r = 0; r < int(run_->rows().size()); ++r) show_row(r);
    run_->start();
    show_totals();
}

void ProgramListDialog::add_panel(int b, const QString& port) {
    Panel p;
    p.frame = new QGroupBox(QString("Box %1: %2").arg(b + 1).arg(port), this);
    p.frame->setObjectName(QString("grpBox(%1)").arg(b));
    auto* v = new QVBoxLayout(p.frame);
    auto label = [&](const char* name) {
        auto* l = new QLabel(p.frame);
        l->setObjectName(QString("%1(%2)").arg(name).arg(b));
        l->setWordWrap(true);
        v->addWidget(l);
        return l;
    };
    p.row = label("lblBoxRow");
    p.phase = label("lblBoxPhase");
    p.bar = new QProgressBar(p.frame);
    p.bar->setObjectName(QString("pbBox(%1)").arg(b));
    p.bar->setTextVisible(false);
    v->addWidget(p.bar);
    p.note = label("lblBoxNote");
    p.start = button(p.frame, "", "Start");
    p.start->setObjectName(QString("cmdStartBox(%1)").arg(b));
    p.start->setEnabled(false);
    if (b < 9) {
        p.start->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + b)));
        p.start->setToolTip(QString("Start box %1 (Ctrl+%1) once its pager is in place").arg(b + 1));
    }
    v->addWidget(p.start);
    panels_layout_->addWidget(p.frame, 1);
    connect(p.start, &QPushButton::clicked, this, [this, b] { run_->start_box(b); });
    Programmer& box = boxes_.programmer(port);
    QProgressBar* bar = p.bar;
    QLabel* phase = p.phase;
    connect(&box, &Programmer::maximum_changed, bar, [bar](int m) { bar->setMaximum(m); });
    connect(&box, &Programmer::value_changed, bar, [bar](int v) { bar->setValue(std::min(v, bar->maximum())); });
    connect(&box, &Programmer::phase_changed, phase, [phase](const QString& t) { phase->setText(t.trimmed()); });
    faces_.push_back(std::make_unique<PanelFace>(p.note, messages_, port));
    panels_.push_back(p);
}

void ProgramListDialog::show_row(int r) {
    if (r >= tblPlan_->rowCount()) return;
    auto* item = tblPlan_->item(r, 3);
    if (!item) tblPlan_->setItem(r, 3, item = new QTableWidgetItem);
    item->setText(state_text(*run_, r));
    // A row in doubt can be given up: its pager was set aside unread.
    const bool in_doubt = run_->rows()[size_t(r)].status == RowStatus::InDoubt;
    auto* give_up = qobject_cast<QPushButton*>(tblPlan_->cellWidget(r, 4));
    if (in_doubt && !give_up) {
        give_up = button(tblPlan_, "", "Give Up");
        give_up->setObjectName(QString("cmdGiveUp(%1)").arg(r));
        give_up->setToolTip("Its pager cannot be read back: it is set aside, and the row goes to the next pager");
        connect(give_up, &QPushButton::clicked, this, [this, r] {
            if (const auto why = run_->give_up(r)) messages_.show(why->text, MsgIcon::Warning);
        });
        tblPlan_->setCellWidget(r, 4, give_up);
    } else if (!in_doubt && give_up) {
        tblPlan_->removeCellWidget(r, 4);
    }
}

void ProgramListDialog::show_box(int b) {
    const PlanRun::Box& box = run_->boxes()[size_t(b)];
    Panel& p = panels_[size_t(b)];
    const bool waiting = box.phase == PlanRun::BoxPhase::WaitingForPager;
    // A box stopped (silent, or failing pager after pager) is started again
    // once the technician has seen to it.
    p.start->setEnabled(waiting || (box.phase == PlanRun::BoxPhase::Finished && run_->stopped(b) && !run_->closing()));
    if (box.row >= 0) {
        // The row, then each setting it sets on a line of its own.
        const PlanRow& row = run_->plan().rows[size_t(box.row)];
        const QString head = QString("Row %1").arg(row.number) + (row.label.isEmpty() ? QString() : ": " + row.label);
        p.row->setText((QStringList{head} + row_settings(row)).join('\n'));
    } else {
        p.row->setText("No more rows");
    }
    if (waiting) p.bar->setValue(0);
    // While it works, the box's own phases show.
    if (waiting || box.phase == PlanRun::BoxPhase::Finished) p.phase->setText(sentence(box_note(*run_, b, window_words)));
}

void ProgramListDialog::show_totals() {
    if (!run_) return;
    lblTotals_->setText(totals_note(*run_) + (run_->finished() ? "  \u00B7  finished" : ""));
}

void ProgramListDialog::done(int result) {
    if (run_ && !run_->finished()) {
        close_requested_ = true;
        run_->close();
        if (!run_->finished()) return;
    }
    QDialog::done(result);
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/plan_table_model.h"

#include "link/plan_notes.h"
#include "link/plan_run.h"
#include "link/programmer.h"

namespace vx {

// r indexes run.rows() directly with no range check; the model passes its own row index, the same
// one it uses for the plan's rows.
QString row_state_text(const PlanRun& run, int r) {
    const RowView& row = run.rows()[size_t(r)];
    switch (row.status) {
        case RowStatus::Waiting:
            // Why it waits again: its last pager failed, was cut off, or its
            // box did not answer.
            if (row.failures) return "waiting (failed: " + failure_words(row.reason) + ")";
            return row.reason.isEmpty() ? QString("waiting") : "waiting (" + row.reason + ")";
        case RowStatus::Taken:
        case RowStatus::Writing: {
            const QString box = box_called(run, row.box);
            // The box's name is shown once when it equals the row's box; otherwise the row's box
            // follows in brackets, as in "on box 2 (SIM2)".
            return box == row.box ? "on " + box : "on " + box + " (" + row.box + ")";
        }
        case RowStatus::Done: return "written and verified";
        case RowStatus::Failed: return "failed: " + failure_words(row.reason);
        case RowStatus::InDoubt: return "in doubt: its pager on " + row.box + " may hold it";
    }
    // Reached only for a status outside the cases above.
    return {};
}

PlanTableModel::PlanTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A followed run wins over a preview; with neither, the model has no rows.
const Plan* PlanTableModel::plan() const {
    if (run_) return &run_->plan();
    return preview_ ? &*preview_ : nullptr;
}

void PlanTableModel::show_plan(Plan plan) {
    // A full reset, since the row count and every cell may change; views drop their indexes and
    // ask again.
    beginResetModel();
    run_ = nullptr;
    preview_ = std::move(plan);
    endResetModel();
}

void PlanTableModel::follow(const PlanRun* run) {
    beginResetModel();
    run_ = run;
    preview_.reset();
    endResetModel();
}

void PlanTableModel::clear() {
    beginResetModel();
    run_ = nullptr;
    preview_.reset();
    endResetModel();
}

void PlanTableModel::row_changed(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Only the columns a run changes are redrawn, State through GiveUp; number, label and settings
    // stay as the plan gave them.
    emit dataChanged(index(row, State), index(row, GiveUp));
}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    const Plan* p = plan();
    // A flat table: any valid parent has no children.
    return parent.isValid() || !p ? 0 : int(p->rows.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    const Plan* p = plan();
    if (!p || !index.isValid() || index.row() >= int(p->rows.size())) return {};
    // The tooltip repeats the display text, so a cut-off cell can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const PlanRow& row = p->rows[size_t(index.row())];
    switch (Column(index.column())) {
        case RowNumber: return row.number;
        case Label: return row.label;
        case Settings: return row_settings(row).join(", ");
        case State: return run_ ? row_state_text(*run_, index.row()) : QString();
        case Attempts: return run_ ? attempts_note(*run_, index.row()) : QString();
        // The GiveUp column carries no text: the dialog puts a button widget in it for rows in
        // doubt.
        case GiveUp:
        case Columns: break;
    }
    return {};
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Six titles, one per column before Columns; GiveUp's heading is empty.
    static const char* const titles[] = {"Row", "Label", "Settings", "State", "Attempts", ""};
    return section >= 0 && section < Columns ? QString(titles[section]) : QVariant();
}

}  // namespace vx

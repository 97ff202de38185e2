// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan in Program From List: one line per row with its label, what it
// sets, where it stands and its attempts ("done on the 2nd attempt; 1st:
// Transmit Error! on box 2"). A model, not a table of items: a plan of
// thousands of rows shows at once, and a row that changes is drawn again
// alone, nothing measured again.

#include <QAbstractTableModel>
#include <optional>

#include "core/files/batch_plan.h"

namespace vx {

class PlanRun;

class PlanTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { RowNumber, Label, Settings, State, Attempts, GiveUp, Columns };

    explicit PlanTableModel(QObject* parent = nullptr);

    /// A plan's rows before it begins (no state yet).
    void show_plan(Plan plan);
    /// The rows of a run, as it tells them.
    void follow(const PlanRun* run);
    /// A row of the run changed.
    void row_changed(int row);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Plan* plan() const;

    std::optional<Plan> preview_;
    const PlanRun* run_ = nullptr;
};

/// Where a row of a run stands, for the plan's State column: "waiting",
/// "on box 2 (SIM2)", "written and verified", "failed: Verify Error" ...
QString row_state_text(const PlanRun& run, int row);

}  // namespace vx

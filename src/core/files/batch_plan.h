// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan for programming pagers from a list: a CSV file with one row per
// pager, as a spreadsheet saves it. The header names the columns: an
// optional label (the person or ward the pager is for, "Label" in any
// letter case) and settings by their catalogue names; each row's cells
// hold values as `vx420 show` prints them, and an empty cell keeps the
// base table's value:
//
//   label,capcode.1.address,capcode.2.address
//   Ward 4 nurse,1200301,1200900
//   Ward 4 doctor,1200302,1200900
//
// The whole plan is checked before anything is written, on each row's
// values as the pager will hold them (the base fills the empty cells): an
// unknown column, a setting the write computes itself, a value its setting
// cannot hold, a frequency the window would refuse, a capcode given to a
// slot that is switched off, and a capcode that two pagers would hold
// refuse it, each bad cell named. Rows are named by their row in the
// spreadsheet (the header is row 1).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <variant>
#include <vector>

#include "core/catalogue/field_catalogue.h"
#include "core/document.h"

namespace vx {

struct PlanRow {
    /// The row's number in the spreadsheet (the header is row 1).
    int number = 0;
    QString label;
    /// The settings the row sets (its non-empty cells), in column order.
    std::vector<std::pair<const Field*, QString>> cells;
    /// The row's values of the kept columns (no settings), in their order.
    QStringList kept;
};

struct Plan {
    /// The setting columns, in the file's order.
    std::vector<const Field*> columns;
    /// Columns that are no settings, kept to be copied into the results.
    QStringList kept_columns;
    std::vector<PlanRow> rows;
    /// The spreadsheet row of each line under the header that holds cells
    /// (empty ones included), in order: how rows were numbered before the
    /// spreadsheet's own numbers were used.
    std::vector<int> data_lines;
    /// What the reader says without refusing ("row 14 is empty and is left out").
    QStringList notes;
};

struct PlanCheck {
    /// Every capcode check is lifted (scripts of old: a group capcode meant
    /// to be shared, before a column could be named for it).
    bool allow_repeats = false;
    /// Capcode settings meant for every pager (a group or all-call
    /// capcode): "capcode.3.address". Only their repeats are accepted.
    QStringList shared;
    /// Columns that are no settings, kept and copied into the results.
    QStringList keep_columns;
    /// How a refusal names the way out in the face that reads the plan:
    /// sharing a capcode setting, and a column that is no setting.
    QString share_hint = "--shared %1";
    QString unknown_hint = "vx420 fields lists the settings; --keep-column %1 keeps a column that is no setting";
};

/// The plan a CSV file's bytes give over a base document, or every reason
/// it is refused, one per bad cell.
std::variant<Plan, QStringList> read_plan(const QByteArray& bytes, const Document& base,
                                          const PlanCheck& check = {});

/// The document a row makes of the base: its cells stored into the base
/// image (the plan was checked, so they fit).
Document row_document(const Document& base, const PlanRow& row);

/// Each setting a row sets, for a person: "capcode.1.address 1200301".
QStringList row_settings(const PlanRow& row);
/// What a row sets, for a person: "Ward 4 nurse: capcode.1.address 1200301,
/// capcode.2.address 1200900".
QString row_summary(const PlanRow& row);

/// What sets a setting that a write computes itself, so that a plan's value
/// for it would never reach the pager ("the frequency"); empty for the
/// settings a plan may give.
QString set_by_write(const Field& f);

}  // namespace vx

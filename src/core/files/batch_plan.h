// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan for programming pagers from a list: a CSV file with one row per
// pager, an optional "label" column (the person or ward the pager belongs
// to) and any settings by their catalogue names, with values written as
// `vx420 show` prints them. An empty cell keeps the base table's value.
//
//   label,capcode.1.address,capcode.2.address
//   Ward 4 nurse,1200301,1200900
//   Ward 4 doctor,1200302,1200900
//
// The whole plan is checked before anything is written: an unknown column,
// a value its setting cannot hold, a row whose frequency the window would
// refuse, and a value repeated in a column (two pagers with one individual
// capcode both ring for one page) refuse it, each bad cell named.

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
    /// The row's number in the plan, from 1 (the header line not counted).
    int number = 0;
    QString label;
    /// The settings the row sets (its non-empty cells), in column order.
    std::vector<std::pair<const Field*, QString>> cells;
};

struct Plan {
    /// The setting columns, in the file's order.
    std::vector<const Field*> columns;
    std::vector<PlanRow> rows;
};

struct PlanCheck {
    /// Repeated values are accepted (columns meant to be shared).
    bool allow_repeats = false;
};

/// The plan a CSV file's bytes give over a base document, or every reason
/// it is refused, one per bad cell.
std::variant<Plan, QStringList> read_plan(const QByteArray& bytes, const Document& base,
                                          PlanCheck check = {});

/// The document a row makes of the base: its cells stored into the base
/// image (the plan was checked, so they fit).
Document row_document(const Document& base, const PlanRow& row);

/// Each setting a row sets, for a person: "capcode.1.address 1200301".
QStringList row_settings(const PlanRow& row);
/// What a row sets, for a person: "Ward 4 nurse: capcode.1.address 1200301,
/// capcode.2.address 1200900".
QString row_summary(const PlanRow& row);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a plan for a run, the same for the terminal and the window: the
// plan read and checked whole, its store opened (the results file beside
// it, held by this run alone), its results checked against it, and the run
// built on the boxes chosen. Nothing is written to a pager on the way.

#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/files/batch_plan.h"
#include "core/plan/capcode_history.h"
#include "link/plan_run.h"

namespace vx {

struct PlanOpening {
    QString plan_path;
    /// Where the record goes; empty: PLAN.results.csv beside the plan.
    QString results_path;
    /// The table the plan's rows change, and which it is ("base.tbl", the
    /// window's image), for the record.
    Document base;
    QString base_name;
    PlanCheck check;
    std::vector<Programmer*> boxes;
    PlanRun::Options options;
    /// Failed pagers after which a row is left for another run.
    int tries = 3;
    /// Where capcodes given to pagers before are looked up (none: not
    /// looked at), unless they may be given again on purpose; the hint says
    /// how, in the face's words.
    CapcodeHistory* history = nullptr;
    bool reuse_capcodes = false;
    QString reuse_hint = "--reuse-capcodes to give it again on purpose";
};

/// Why a plan cannot be run: its file cannot be read, the plan is refused
/// (every bad cell), or its record cannot be kept (another run holds it,
/// it belongs to another plan, it cannot be written).
struct PlanRefusal {
    /// Refused: the plan itself (every bad cell); Given: capcodes given
    /// to pagers before.
    enum class What { Unreadable, Refused, Given, Record };
    What what = What::Refused;
    QStringList reasons;
    StoreError::Kind kind = StoreError::Kind::Record;
};

struct OpenedPlan {
    std::unique_ptr<PlanRun> run;
    QString results_path;
    /// Rows done before this run.
    int done_before = 0;
};

/// The plan a file holds over the base, or why it cannot be read or is
/// refused.
std::variant<Plan, PlanRefusal> read_plan_file(const QString& path, const Document& base, PlanCheck check);

std::variant<OpenedPlan, PlanRefusal> open_plan_run(const PlanOpening& opening);

}  // namespace vx

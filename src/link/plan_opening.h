// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a plan for a run, the same for the terminal and the window: the
// plan read and checked whole, its store opened (the results file beside
// it, held by this run alone), its results checked against it, and the run
// built on the boxes chosen. Nothing is written to a pager on the way.
//
// Or a plan on a plan server, shared by several stations: its base and
// plan as pushed, read with the same code as a plan on this computer's
// disk, its rows and record on the server, and the boxes' programming log
// there too (their backups stay on this computer; the record names them).

#include <QStringList>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/files/batch_plan.h"
#include "core/plan/capcode_history.h"
#include "link/plan_run.h"

namespace vx {

/// A plan on a plan server: any libpq connection string (a URI, key=value
/// pairs, or service=NAME; no password in it), and the plan's name there.
struct ServerPlan {
    QString conninfo;
    QString name;
};

struct PlanOpening {
    /// A plan file on this computer, or (when server is given) none.
    QString plan_path;
    /// A plan on a server instead of a file: results_path, base and check
    /// are not used (the base is the plan's own, and it was checked when
    /// it was pushed).
    std::optional<ServerPlan> server;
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
    /// Where the record is kept: the results file, or the plan's name and
    /// the server ("plan ward4 on the plan server").
    QString results_path;
    /// Rows done before this run.
    int done_before = 0;
    /// The base the rows change (a server plan's own).
    Document base;
    /// A plan on a server: its id there, for a watch of its events
    /// (PlanWatcher), and the login this station is known by.
    qint64 server_plan_id = 0;
    QString station;
};

/// The plan a file holds over the base, or why it cannot be read or is
/// refused.
std::variant<Plan, PlanRefusal> read_plan_file(const QString& path, const Document& base, PlanCheck check);

std::variant<OpenedPlan, PlanRefusal> open_plan_run(const PlanOpening& opening);

/// The base table a server keeps with a plan, opened as File > Open opens a
/// table; or why it cannot be.
std::variant<Document, QString> open_base_bytes(const QByteArray& bytes);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
// The plan server from the command line: vx420 db init sets its schema
// up, vx420 plan push puts a plan there for the stations, plan status
// shows how far it is (live with --watch), plan settle settles a row by
// hand, plan export writes its record as a results file. The stations'
// own work is vx420 batch --db ... --plan ... (batch_command.cpp).

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <map>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/codings/capcode.h"
#include "core/files/batch_plan.h"
#include "core/files/batch_results.h"
#include "core/files/csv.h"
#include "core/files/data_folder.h"
#include "core/loading.h"
#include "core/plan/log_history.h"
#include "link/plan_board.h"
#include "link/plan_watcher.h"
#include "store/pg_connection.h"
#include "store/schema.h"
#include "store/server_store.h"
#include "store/store_errors.h"

namespace vx::cli {

namespace {

/// A server out of reach is as a programmer that does not answer (3); a
/// refused login, right or request is as a file refused (6).
int exit_of(const StoreError& e) { return e.kind == StoreError::Kind::Unreachable ? no_programmer : file_failed; }

int failed(Terminal& t, const StoreError& e) {
    t.err(e.text + "\n");
    return exit_of(e);
}

/// The plan opened for the login of --db, or nothing (told).
std::optional<OpenedServerPlan> open_server_plan(Invocation& in, int& status) {
    auto opened = ServerStore::open(in.db, in.plan_name);
    if (auto* e = std::get_if<StoreError>(&opened)) {
        status = failed(in.context.terminal, *e);
        return std::nullopt;
    }
    return std::move(std::get<OpenedServerPlan>(opened));
}

std::unique_ptr<ServerStore> open_plan(Invocation& in, int& status) {
    auto opened = open_server_plan(in, status);
    return opened ? std::move(opened->store) : nullptr;
}

QString row_name(const ServerStore& store, int r) {
    const QString label = store.labels().value(r);
    return QString("row %1").arg(store.numbers()[size_t(r)]) + (label.isEmpty() ? QString() : " (" + label + ")");
}

// The check a pushed plan gets: read_plan's, as a batch checks a plan
// file, and the capcodes given before as a batch looks them up, in the
// stations' programming log on the server.
std::variant<Plan, QStringList> check_plan_for_push(const QByteArray& csv, const Document& base, Invocation& in,
                                                    CapcodeHistory& history) {
    PlanCheck check;
    check.allow_repeats = in.allow_repeats;
    check.shared = in.shared;
    check.keep_columns = in.keep_columns;
    auto read = read_plan(csv, base, check);
    if (auto* bad = std::get_if<QStringList>(&read)) return *bad;
    if (in.reuse_capcodes || in.allow_repeats) return read;
    auto given = history.given_except(in.plan_name);
    if (auto* why = std::get_if<QString>(&given)) return QStringList{"the capcodes given before: " + *why};
    const QStringList before = capcodes_given_before(std::get<Plan>(read), base, check,
                                                     std::get<std::vector<GivenCapcode>>(given),
                                                     "--reuse-capcodes to give it again on purpose");
    if (!before.isEmpty()) return before;
    return read;
}

}  // namespace

int db_init(Invocation& in) {
    Terminal& t = in.context.terminal;
    const QString what = "set up the plan schema";
    auto opened = pg::Connection::open(in.db);
    if (auto* e = std::get_if<pg::Error>(&opened)) return failed(t, store_error(*e, QString(), what));
    pg::Connection& conn = *std::get<std::unique_ptr<pg::Connection>>(opened);
    auto done = init_schema(conn);
    if (auto* e = std::get_if<StoreError>(&done)) return failed(t, *e);
    const SchemaSetUp& s = std::get<SchemaSetUp>(done);
    if (s.from == 0)
        t.out(QString("The plan schema is set up (version %1), with the group roles %2 and %3.\n")
                  .arg(s.to)
                  .arg(QString(station_role), QString(supervisor_role)));
    else if (s.from < s.to)
        t.out(QString("The plan schema is upgraded from version %1 to %2.\n").arg(s.from).arg(s.to));
    else
        t.out(QString("The plan schema is at version %1 already; its functions and rights are set again.\n").arg(s.to));
    t.out(QString("A login made a member of %1 is a station (GRANT %1 TO bench1), of %2 a supervisor.\n")
              .arg(QString(station_role), QString(supervisor_role)));
    return success;
}

int plan_push(Invocation& in) {
    Terminal& t = in.context.terminal;
    const auto base_image = read_table(in, in.args[0], SizeRule::Refuse);
    if (!base_image) return file_failed;
    const Loaded base = open_table_image(*base_image, start_document());
    tell(t, base.notices);
    if (base.frequency_refused) return file_failed;
    QFile file(in.args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        t.err("The plan [" + in.args[1] + "] could not be read: " + file.errorString() + "\n");
        return file_failed;
    }
    const QByteArray csv = file.readAll();
    // The server first: out of reach, or a login it refuses, is told as such.
    auto plans = list_plans(in.db);
    if (auto* e = std::get_if<StoreError>(&plans)) return failed(t, *e);
    ServerCapcodeHistory history(in.db);
    auto checked = check_plan_for_push(csv, base.doc, in, history);
    if (auto* bad = std::get_if<QStringList>(&checked)) {
        t.err("The plan [" + in.args[1] + "] is refused; nothing was pushed:\n");
        for (const QString& why : *bad) t.err("  " + why + "\n");
        return file_failed;
    }
    const Plan& plan = std::get<Plan>(checked);
    // The base as the file holds it, byte for byte (its length was checked).
    QFile base_file(in.args[0]);
    if (!base_file.open(QIODevice::ReadOnly)) {
        t.err("The [" + in.args[0] + "] could not be read: " + base_file.errorString() + "\n");
        return file_failed;
    }
    const QByteArray table = base_file.readAll();
    auto pushed = push_plan(in.db, {in.plan_name, table, csv, in.lease_seconds, 3}, plan);
    if (auto* e = std::get_if<StoreError>(&pushed)) return failed(t, *e);
    t.out(QString("Plan %1 is on the plan server: %2 rows, a lease of %3 s. Each station takes its rows with\n"
                  "  vx420 batch --db CONNINFO --plan %1 --port P [--port P2 ...]\n")
              .arg(in.plan_name)
              .arg(plan.rows.size())
              .arg(in.lease_seconds));
    return success;
}

namespace {

/// One look at the plan: its board, or why it could not be read.
std::variant<QStringList, StoreError> look(ServerStore& store, bool& events_allowed, bool& finished) {
    auto rows = store.read_rows();
    if (auto* e = std::get_if<StoreError>(&rows)) return *e;
    std::optional<std::vector<PlanEvent>> events;
    if (events_allowed) {
        auto read = store.read_events();
        if (auto* e = std::get_if<StoreError>(&read)) {
            if (e->kind == StoreError::Kind::Unreachable) return *e;
            // A station's login sees the rows only.
            events_allowed = false;
        } else {
            events = std::move(std::get<std::vector<PlanEvent>>(read));
        }
    }
    auto now = store.server_time();
    if (auto* e = std::get_if<StoreError>(&now)) return *e;
    const PlanBoard board = plan_board(std::get<std::vector<RowView>>(rows), events, std::get<QDateTime>(now));
    finished = board.finished();
    QStringList lines = board_lines(board, store.plan_name(), store.numbers(), store.labels());
    if (!events_allowed) lines << "(the pace and the time left are a supervisor's to read)";
    return lines;
}

}  // namespace

int plan_status(Invocation& in) {
    Terminal& t = in.context.terminal;
    int status = success;
    auto store = open_plan(in, status);
    if (!store) return status;
    bool events_allowed = true, finished = false;
    auto show = [&]() -> std::optional<int> {
        auto lines = look(*store, events_allowed, finished);
        if (auto* e = std::get_if<StoreError>(&lines)) {
            if (!in.watch || e->kind != StoreError::Kind::Unreachable) return failed(t, *e);
            t.err(e->text + " (asking again)\n");
            return std::nullopt;
        }
        if (in.watch) t.out("--- " + QDateTime::currentDateTime().toString("HH:mm:ss") + "\n");
        t.out(std::get<QStringList>(lines).join('\n') + "\n");
        return std::nullopt;
    };
    if (auto failure = show()) return *failure;
    if (!in.watch || finished) return success;

    // Live: drawn again when the server tells a change (at most a few
    // times a second), and every few seconds for the pace.
    InterruptGuard interrupt;
    PlanWatcher watcher(in.db, store->plan_id());
    QEventLoop loop;
    QTimer redraw;
    redraw.setSingleShot(true);
    redraw.setInterval(300);
    std::optional<int> outcome;
    QObject::connect(&redraw, &QTimer::timeout, &loop, [&] {
        outcome = show();
        if (outcome || finished) loop.quit();
    });
    QObject::connect(&watcher, &PlanWatcher::rows_changed, &loop, [&] {
        if (!redraw.isActive()) redraw.start();
    });
    QObject::connect(&watcher, &PlanWatcher::all_changed, &loop, [&] {
        if (!redraw.isActive()) redraw.start();
    });
    QObject::connect(&watcher, &PlanWatcher::lost, &loop,
                     [&](const QString& why) { t.err(why + " (listening again)\n"); });
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, &loop, [&] {
        if (interrupt.exit_status()) loop.quit();
        else if (!redraw.isActive()) redraw.start();
    });
    pace.start(5000);
    QTimer interrupted;
    QObject::connect(&interrupted, &QTimer::timeout, &loop, [&] {
        if (interrupt.exit_status()) loop.quit();
    });
    interrupted.start(100);
    loop.exec();
    if (outcome) return *outcome;
    return interrupt.exit_status() ? interrupt.exit_status() : success;
}

int plan_settle(Invocation& in) {
    Terminal& t = in.context.terminal;
    int status = success;
    auto store = open_plan(in, status);
    if (!store) return status;
    const int r = store->index_of(in.row);
    if (r < 0) {
        t.err(QString("The plan %1 has no row %2.\n").arg(in.plan_name).arg(in.row));
        return file_failed;
    }
    const SupervisorSettlement how = in.settle_as == "done"      ? SupervisorSettlement::Done
                                     : in.settle_as == "release" ? SupervisorSettlement::Release
                                                                 : SupervisorSettlement::Skip;
    if (auto e = store->settle_as_supervisor(r, how, "settled by " + store->login() + " (" + in.settle_as + ")"))
        return failed(t, *e);
    t.out(row_name(*store, r) + (how == SupervisorSettlement::Done      ? ": done; no other pager gets it.\n"
                                 : how == SupervisorSettlement::Release ? ": back to the front of the queue.\n"
                                                                        : ": skipped; no pager of this plan gets it.\n"));
    return success;
}

int plan_export(Invocation& in) {
    Terminal& t = in.context.terminal;
    if (!is_standard_output(in.output) && !output_usable(in, in.output)) return file_failed;
    int status = success;
    auto opened = open_server_plan(in, status);
    if (!opened) return status;
    ServerStore* store = opened->store.get();
    // The base every row was written over: the plan's own on the server.
    const QString base_name = "plan " + in.plan_name + " on the plan server";
    const QString base_sha256 =
        QString::fromLatin1(QCryptographicHash::hash(opened->base_table, QCryptographicHash::Sha256).toHex());
    auto read = store->read_events();
    if (auto* e = std::get_if<StoreError>(&read)) return failed(t, *e);
    // One line per attempt: from its writing mark to its last word.
    struct Line {
        Attempt attempt;
        QString station;
    };
    std::vector<Line> lines;
    std::map<std::pair<int, int>, size_t> at;
    using S = Attempt::Status;
    // An attempt's last word, as a results file says it; its mark and its
    // falling in doubt leave it started.
    const std::map<QString, S> ends = {
        {"done", S::Done},          {"failed", S::Failed},           {"cut off", S::Interrupted},
        {"no answer", S::NoAnswer}, {"held by pager", S::Held},      {"not on pager", S::NotHeld},
        {"set aside", S::SetAside}, {"done by supervisor", S::Done}, {"released by supervisor", S::NotHeld},
        {"skipped by supervisor", S::SetAside}};
    for (const PlanEvent& e : std::get<std::vector<PlanEvent>>(read)) {
        if (e.attempt <= 0 || e.row < 0) continue;
        const auto key = std::pair{e.row, e.attempt};
        auto found = at.find(key);
        if (found == at.end()) {
            Line l;
            l.attempt.plan_row = e.plan_row;
            l.attempt.label = store->labels().value(e.row);
            l.attempt.port = e.box;
            l.attempt.start = e.at;
            l.attempt.base_table = base_name;
            l.attempt.base_sha256 = base_sha256;
            l.station = e.station;
            lines.push_back(l);
            found = at.emplace(key, lines.size() - 1).first;
        }
        Attempt& a = lines[found->second].attempt;
        const auto end = ends.find(e.what);
        if (end == ends.end()) continue;
        a.status = end->second;
        a.end = e.at;
        if (!e.result.isEmpty()) a.result = e.result;
        if (!e.capcodes.isEmpty()) a.capcodes = e.capcodes;
        if (!e.backup_file.isEmpty()) a.backup_file = e.backup_file;
    }
    // The columns of a results file, and the station as a kept column
    // after them: a reader of results files reads it as one.
    QByteArray text = csv_row(result_columns() + QStringList{"station"});
    for (const Line& l : lines) {
        const Attempt& a = l.attempt;
        text += csv_row({QString::number(a.plan_row), a.label, a.port, log_time(a.start),
                         a.end.isValid() ? log_time(a.end) : QString(), status_word(a.status), a.result, a.capcodes,
                         a.backup_file, a.base_table, a.base_sha256, l.station});
    }
    return write_output(in, in.output, text) ? success : file_failed;
}

}  // namespace vx::cli

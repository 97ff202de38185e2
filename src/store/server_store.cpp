// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/server_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>
#include <deque>
#include <map>
#include <thread>

#include "core/files/batch_plan.h"
#include "store/schema.h"
#include "store/store_errors.h"

namespace vx {

using pg::Param;

/// The connections of one login to the server: one per calling thread,
/// since a connection serves one statement at a time and the boxes work at
/// once.
class ServerSession {
public:
    // Only the connection string is kept here. No connection is opened until a thread first asks
    // for one through connection().
    explicit ServerSession(QString conninfo) : conninfo_(std::move(conninfo)) {}

    // The opening's connection, already checked, goes into the calling thread's slot, so that
    // thread reuses it rather than opening a second one. A connection that thread already had is
    // replaced and destroyed.
    void keep(std::unique_ptr<pg::Connection> connection) {
        QMutexLocker hold(&mutex_);
        connections_[std::this_thread::get_id()] = std::move(connection);
    }

    /// This thread's connection, opened at its first call.
    std::variant<pg::Connection*, pg::Error> connection() {
        // Connections are keyed by thread id, so each thread has its own. Two boxes' statements
        // never share a connection, and a thread's connection lives until the session is
        // destroyed.
        const auto me = std::this_thread::get_id();
        {
            // The lock covers only the lookup. A slow or failing open below runs without it, so it
            // does not stall the other threads.
            QMutexLocker hold(&mutex_);
            const auto found = connections_.find(me);
            if (found != connections_.end()) return found->second.get();
        }
        // On a failed open nothing is stored, so this thread's next call tries to open again.
        auto opened = pg::Connection::open(conninfo_);
        if (auto* e = std::get_if<pg::Error>(&opened)) return *e;
        // Only this thread writes the slot for its own id, so the slot is still empty here and no
        // other connection is dropped by the assignment.
        QMutexLocker hold(&mutex_);
        auto& kept = connections_[me];
        kept = std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
        return kept.get();
    }

    // Every statement of a store or its log passes through here. `read` says whether the statement
    // only reads, which decides whether a lost connection earns a second try.
    pg::Answer exec(pg::Sql sql, const std::vector<Param>& params, bool read) {
        auto c = connection();
        if (auto* e = std::get_if<pg::Error>(&c)) return *e;
        pg::Connection& conn = *std::get<pg::Connection*>(c);
        pg::Answer a = conn.exec(sql, params);
        // A read lost with its connection is asked again on a new one. A
        // change is not: whether it was kept is the server's to say, and
        // the claim's next step finds out.
        if (read) {
            // Only an Unreachable error is tried again, and only once, through the same Connection
            // object. Any other error, or a second Unreachable, goes back to the caller as it is.
            if (auto* e = std::get_if<pg::Error>(&a); e && e->kind == pg::Error::Kind::Unreachable)
                a = conn.exec(sql, params);
        }
        return a;
    }

private:
    const QString conninfo_;
    QMutex mutex_;
    // Guarded by mutex_. The connections are owned here and close when the session goes, which is
    // once the store and every ServerLog sharing the session are gone.
    std::map<std::thread::id, std::unique_ptr<pg::Connection>> connections_;
};

/// The stations' programming log on the server. A row the server could
/// not be reached for is kept and sent before the next one, and after the
/// store's next change: a pager programmed while the server restarted
/// still gets its row.
class ServerLog : public ProgrammingLog {
public:
    // An empty plan name sends the log's rows with a NULL plan.
    ServerLog(std::shared_ptr<ServerSession> session, QString plan, QString login)
        : session_(std::move(session)), plan_(std::move(plan)), login_(std::move(login)) {}

    // The new row is queued behind any rows still kept, so rows reach the server in the order they
    // were appended. Nothing is returned only when the whole queue went through: with two rows
    // kept and the server back, all three are sent.
    std::optional<QString> append(const LogRow& row) override {
        QMutexLocker hold(&mutex_);
        pending_.push_back(row);
        auto why = send_pending();
        if (!why) return std::nullopt;
        // Any error but Unreachable takes the newest row off the back of the queue and returns the
        // server's reason. An Unreachable one leaves every row queued for the next append or
        // flush.
        if (why->kind != StoreError::Kind::Unreachable) {
            pending_.pop_back();
            return why->text;
        }
        return why->text + "; the row is kept and sent once the server answers";
    }

    /// Sends the rows kept while the server could not be reached.
    void flush() {
        // Called by ServerStore::change after each change the server accepted. Its error is
        // dropped, and rows that still cannot be sent stay queued.
        QMutexLocker hold(&mutex_);
        if (!pending_.empty()) send_pending();
    }

private:
    // Works front to back and stops at the first error. A row leaves the queue only once the
    // server has taken or refused it. Returns nothing once the queue is empty.
    StoreStatus send_pending() {
        while (!pending_.empty()) {
            const LogRow& row = pending_.front();
            // Passed as a change (read = false), so a lost connection is not retried within this
            // call; the row stays at the front. An invalid time, like an empty plan name, is sent
            // as SQL NULL.
            pg::Answer a = session_->exec(
                "SELECT vx420.log_append($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
                {plan_.isEmpty() ? Param::null() : Param(plan_),
                 row.when.isValid() ? Param(log_time(row.when)) : Param::null(), row.operation, row.port,
                 row.result, row.firmware, row.type_text, row.capcodes, row.frequency, row.table_file,
                 row.backup_file, row.duration_ms, row.label, row.plan_row, row.rehearsal},
                false);
            if (auto* e = std::get_if<pg::Error>(&a)) {
                const StoreError why = store_error(*e, login_, "append to the programming log");
                // A row the server refused is not sent again and again.
                if (why.kind != StoreError::Kind::Unreachable) pending_.pop_front();
                return why;
            }
            pending_.pop_front();
        }
        return std::nullopt;
    }

    std::shared_ptr<ServerSession> session_;
    const QString plan_;
    const QString login_;
    QMutex mutex_;
    std::deque<LogRow> pending_;
};

namespace {

// Each word's index is cast to RowStatus, so this order must follow that enum's order.
const char* const status_words[] = {"waiting", "taken", "writing", "done", "failed", "in doubt"};

// A word not in the table, or an empty one, maps to Waiting.
RowStatus status_of(const QString& word) {
    for (int s = 0; s < int(std::size(status_words)); ++s)
        if (word == status_words[s]) return RowStatus(s);
    return RowStatus::Waiting;
}

// Words sent to row_end. The return after the switch is reached only for a value outside the
// enumerators, and it falls back to "failed".
const char* end_word(AttemptEnd end) {
    switch (end) {
        case AttemptEnd::Done: return "done";
        case AttemptEnd::Failed: return "failed";
        case AttemptEnd::CutOff: return "cut off";
        case AttemptEnd::NoAnswer: return "no answer";
    }
    return "failed";
}

// The words row_settle takes. A value outside the enumerators falls back to "set aside".
const char* settlement_word(Settlement how) {
    switch (how) {
        case Settlement::Held: return "held by pager";
        case Settlement::NotHeld: return "not on pager";
        case Settlement::SetAside: return "set aside";
    }
    return "set aside";
}

// The words row_settle_admin takes, also used in the error's wording. A value outside the
// enumerators falls back to "skip".
const char* supervisor_word(SupervisorSettlement how) {
    switch (how) {
        case SupervisorSettlement::Done: return "done";
        case SupervisorSettlement::Release: return "release";
        case SupervisorSettlement::Skip: return "skip";
    }
    return "skip";
}

/// The opening's connection: the schema's version checked, the login known.
std::variant<std::unique_ptr<pg::Connection>, StoreError> connect_checked(const QString& conninfo,
                                                                        const QString& what) {
    // A fresh connection for the caller, not put in any session. An opening error has no login to
    // name yet, so an empty one is passed.
    auto opened = pg::Connection::open(conninfo);
    if (auto* e = std::get_if<pg::Error>(&opened)) return store_error(*e, QString(), what);
    auto conn = std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
    // The version is read before any plan function is called, so a database of another schema
    // version is refused first.
    auto version = conn->exec("SELECT vx420.schema_version()");
    if (auto* e = std::get_if<pg::Error>(&version)) {
        // Without the schema there is nothing to call (42883, or 3F000 for
        // the schema itself); a login outside both groups may not call it.
        if (e->sqlstate == "3F000" || e->sqlstate == "42883")
            return StoreError{StoreError::Kind::Record,
                              "The database holds no plan schema: its owner sets it up first (" + e->text() + ")"};
        return store_error(*e, conn->login(), what);
    }
    // schema_misfit gives nothing when the versions fit. Otherwise its error is returned and the
    // connection closes as `conn` goes out of scope.
    if (auto misfit = schema_misfit(int(std::get<pg::Result>(version).number(0, 0)))) return *misfit;
    return conn;
}

/// A box as the faces show it: this station's by name, another's with it.
QString box_name(const QString& box, const QString& station, const QString& me) {
    // Example: box "B2", station "alpha", me "beta" gives "B2 at alpha"; with station "beta" it
    // gives "B2". An empty box or station leaves the box as it is.
    if (box.isEmpty() || station.isEmpty() || station == me) return box;
    return box + " at " + station;
}

}  // namespace

// The plan's row numbers and labels are sent in row order. ServerStore::open reads them back, and
// check_rows compares a station's own reading of the plan with them. The returned id is the first
// column of plan_push's answer.
std::variant<qint64, StoreError> push_plan(const QString& conninfo, const PlanPush& push, const Plan& plan) {
    const QString what = "push the plan " + push.name;
    auto opened = connect_checked(conninfo, what);
    if (auto* e = std::get_if<StoreError>(&opened)) return *e;
    pg::Connection& conn = *std::get<std::unique_ptr<pg::Connection>>(opened);
    std::vector<int> numbers;
    QStringList labels;
    for (const PlanRow& row : plan.rows) {
        numbers.push_back(row.number);
        labels << row.label;
    }
    auto pushed = conn.exec("SELECT vx420.plan_push($1, $2, $3, $4, $5, $6, $7)",
                            {push.name, Param::bytes(push.base_table), Param::bytes(push.plan_csv),
                             Param::int_array(numbers), Param::text_array(labels), push.lease_seconds, push.tries});
    if (auto* e = std::get_if<pg::Error>(&pushed)) return store_error(*e, conn.login(), what);
    return std::get<pg::Result>(pushed).number(0, 0);
}

ServerStore::ServerStore(std::shared_ptr<ServerSession> session, QString plan_name)
    : session_(std::move(session)), plan_name_(std::move(plan_name)) {}

ServerStore::~ServerStore() = default;

// The opening thread's connection is checked here, and every later call of the store reaches the
// server through its session.
std::variant<OpenedServerPlan, StoreError> ServerStore::open(const QString& conninfo, const QString& plan_name) {
    const QString what = "open the plan " + plan_name;
    auto opened = connect_checked(conninfo, what);
    if (auto* e = std::get_if<StoreError>(&opened)) return *e;
    auto conn = std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
    const QString login = conn->login();
    auto found = conn->exec("SELECT * FROM vx420.plan_open($1)", {plan_name});
    if (auto* e = std::get_if<pg::Error>(&found)) return store_error(*e, login, what);
    const pg::Result& plan = std::get<pg::Result>(found);
    // plan_open answering no row is not a server error, so it is turned into Refused here.
    if (plan.rows() == 0)
        return StoreError{StoreError::Kind::Refused, "There is no plan named " + plan_name + " on the server."};

    // The store gets a new session on the same connection string. The checked connection is handed
    // over only after every read has succeeded; on an earlier return it closes along with the
    // partly built store.
    std::unique_ptr<ServerStore> store(new ServerStore(std::make_shared<ServerSession>(conninfo), plan_name));
    store->login_ = login;
    // Columns of plan_open as used here: 0 the id, 1 the base table, 3 the plan file, 5 the lease
    // seconds, 6 the tries.
    store->plan_id_ = plan.number(0, 0);
    store->lease_seconds_ = int(plan.number(0, 5));
    store->tries_ = int(plan.number(0, 6));
    OpenedServerPlan out;
    out.base_table = plan.bytes(0, 1);
    out.plan_csv = plan.bytes(0, 3);

    // Numbers and labels come back in row order. They back check_rows and index_of, and they size
    // read_rows' output.
    auto rows = conn->exec("SELECT o_plan_row, o_label FROM vx420.plan_rows($1)", {store->plan_id_});
    if (auto* e = std::get_if<pg::Error>(&rows)) return store_error(*e, login, what);
    const pg::Result& r = std::get<pg::Result>(rows);
    for (int i = 0; i < r.rows(); ++i) {
        store->numbers_.push_back(int(r.number(i, 0)));
        store->labels_ << r.text(i, 1);
    }
    store->session_->keep(std::move(conn));
    out.store = std::move(store);
    return out;
}

// The count is compared first, then each index's number and label, stopping at the first mismatch.
// Example: 10 rows here against 9 there gives "10 rows here, 9 there".
StoreStatus ServerStore::check_rows(const Plan& plan) const {
    auto misfit = [&](const QString& why) {
        return StoreError{StoreError::Kind::Record,
                          "The plan " + plan_name_ + " as read here is not the plan of its rows on the server: " +
                              why + ". Nothing was written."};
    };
    if (plan.rows.size() != numbers_.size())
        return misfit(QString("%1 rows here, %2 there").arg(plan.rows.size()).arg(numbers_.size()));
    for (size_t i = 0; i < numbers_.size(); ++i)
        if (plan.rows[i].number != numbers_[i] || plan.rows[i].label != labels_[qsizetype(i)])
            return misfit(QString("row %1 here is row %2 (%3) there")
                              .arg(plan.rows[i].number)
                              .arg(numbers_[i])
                              .arg(labels_[qsizetype(i)]));
    return std::nullopt;
}

// The store's login is passed to store_error, so an error's text can name the station.
std::variant<pg::Result, StoreError> ServerStore::ask(pg::Sql sql, const std::vector<Param>& params,
                                                      const QString& what, bool read) const {
    pg::Answer a = session_->exec(sql, params, read);
    if (auto* e = std::get_if<pg::Error>(&a)) return store_error(*e, login_, what);
    return std::get<pg::Result>(a);
}

// The log is flushed only after the server accepted a change, which shows it is reachable again.
// The pointer is copied under the store's lock and flushed outside it, so the log's own lock and
// its server calls never run while the store's lock is held.
StoreStatus ServerStore::change(pg::Sql sql, const std::vector<Param>& params, const QString& what) {
    auto a = ask(sql, params, what);
    if (auto* e = std::get_if<StoreError>(&a)) return *e;
    std::shared_ptr<ServerLog> log;
    {
        QMutexLocker hold(&mutex_);
        log = log_;
    }
    if (log) log->flush();
    return std::nullopt;
}

// A linear search over the pushed numbers: -1 when the plan has no row with that number.
int ServerStore::index_of(int plan_row) const {
    const auto at = std::find(numbers_.begin(), numbers_.end(), plan_row);
    return at == numbers_.end() ? -1 : int(at - numbers_.begin());
}

// An error and "no row free" both return nothing. An error is also kept for the calling thread, so
// take_failure can tell the two apart; a successful ask clears it.
std::optional<Claim> ServerStore::take(const QString& box) {
    auto a = ask("SELECT * FROM vx420.row_take($1, $2)", {plan_id_, box}, "take a row for " + box);
    // The lock is taken only after the server answered, so other threads are not held while this
    // one waits.
    QMutexLocker hold(&mutex_);
    if (auto* e = std::get_if<StoreError>(&a)) {
        read_error_ = *e;
        take_failures_[std::this_thread::get_id()] = *e;
        return std::nullopt;
    }
    read_error_.reset();
    take_failures_.erase(std::this_thread::get_id());
    const pg::Result& r = std::get<pg::Result>(a);
    if (r.rows() == 0) return std::nullopt;
    // The claim is built from columns 0 to 2 of row_take's answer: an index, a number and a flag.
    return Claim{int(r.number(0, 0)), r.number(0, 1), r.flag(0, 2)};
}

// Reports only the calling thread's last take, so one box's failed take is never seen by another
// box's thread.
StoreStatus ServerStore::take_failure() const {
    QMutexLocker hold(&mutex_);
    const auto found = take_failures_.find(std::this_thread::get_id());
    if (found == take_failures_.end()) return std::nullopt;
    return found->second;
}

StoreStatus ServerStore::mark_writing(const Claim& claim) {
    // Committed when the call returns: only then may the box write.
    return change("SELECT vx420.row_mark_writing($1, $2, $3)", {plan_id_, claim.row, claim.token},
                  "mark a row writing");
}

StoreStatus ServerStore::renew(const Claim& claim) {
    return change("SELECT vx420.row_renew($1, $2, $3)", {plan_id_, claim.row, claim.token}, "renew a row's lease");
}

StoreStatus ServerStore::end_attempt(const Claim& claim, const AttemptRecord& record) {
    return change("SELECT vx420.row_end($1, $2, $3, $4, $5, $6, $7, $8)",
                  {plan_id_, claim.row, claim.token, end_word(record.end), record.result, record.capcodes,
                   record.firmware, record.backup_file},
                  "record the end of a row's attempt");
}

StoreStatus ServerStore::give_back(const Claim& claim) {
    return change("SELECT vx420.row_give_back($1, $2, $3)", {plan_id_, claim.row, claim.token},
                  "give a row back");
}

StoreStatus ServerStore::settle(const Claim& claim, Settlement how, const QString& note) {
    return change("SELECT vx420.row_settle($1, $2, $3, $4, $5)",
                  {plan_id_, claim.row, claim.token, settlement_word(how), note}, "settle a row in doubt");
}

// Unlike the other changes it names a row index and no claim.
StoreStatus ServerStore::give_up(int row, const QString& note) {
    return change("SELECT vx420.row_give_up($1, $2, $3)", {plan_id_, row, note}, "give up a row in doubt");
}

// The error's action names the settlement, e.g. "settle a row (release)".
StoreStatus ServerStore::settle_as_supervisor(int row, SupervisorSettlement how, const QString& note) {
    return change("SELECT vx420.row_settle_admin($1, $2, $3, $4)", {plan_id_, row, supervisor_word(how), note},
                  QString("settle a row (%1)").arg(supervisor_word(how)));
}

// Two reads, each tried again once on a lost connection. The output is sized to the plan, so a row
// the server does not list keeps a default RowView. Server rows whose index falls outside the plan
// are skipped.
std::variant<std::vector<RowView>, StoreError> ServerStore::read_rows() const {
    const QString what = "read the rows of " + plan_name_;
    auto rows = ask(
        "SELECT o_row, o_status, o_station, o_box, o_failures, o_reason, o_reading_back FROM vx420.plan_rows($1)",
        {plan_id_}, what, true);
    if (auto* e = std::get_if<StoreError>(&rows)) return *e;
    auto attempts = ask("SELECT o_row, o_station, o_box, o_what, o_result FROM vx420.plan_attempts($1)",
                        {plan_id_}, what, true);
    if (auto* e = std::get_if<StoreError>(&attempts)) return *e;
    std::vector<RowView> out(numbers_.size());
    const pg::Result& r = std::get<pg::Result>(rows);
    for (int i = 0; i < r.rows(); ++i) {
        // o_row is used as an index into the plan's rows, not as the plan's own row number.
        const size_t index = size_t(r.number(i, 0));
        if (index >= out.size()) continue;
        RowView& v = out[index];
        v.status = status_of(r.text(i, 1));
        v.box = box_name(r.text(i, 3), r.text(i, 2), login_);
        v.failures = int(r.number(i, 4));
        v.reason = r.text(i, 5);
        v.reading_back = r.flag(i, 6);
    }
    const pg::Result& a = std::get<pg::Result>(attempts);
    for (int i = 0; i < a.rows(); ++i) {
        const size_t index = size_t(a.number(i, 0));
        if (index >= out.size()) continue;
        // Attempts are appended in the order plan_attempts returns them.
        out[index].attempts.push_back({box_name(a.text(i, 2), a.text(i, 1), login_), a.text(i, 3), a.text(i, 4)});
    }
    return out;
}

// The server is read outside the lock. On an error the last good reading is returned; if none was
// made yet, default views sized to the plan are returned, so callers can still index by row.
std::vector<RowView> ServerStore::rows() const {
    auto read = read_rows();
    QMutexLocker hold(&mutex_);
    if (auto* e = std::get_if<StoreError>(&read)) {
        read_error_ = *e;
        if (last_rows_.empty()) last_rows_.resize(numbers_.size());
        return last_rows_;
    }
    read_error_.reset();
    last_rows_ = std::get<std::vector<RowView>>(read);
    return last_rows_;
}

// Each call reads every row from the server. An r out of range gives a default RowView.
RowView ServerStore::row(int r) const {
    const std::vector<RowView> all = rows();
    return r >= 0 && r < int(all.size()) ? all[size_t(r)] : RowView{};
}

std::optional<StoreError> ServerStore::read_error() const {
    QMutexLocker hold(&mutex_);
    return read_error_;
}

// Made once and then shared. The store keeps it so change() can flush it, and it shares the
// store's session and so each thread's connection.
std::shared_ptr<ProgrammingLog> ServerStore::log() const {
    QMutexLocker hold(&mutex_);
    if (!log_) log_ = std::make_shared<ServerLog>(session_, plan_name_, login_);
    return log_;
}

// The server formats each time as UTC ISO text with milliseconds, and ISODateWithMs reads the
// trailing Z back as UTC. A NULL attempt or token becomes 0.
std::variant<std::vector<PlanEvent>, StoreError> ServerStore::read_events(qint64 after) const {
    auto a = ask(
        "SELECT id, row_index, plan_row, attempt, claim_token, station, box, what, result, capcodes, firmware, "
        "backup_file, login, to_char(at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') "
        "FROM vx420.plan_events($1, $2)",
        {plan_id_, after}, "read the events of " + plan_name_, true);
    if (auto* e = std::get_if<StoreError>(&a)) return *e;
    const pg::Result& r = std::get<pg::Result>(a);
    std::vector<PlanEvent> out;
    out.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        PlanEvent e;
        e.id = r.number(i, 0);
        e.row = int(r.number(i, 1));
        e.plan_row = int(r.number(i, 2));
        e.attempt = r.is_null(i, 3) ? 0 : int(r.number(i, 3));
        e.token = r.is_null(i, 4) ? 0 : r.number(i, 4);
        e.station = r.text(i, 5);
        e.box = r.text(i, 6);
        e.what = r.text(i, 7);
        e.result = r.text(i, 8);
        e.capcodes = r.text(i, 9);
        e.firmware = r.text(i, 10);
        e.backup_file = r.text(i, 11);
        e.login = r.text(i, 12);
        e.at = QDateTime::fromString(r.text(i, 13), Qt::ISODateWithMs);
        out.push_back(std::move(e));
    }
    return out;
}

// Read through the store's connection, formatted the same way as the events' times.
std::variant<QDateTime, StoreError> ServerStore::server_time() const {
    auto a = ask("SELECT to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')", {},
                 "read the server's clock", true);
    if (auto* e = std::get_if<StoreError>(&a)) return *e;
    return QDateTime::fromString(std::get<pg::Result>(a).text(0, 0), Qt::ISODateWithMs);
}

// Uses a connection of its own, which closes on return.
std::variant<std::vector<PlanSummary>, StoreError> list_plans(const QString& conninfo) {
    const QString what = "list the plans";
    auto opened = connect_checked(conninfo, what);
    if (auto* e = std::get_if<StoreError>(&opened)) return *e;
    pg::Connection& conn = *std::get<std::unique_ptr<pg::Connection>>(opened);
    auto a = conn.exec(
        "SELECT o_name, o_rows, o_done, o_failed, o_in_doubt, "
        "to_char(o_created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') FROM vx420.plan_list()");
    if (auto* e = std::get_if<pg::Error>(&a)) return store_error(*e, conn.login(), what);
    const pg::Result& r = std::get<pg::Result>(a);
    std::vector<PlanSummary> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.text(i, 0), int(r.number(i, 1)), int(r.number(i, 2)), int(r.number(i, 3)),
                       int(r.number(i, 4)), QDateTime::fromString(r.text(i, 5), Qt::ISODateWithMs)});
    return out;
}

// Errors are returned as their text only. Each listed plan's id is found with one plan_open call,
// to name the log's rows.
std::variant<std::vector<GivenCapcode>, QString> ServerCapcodeHistory::given_except(const QString& record) {
    const QString what = "read the stations' programming log";
    auto opened = connect_checked(conninfo_, what);
    if (auto* e = std::get_if<StoreError>(&opened)) return e->text;
    pg::Connection& conn = *std::get<std::unique_ptr<pg::Connection>>(opened);
    // The plans by id, to name them.
    std::map<qint64, QString> plans;
    auto list = conn.exec("SELECT o_name FROM vx420.plan_list()");
    if (auto* e = std::get_if<pg::Error>(&list)) return store_error(*e, conn.login(), what).text;
    const pg::Result& names = std::get<pg::Result>(list);
    for (int i = 0; i < names.rows(); ++i) {
        auto found = conn.exec("SELECT o_plan FROM vx420.plan_open($1)", {names.text(i, 0)});
        if (auto* e = std::get_if<pg::Error>(&found)) return store_error(*e, conn.login(), what).text;
        const pg::Result& id = std::get<pg::Result>(found);
        if (id.rows() == 1) plans[id.number(0, 0)] = names.text(i, 0);
    }
    std::vector<GivenCapcode> out;
    // Pages of 1000 rows in id order, each starting after the last id seen. A page shorter than
    // 1000 ends the loop: 2500 rows come as 1000, 1000 and 500.
    qint64 after = 0;
    for (;;) {
        auto page = conn.exec(
            "SELECT id, plan_id, to_char(coalesce(date_time, received_at) AT TIME ZONE 'UTC', "
            "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), operation, port, result, capcodes, label, rehearsal "
            "FROM vx420.log_read($1, $2)",
            {after, 1000});
        if (auto* e = std::get_if<pg::Error>(&page)) return store_error(*e, conn.login(), what).text;
        const pg::Result& r = std::get<pg::Result>(page);
        for (int i = 0; i < r.rows(); ++i) {
            after = r.number(i, 0);
            // A row with no plan, or whose plan id is not among those listed (map operator[]
            // yields an empty name), has an empty plan and is never excluded by `record`.
            const QString plan = r.is_null(i, 1) ? QString() : plans[r.number(i, 1)];
            const QString port = r.text(i, 4);
            // A rehearsal on a simulated box wrote no pager.
            if (r.text(i, 3) != "write" || !r.text(i, 5).startsWith("Transmit Success!") || r.flag(i, 8) ||
                port.startsWith("SIM") || (!plan.isEmpty() && plan == record))
                continue;
            const QDateTime when = QDateTime::fromString(r.text(i, 2), Qt::ISODateWithMs);
            // Capcodes are space-separated slots, each giving the text after its first colon. A
            // slot whose part is not an unsigned number is skipped, as in "a:x".
            for (const QString& slot : r.text(i, 6).split(' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                const uint32_t capcode = slot.section(':', 1).toUInt(&ok);
                if (ok) out.push_back({capcode, when, r.text(i, 7), plan, port});
            }
        }
        if (r.rows() < 1000) break;
    }
    return out;
}

// reconnects is the connection's reconnect count as of the last wait. plan_id picks this plan's
// events out of the channel every plan shares.
struct PlanWatch::Ear {
    std::unique_ptr<pg::Connection> conn;
    qint64 plan_id = 0;
    int reconnects = 0;
};

PlanWatch::PlanWatch(std::unique_ptr<Ear> ear) : ear_(std::move(ear)) {}
PlanWatch::~PlanWatch() = default;

std::variant<std::unique_ptr<PlanWatch>, StoreError> PlanWatch::open(const QString& conninfo, qint64 plan_id) {
    auto opened = connect_checked(conninfo, "listen to the plan's events");
    if (auto* e = std::get_if<StoreError>(&opened)) return *e;
    auto ear = std::make_unique<Ear>();
    ear->conn = std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
    ear->plan_id = plan_id;
    // Every plan's events come on the one channel, so wait() filters them by plan id.
    if (auto e = ear->conn->listen("LISTEN vx420_events"))
        return store_error(*e, ear->conn->login(), "listen to the plan's events");
    return std::unique_ptr<PlanWatch>(new PlanWatch(std::move(ear)));
}

std::variant<PlanWatch::Heard, StoreError> PlanWatch::wait(int timeout_ms) {
    auto got = ear_->conn->wait(timeout_ms);
    if (auto* e = std::get_if<pg::Error>(&got))
        return store_error(*e, ear_->conn->login(), "listen to the plan's events");
    Heard heard;
    // A changed reconnect count means events may have gone unheard. The first wait compares
    // against 0.
    heard.missed = ear_->conn->reconnects() != ear_->reconnects;
    ear_->reconnects = ear_->conn->reconnects();
    for (const pg::Notification& n : std::get<std::vector<pg::Notification>>(got)) {
        const QJsonObject event = QJsonDocument::fromJson(n.payload.toUtf8()).object();
        // A notification for another plan, or whose payload holds no matching plan, is skipped.
        if (event.value("plan").toInteger() != ear_->plan_id) continue;
        const int row = event.value("row").toInt(-1);
        // A missing row reads as -1 and is skipped. A row heard twice is listed once, at its first
        // place.
        if (row >= 0 && std::find(heard.rows.begin(), heard.rows.end(), row) == heard.rows.end())
            heard.rows.push_back(row);
    }
    return heard;
}

}  // namespace vx

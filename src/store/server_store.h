// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan store of a shop with several stations: a plan's rows, their
// claims and the record of every attempt on one PostgreSQL server, each
// station a computer with programmer boxes of its own, logged in as itself.
// The row rule is the one of every store (core/plan/plan_store.h), kept by
// the server's functions (store/schema.h):
// - a box takes a row with a fresh random claim token and a lease on the
//   server's clock; rows another station is taking are passed over, never
//   waited for, and a row goes to one box only;
// - the writing mark is committed before the box writes the first byte;
// - every later change names the claim, and is refused (Refused) unless the
//   claim still holds the row, so a late or stale station never ends
//   another's attempt;
// - a lease that runs out before the mark frees the row; after it, the row
//   is in doubt, for the same box of the same station to read back.
// The boxes' threads and the face's call the store at once: each calling
// thread has a connection of its own, opened at its first call; a
// connection found dropped is made again at the next call.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QDateTime>
#include <map>
#include <memory>
#include <thread>
#include <variant>
#include <vector>

#include "core/files/data_folder.h"
#include "core/plan/capcode_history.h"
#include "core/plan/plan_store.h"
#include "store/pg_connection.h"

namespace vx {

struct Plan;
class ServerLog;
class ServerSession;
class ServerStore;

/// A plan as a supervisor pushes it to the server.
struct PlanPush {
    /// The plan's name on the server (never used twice).
    QString name;
    /// The base table file's bytes and the plan file's bytes, as they are.
    QByteArray base_table;
    QByteArray plan_csv;
    /// Seconds a box holds a row without renewing it.
    int lease_seconds = 120;
    /// Failed pagers after which a row is left failed.
    int tries = 3;
};

/// Pushes a plan (read from push.plan_csv over the base, and so checked,
/// by the caller): its rows wait for the stations. The plan's id on the
/// server, or why not (the name is taken: Refused).
std::variant<qint64, StoreError> push_plan(const QString& conninfo, const PlanPush& push, const Plan& plan);

/// A plan opened on the server for one station.
struct OpenedServerPlan {
    std::unique_ptr<ServerStore> store;
    /// The plan as pushed: the station reads it with the same code as a plan
    /// on its own disk (vx::read_plan over the base table), then has
    /// store->check_rows() compare it with the rows on the server.
    QByteArray base_table;
    QByteArray plan_csv;
};

/// One event of a row as the server keeps it: an attempt's steps and ends,
/// a row taken, given back, fallen in doubt, settled.
struct PlanEvent {
    qint64 id = 0;
    /// Index into the plan's rows, and its number in the plan.
    int row = -1;
    int plan_row = 0;
    /// The attempt (1, 2, ...) it belongs to; 0 for a take or a give-back.
    int attempt = 0;
    qint64 token = 0;
    QString station, box;
    /// "taken", "writing", "done", "failed", "in doubt", "held by pager", ...
    QString what;
    QString result, capcodes, firmware, backup_file;
    /// Who caused it: the station itself, or a supervisor.
    QString login;
    QDateTime at;
};

/// A plan on the server as its list shows it.
struct PlanSummary {
    QString name;
    int rows = 0, done = 0, failed = 0, in_doubt = 0;
    QDateTime created_at;
};

/// How a supervisor settles a row by hand.
enum class SupervisorSettlement {
    /// Its pager holds it (seen there).
    Done,
    /// Back to the front of the queue, its failed pagers forgotten.
    Release,
    /// Left failed: no pager of this plan gets it.
    Skip,
};

class ServerStore : public PlanStore {
public:
    /// Opens the plan named plan_name for the login of the connection
    /// string (a station or a supervisor). Refused when the database's
    /// schema is of another version than this program's.
    static std::variant<OpenedServerPlan, StoreError> open(const QString& conninfo, const QString& plan_name);
    ~ServerStore() override;

    QString plan_name() const { return plan_name_; }
    qint64 plan_id() const { return plan_id_; }
    /// The station: the login the server knows this store by.
    QString login() const { return login_; }
    int lease_seconds() const { return lease_seconds_; }
    int tries() const { return tries_; }
    /// The plan's row numbers and labels, as pushed (index as in the plan).
    const std::vector<int>& numbers() const { return numbers_; }
    const QStringList& labels() const { return labels_; }
    /// The index of the row the plan numbers plan_row, or -1.
    int index_of(int plan_row) const;

    /// Why a plan read from the bytes the server gave is not the plan of
    /// the rows there (another count, number or label), or nothing.
    StoreStatus check_rows(const Plan& plan) const;

    std::optional<Claim> take(const QString& box) override;
    StoreStatus take_failure() const override;
    StoreStatus mark_writing(const Claim& claim) override;
    StoreStatus renew(const Claim& claim) override;
    StoreStatus end_attempt(const Claim& claim, const AttemptRecord& record) override;
    StoreStatus give_back(const Claim& claim) override;
    StoreStatus settle(const Claim& claim, Settlement how, const QString& note) override;
    StoreStatus give_up(int row, const QString& note) override;
    /// Every row as the server has it now. On an error, the rows as last
    /// read (read_error() tells why).
    std::vector<RowView> rows() const override;
    RowView row(int r) const override;

    /// The rows as the server has them now, or why they could not be read.
    std::variant<std::vector<RowView>, StoreError> read_rows() const;
    /// Why the last take() found no row, or the last rows() or row() could
    /// not be read (nothing when they could).
    std::optional<StoreError> read_error() const;

    /// A supervisor settles a row by hand. Refused for a row done or being
    /// written; a station's login may not.
    StoreStatus settle_as_supervisor(int row, SupervisorSettlement how, const QString& note);

    /// The stations' programming log on the server; its rows name this plan.
    std::shared_ptr<ProgrammingLog> log() const;

    /// Every event of the plan's rows after the event `after`, oldest
    /// first (a supervisor's right).
    std::variant<std::vector<PlanEvent>, StoreError> read_events(qint64 after = 0) const;
    /// The server's clock now, which the leases and events keep.
    std::variant<QDateTime, StoreError> server_time() const;

private:
    ServerStore(std::shared_ptr<ServerSession> session, QString plan_name);
    /// Runs one of the schema's functions on this thread's connection; a
    /// read is tried once more when the connection was lost.
    std::variant<pg::Result, StoreError> ask(pg::Sql sql, const std::vector<pg::Param>& params,
                                             const QString& what, bool read = false) const;
    StoreStatus change(pg::Sql sql, const std::vector<pg::Param>& params, const QString& what);
    RowView view(const std::vector<RowView>& rows, int r) const;

    std::shared_ptr<ServerSession> session_;
    const QString plan_name_;
    QString login_;
    qint64 plan_id_ = 0;
    int lease_seconds_ = 0;
    int tries_ = 0;
    /// The plan's row numbers and labels, as pushed.
    std::vector<int> numbers_;
    QStringList labels_;

    mutable QMutex mutex_;
    mutable std::vector<RowView> last_rows_;
    mutable std::optional<StoreError> read_error_;
    /// Why each thread's last take() could not ask the server.
    std::map<std::thread::id, StoreError> take_failures_;
    /// The log, once asked for: its rows kept while the server was out of
    /// reach go after each change the server took.
    mutable std::shared_ptr<ServerLog> log_;
};

/// The plans on a server, oldest first (any login of the two groups).
std::variant<std::vector<PlanSummary>, StoreError> list_plans(const QString& conninfo);

/// The capcodes the stations' log on the server says were written to
/// pagers (a supervisor reads it): a plan pushed is checked against them.
class ServerCapcodeHistory : public CapcodeHistory {
public:
    explicit ServerCapcodeHistory(QString conninfo) : conninfo_(std::move(conninfo)) {}
    /// Every capcode written and verified on a real box under any plan but
    /// the one named `record`, and by single writes.
    std::variant<std::vector<GivenCapcode>, QString> given_except(const QString& record) override;

private:
    const QString conninfo_;
};

/// A live view's ear on a plan: the server tells every event of its rows
/// as it is kept.
class PlanWatch {
public:
    /// Listens for the plan's events, on a connection of its own.
    static std::variant<std::unique_ptr<PlanWatch>, StoreError> open(const QString& conninfo, qint64 plan_id);
    ~PlanWatch();

    struct Heard {
        /// The rows (indexes) whose record changed, each once, in the order heard.
        std::vector<int> rows;
        /// The connection was lost and made again: events of that time were
        /// not heard, and every row is to be read again.
        bool missed = false;
    };
    /// Waits up to timeout_ms for the first event, and takes every event
    /// heard by then. A connection lost is an Unreachable error; the next
    /// wait makes it again.
    std::variant<Heard, StoreError> wait(int timeout_ms);

private:
    struct Ear;
    explicit PlanWatch(std::unique_ptr<Ear> ear);
    std::unique_ptr<Ear> ear_;
};

}  // namespace vx

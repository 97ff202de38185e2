// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan server for one test: a database of its own on the test program's
// server, plans pushed by the supervisor, stores opened by any login, and
// what only a test does as the superuser (leases run out at once).

#include <gtest/gtest.h>

#include <memory>

#include "core/files/batch_plan.h"
#include "core/loading.h"
#include "store/pg_connection.h"
#include "store/server_store.h"
#include "support/pg_cluster.h"

namespace vx::test {

/// A plan of rows "Row 1" ... "Row n", row n giving capcode 1200300 + n.
inline QByteArray plan_csv(int rows) {
    QByteArray csv = "label,capcode.1.address\n";
    for (int i = 1; i <= rows; ++i) csv += QString("Row %1,%2\n").arg(i).arg(1200300 + i).toUtf8();
    return csv;
}

inline QByteArray base_table_bytes() {
    const Document base = start_document();
    const auto bytes = base.image.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class PlanServer {
public:
    PlanServer() : database_(PgCluster::get().new_plan_database()) {}
    explicit PlanServer(QString database) : database_(std::move(database)) {}

    const QString& database() const { return database_; }
    QString conninfo(const QString& login) const { return PgCluster::get().conninfo(database_, login); }

    /// Pushes a plan of `rows` rows as the supervisor; its id on the server.
    qint64 push(const QString& name, int rows, int tries = 3, int lease_seconds = 120) const {
        const QByteArray csv = plan_csv(rows);
        const Plan plan = std::get<Plan>(read_plan(csv, start_document()));
        auto pushed =
            push_plan(conninfo(Logins::supervisor), {name, base_table_bytes(), csv, lease_seconds, tries}, plan);
        if (auto* e = std::get_if<StoreError>(&pushed)) {
            ADD_FAILURE() << "push " << name.toStdString() << ": " << e->text.toStdString();
            return 0;
        }
        return std::get<qint64>(pushed);
    }

    /// The plan opened by a login.
    std::unique_ptr<ServerStore> open(const QString& name, const QString& login) const {
        auto opened = ServerStore::open(conninfo(login), name);
        if (auto* e = std::get_if<StoreError>(&opened)) {
            ADD_FAILURE() << "open " << name.toStdString() << " as " << login.toStdString() << ": "
                          << e->text.toStdString();
            return nullptr;
        }
        return std::move(std::get<OpenedServerPlan>(opened).store);
    }

    std::unique_ptr<pg::Connection> connect(const QString& login) const {
        auto opened = pg::Connection::open(conninfo(login));
        if (auto* e = std::get_if<pg::Error>(&opened)) {
            ADD_FAILURE() << "connect as " << login.toStdString() << ": " << e->text().toStdString();
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
    }

    std::unique_ptr<pg::Connection> superuser() const { return PgCluster::get().superuser_connection(database_); }

    /// Every lease of the plan ran out a second ago, as if its boxes had
    /// been gone that long.
    void lapse_leases(qint64 plan) const {
        auto su = superuser();
        auto moved = su->exec(
            "UPDATE vx420.plan_rows SET lease_until = now() - interval '1 second' "
            "WHERE plan_id = $1 AND lease_until IS NOT NULL",
            {plan});
        if (auto* e = std::get_if<pg::Error>(&moved)) ADD_FAILURE() << e->text().toStdString();
    }

    /// The server processes of a login end their sessions (as a server
    /// restart or a dropped network ends them), and are gone.
    void end_sessions(const QString& login) const {
        auto su = superuser();
        auto ended = su->exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = $1",
                              {login});
        if (auto* e = std::get_if<pg::Error>(&ended)) ADD_FAILURE() << e->text().toStdString();
    }

private:
    QString database_;
};

}  // namespace vx::test

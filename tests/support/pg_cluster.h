// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PostgreSQL 15 server of the test program's own: made by initdb in a
// temporary folder when the program starts (as the user postgres, through
// runuser, when the tests run as root: initdb refuses root), listening on
// no network address, only on a Unix socket in that folder, and stopped and
// removed when the program ends, however it ends (a watcher process does it
// once the program's end of a pipe closes, even after a crash). Each test
// takes a database of its own.
//
// The server has the logins of two stations, a supervisor and an outsider
// (a login in neither group), and one login that must give a password.
// A machine without the server cannot run these tests, and says so: every
// test fails, naming what is missing.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vx::pg {
class Connection;
}

namespace vx::test {

/// The logins of the test server.
struct Logins {
    static constexpr const char* station = "bench1";
    static constexpr const char* other_station = "bench2";
    static constexpr const char* third_station = "bench3";
    static constexpr const char* supervisor = "boss";
    /// A member of no group: PUBLIC's rights only.
    static constexpr const char* outsider = "visitor";
    /// Logs in with a password only (scram-sha-256).
    static constexpr const char* with_password = "keyholder";
    static constexpr const char* password = "not-a-secret-test-password";
};

class PgCluster {
public:
    /// The test program's server; started once, by the program's test
    /// environment.
    static PgCluster& get();

    /// Why the server could not be started, or empty.
    const QString& failure() const { return failure_; }
    QString socket_folder() const { return folder_; }
    QString superuser() const { return superuser_; }

    /// A connection string for a login to a database ("host=... dbname=...").
    QString conninfo(const QString& database, const QString& login) const;
    /// A new empty database; its name.
    QString new_database();
    /// A new database with the plan schema set up and the logins' groups
    /// granted; its name.
    QString new_plan_database();
    /// A connection as the superuser (for what only a test does).
    std::unique_ptr<pg::Connection> superuser_connection(const QString& database) const;

    void start();
    void stop();
    /// Stops the server (every session ends, as at a restart or a lost
    /// network) and starts it again; why not, or nothing.
    std::optional<QString> stop_server();
    std::optional<QString> start_server();

private:
    QString failure_;
    QString bin_;
    QString folder_;
    QString superuser_;
    QStringList as_owner_;
    int watcher_pid_ = 0;
    int watcher_pipe_ = -1;
    int databases_ = 0;
};

}  // namespace vx::test

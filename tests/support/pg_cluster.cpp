// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pg_cluster.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "store/pg_connection.h"
#include "store/schema.h"

// posix_spawn below passes this program's environment on to the watcher through environ.
extern char** environ;

namespace vx::test {

namespace {

// With listen_addresses left empty the server listens only on the socket in its own temporary
// folder, where this port number just names the socket.
constexpr int port = 5432;
// Made by start with the plan schema in it; new_plan_database copies it for each test.
const char* const plan_template = "vx420_plan_template";

/// Runs a program to its end: its output, or why it failed.
std::optional<QString> run(const QStringList& command) {
    // Merged channels put stdout and stderr together in the failure text; the waits of -1 have no
    // time limit, and success returns nullopt.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    if (!p.waitForStarted(-1)) return command.first() + ": " + p.errorString();
    p.waitForFinished(-1);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return std::nullopt;
    return command.join(' ') + " failed:\n" + QString::fromLocal8Bit(p.readAll());
}

class ServerEnvironment : public ::testing::Environment {
public:
    // When start fails the program exits with status 1 before any test runs, so a missing server
    // cannot pass as skipped tests.
    void SetUp() override {
        PgCluster::get().start();
        if (PgCluster::get().failure().isEmpty()) return;
        // Not one test is run, and none is shown skipped: the program fails.
        std::fprintf(stderr, "\n%s\nNo test of the plan server was run.\n",
                     qPrintable(PgCluster::get().failure()));
        std::exit(1);
    }
    void TearDown() override { PgCluster::get().stop(); }
};

// Registered during static initialisation, so gtest runs SetUp before the first test and TearDown
// after the last; gtest owns the environment object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

// One cluster per test program, made on first use.
PgCluster& PgCluster::get() {
    static PgCluster cluster;
    return cluster;
}

// The host is the socket folder's path; libpq reads a host that starts with a slash as a socket
// directory.
QString PgCluster::conninfo(const QString& database, const QString& login) const {
    return QString("host=%1 port=%2 dbname=%3 user=%4").arg(folder_).arg(port).arg(database, login);
}

// On failure the test is marked failed and the caller gets null.
std::unique_ptr<pg::Connection> PgCluster::superuser_connection(const QString& database) const {
    auto opened = pg::Connection::open(conninfo(database, superuser_));
    if (auto* e = std::get_if<pg::Error>(&opened)) {
        ADD_FAILURE() << "the test server: " << e->text().toStdString();
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<pg::Connection>>(opened));
}

// Both kinds of database share one counter, so names stay unique: empty_1, then plans_2.
QString PgCluster::new_database() {
    const QString name = QString("empty_%1").arg(++databases_);
    if (auto why = run({bin_ + "/createdb", "-h", folder_, "-p", QString::number(port), "-U", superuser_, "-T",
                        "template0", name}))
        ADD_FAILURE() << why->toStdString();
    return name;
}

// A copy of the template, so each test starts with the plan schema in place.
QString PgCluster::new_plan_database() {
    const QString name = QString("plans_%1").arg(++databases_);
    if (auto why = run({bin_ + "/createdb", "-h", folder_, "-p", QString::number(port), "-U", superuser_, "-T",
                        plan_template, name}))
        ADD_FAILURE() << why->toStdString();
    return name;
}

// Steps run in order and the first failure sets failure_ and returns, leaving the rest undone;
// as_owner_ is set only when all of them succeed.
void PgCluster::start() {
    bin_ = qEnvironmentVariable("VX420_PG_BIN", "/usr/lib/postgresql/15/bin");
    if (!QFileInfo(bin_ + "/initdb").isExecutable()) {
        failure_ = "The plan server's tests run a PostgreSQL 15 server of their own, and " + bin_ +
                   "/initdb is missing: install postgresql-15 (scripts/setup does).";
        return;
    }
    // In /tmp: the socket's path must stay short (107 bytes).
    QByteArray folder = "/tmp/vx420-test-pg.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder becomes the created path.
    if (!mkdtemp(folder.data())) {
        failure_ = "No temporary folder for the test server: " + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    folder_ = QString::fromLocal8Bit(folder);
    QStringList as_owner;
    // As root every server command is run through runuser as postgres, which then owns the folder
    // and is the superuser.
    if (geteuid() == 0) {
        const passwd* owner = getpwnam("postgres");
        if (!owner || chown(folder.constData(), owner->pw_uid, owner->pw_gid) != 0) {
            failure_ = "The test server runs as the user postgres (initdb refuses root), and the folder " + folder_ +
                       " cannot be given to it.";
            rmdir(folder.constData());
            return;
        }
        as_owner = {"runuser", "-u", "postgres", "--"};
        superuser_ = "postgres";
    } else {
        // Otherwise the user running the tests becomes the cluster's superuser, named to initdb
        // with -U.
        superuser_ = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    }

    // The watcher: waits for the end of the pipe this program holds, which
    // closes when the program ends however it ends, then stops the server
    // and removes the folder. In a process group of its own, so that the
    // terminal's Ctrl-C does not take it before it has done so.
    int pipe_ends[2];
    // O_CLOEXEC keeps the write end out of every child, the server included; a child holding it
    // would keep the pipe open and the watcher would never act.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        failure_ = "No pipe for the test server's watcher: " + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    // cat blocks until the write end closes; then $1 is the folder, and what follows the shift
    // (runuser's words if any, then pg_ctl) stops the server at once before the folder is removed.
    QByteArrayList args = {"/bin/sh", "-c",
                           "cat >/dev/null; dir=$1; shift; \"$@\" -D \"$dir/data\" -m immediate -w stop >/dev/null "
                           "2>&1; rm -rf \"$dir\"",
                           "vx420-test-server-watcher", folder};
    for (const QString& a : as_owner) args << a.toLocal8Bit();
    args << (bin_ + "/pg_ctl").toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The read end becomes the watcher's standard input, which cat reads.
    posix_spawn_file_actions_adddup2(&files, pipe_ends[0], 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 means a new group whose id is the watcher's pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t watcher = 0;
    const int spawned = posix_spawn(&watcher, "/bin/sh", &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // Only the watcher holds the read end now; this program keeps just the write end.
    close(pipe_ends[0]);
    if (spawned != 0) {
        close(pipe_ends[1]);
        failure_ = "The test server's watcher did not start: " + QString::fromLocal8Bit(strerror(spawned));
        return;
    }
    watcher_pid_ = watcher;
    watcher_pipe_ = pipe_ends[1];

    const QString data = folder_ + "/data";
    // Trust for every login first; --no-sync skips flushing to disk, which a throwaway cluster
    // does not need.
    if (auto why = run(as_owner + QStringList{bin_ + "/initdb", "-D", data, "-U", superuser_, "--auth=trust", "-E",
                                              "UTF8", "--no-locale", "--no-sync"})) {
        failure_ = *why;
        return;
    }
    {
        QFile conf(data + "/postgresql.conf");
        QFile hba(data + "/pg_hba.conf");
        if (!conf.open(QIODevice::Append) || !hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failure_ = "The test server's configuration cannot be written in " + data;
            return;
        }
        // Appended at the end of the file, so these settings win over any earlier ones.
        conf.write(QString("listen_addresses = ''\nunix_socket_directories = '%1'\nport = %2\nfsync = off\n")
                       .arg(folder_)
                       .arg(port)
                       .toUtf8());
        // The file is replaced; the first matching line decides, so only Logins::with_password has
        // to give a password and every other login is trusted.
        hba.write(QString("local all %1 scram-sha-256\nlocal all all trust\n").arg(Logins::with_password).toUtf8());
    }
    // Waits up to 60 seconds for the server to accept connections; on failure the server's log is
    // added to the message.
    if (auto why = run(as_owner + QStringList{bin_ + "/pg_ctl", "-D", data, "-l", folder_ + "/server.log", "-w", "-t",
                                              "60", "start"})) {
        QFile log(folder_ + "/server.log");
        failure_ = *why + (log.open(QIODevice::ReadOnly) ? "\n" + QString::fromLocal8Bit(log.readAll()) : QString());
        return;
    }

    // The logins, and the database every plan database is copied from.
    auto conn = superuser_connection("postgres");
    if (!conn) {
        failure_ = "The test server does not answer its superuser.";
        return;
    }
    const auto fail_on = [&](const std::optional<pg::Error>& e) {
        if (e) failure_ = "The test server's set-up: " + e->text();
        return e.has_value();
    };
    if (fail_on(conn->run("CREATE ROLE bench1 LOGIN; CREATE ROLE bench2 LOGIN; CREATE ROLE bench3 LOGIN; "
                          "CREATE ROLE boss LOGIN; CREATE ROLE visitor LOGIN; CREATE ROLE keyholder LOGIN;")))
        return;
    // ALTER ROLE takes no bind parameters: a function of the session's own
    // puts the password in as a quoted literal.
    if (fail_on(conn->run("CREATE FUNCTION pg_temp.set_password(r text, p text) RETURNS void LANGUAGE plpgsql AS "
                          "$$ BEGIN EXECUTE format('ALTER ROLE %I PASSWORD %L', r, p); END $$")))
        return;
    // The function lives in pg_temp, so it goes away with this session.
    auto set = conn->exec("SELECT pg_temp.set_password($1, $2)", {Logins::with_password, Logins::password});
    if (auto* e = std::get_if<pg::Error>(&set)) {
        failure_ = "The test server's set-up: " + e->text();
        return;
    }
    if (fail_on(conn->run("CREATE DATABASE vx420_plan_template"))) return;
    conn.reset();
    // This connection is local and closes when start returns, since createdb cannot copy a
    // template that has other sessions open.
    auto plans = superuser_connection(plan_template);
    if (!plans) {
        failure_ = "The test server does not open its plan template.";
        return;
    }
    auto init = init_schema(*plans);
    if (auto* e = std::get_if<StoreError>(&init)) {
        failure_ = "The plan schema cannot be set up: " + e->text;
        return;
    }
    // The three bench logins get the station role and boss the supervisor role; visitor and
    // keyholder get neither.
    fail_on(plans->run("GRANT vx420_station TO bench1, bench2, bench3; GRANT vx420_supervisor TO boss;"));
    as_owner_ = as_owner;
}

// stop_server and start_server keep the data folder, so a test can take the server down and bring
// it back with its databases intact.
std::optional<QString> PgCluster::stop_server() {
    return run(as_owner_ + QStringList{bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "fast", "-w", "-t", "60",
                                       "stop"});
}

std::optional<QString> PgCluster::start_server() {
    return run(as_owner_ + QStringList{bin_ + "/pg_ctl", "-D", folder_ + "/data", "-l", folder_ + "/server.log", "-w",
                                       "-t", "60", "start"});
}

// Closing the write end ends the watcher's cat, so the watcher stops the server and removes the
// folder; waitpid waits for that, retrying when a signal interrupts it.
void PgCluster::stop() {
    if (watcher_pipe_ < 0) return;
    close(watcher_pipe_);
    // Set to -1 so that a second call returns at once.
    watcher_pipe_ = -1;
    int status = 0;
    while (waitpid(watcher_pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The connection to the plan server: no password in a connection string or
// the environment (the password file instead), a server out of reach told
// with libpq's own reason, values that stay values whatever they hold,
// connections made again after the server dropped them, and the events of
// a plan heard as they are kept.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

#include "core/files/csv.h"
#include "store/plan_server.h"

namespace vx::test {
namespace {

/// Sets an environment variable for one scope, and puts back what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name), was_set_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() {
        if (was_set_) qputenv(name_, was_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool was_set_;
    QByteArray was_;
};

struct ConninfoCase {
    const char* conninfo;
    /// Refused, and a text the refusal says.
    bool refused;
    const char* says;
};

const ConninfoCase conninfo_cases[] = {
    {"postgresql://bench1:s3cret-pw@plans.example/shop", true, "holds a password"},
    {"postgresql://bench1@plans.example/shop?password=s3cret-pw", true, "holds a password"},
    {"host=plans.example dbname=shop user=bench1 password=s3cret-pw", true, "holds a password"},
    {"password='s3cret-pw with spaces' host=plans.example", true, "holds a password"},
    {"host='plans.example", true, "cannot be read"},
    {"postgresql://[::1/shop", true, "cannot be read"},
    {"host=plans.example sslpassword=s3cret-pw", false, ""},
    {"host=/tmp/vx420 port=5432 dbname=shop user=bench1", false, ""},
    {"postgresql://bench1@plans.example:5433/shop?sslmode=verify-full&sslrootcert=/etc/ssl/shop.pem", false, ""},
    {"postgresql://bench1:@plans.example/shop", false, ""},
    {"service=shop", false, ""},
    {"dbname=shop passfile=/home/bench1/.pgpass", false, ""},
};

TEST(PgConnection, AConnectionStringWithAPasswordIsRefusedBeforeConnecting) {
    for (const ConninfoCase& c : conninfo_cases) {
        SCOPED_TRACE(c.conninfo);
        const auto why = pg::refused_conninfo(c.conninfo);
        EXPECT_EQ(why.has_value(), c.refused) << (why ? why->text().toStdString() : "");
        if (!why) continue;
        EXPECT_EQ(why->kind, pg::Error::Kind::Refused);
        EXPECT_TRUE(why->message.contains(c.says)) << why->message.toStdString();
        // Never repeated, wherever the text goes next.
        EXPECT_FALSE(why->message.contains("s3cret")) << why->message.toStdString();
        if (QByteArray(c.says) == "holds a password") {
            EXPECT_TRUE(why->message.contains("~/.pgpass") && why->message.contains("PGPASSFILE"))
                << why->message.toStdString();
        }
    }
    // The same from the store: nothing is tried.
    PlanServer server;
    const auto opened = ServerStore::open(server.conninfo(Logins::station) + " password=s3cret-pw", "shop");
    ASSERT_TRUE(std::holds_alternative<StoreError>(opened));
    EXPECT_EQ(std::get<StoreError>(opened).kind, StoreError::Kind::Record);
    EXPECT_TRUE(std::get<StoreError>(opened).text.contains("~/.pgpass"));
}

TEST(PgConnection, APasswordComesFromThePasswordFileOnly) {
    PlanServer server;
    const QString conninfo = server.conninfo(Logins::with_password);
    QTemporaryDir folder;
    const QString passfile = folder.filePath("pgpass");
    {
        QFile file(passfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("*:*:*:") + Logins::with_password + ":" + Logins::password + "\n");
    }
    ASSERT_TRUE(QFile::setPermissions(passfile, QFile::ReadOwner | QFile::WriteOwner));
    {
        EnvironmentVariable none("PGPASSFILE", folder.filePath("none").toLocal8Bit());
        const auto refused = pg::Connection::open(conninfo);
        ASSERT_TRUE(std::holds_alternative<pg::Error>(refused));
        const pg::Error& e = std::get<pg::Error>(refused);
        EXPECT_EQ(e.kind, pg::Error::Kind::Unreachable);
        EXPECT_TRUE(e.message.contains("no password supplied")) << e.message.toStdString();
        EXPECT_TRUE(e.hint.contains("~/.pgpass")) << e.hint.toStdString();
    }
    {
        // The environment is no place for it: refused even where it is right.
        EnvironmentVariable environment("PGPASSWORD", Logins::password);
        const auto refused = pg::Connection::open(conninfo);
        ASSERT_TRUE(std::holds_alternative<pg::Error>(refused));
        EXPECT_EQ(std::get<pg::Error>(refused).kind, pg::Error::Kind::Refused);
        EXPECT_TRUE(std::get<pg::Error>(refused).message.contains("PGPASSWORD"));
    }
    EnvironmentVariable file("PGPASSFILE", passfile.toLocal8Bit());
    const auto opened = pg::Connection::open(conninfo);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<pg::Connection>>(opened))
        << std::get<pg::Error>(opened).text().toStdString();
    EXPECT_EQ(std::get<std::unique_ptr<pg::Connection>>(opened)->login(), Logins::with_password);
}

TEST(PgConnection, AServerOutOfReachIsToldWithLibpqsReason) {
    const QString conninfo = "host=/tmp/vx420-no-server-here port=5432 dbname=shop user=bench1";
    const auto opened = pg::Connection::open(conninfo);
    ASSERT_TRUE(std::holds_alternative<pg::Error>(opened));
    const pg::Error& e = std::get<pg::Error>(opened);
    EXPECT_EQ(e.kind, pg::Error::Kind::Unreachable);
    EXPECT_EQ(e.sqlstate, "08001");
    EXPECT_TRUE(e.message.contains("/tmp/vx420-no-server-here/.s.PGSQL.5432") &&
                e.message.contains("No such file or directory"))
        << e.message.toStdString();

    const auto store = ServerStore::open(conninfo, "shop");
    ASSERT_TRUE(std::holds_alternative<StoreError>(store));
    EXPECT_EQ(std::get<StoreError>(store).kind, StoreError::Kind::Unreachable);
    EXPECT_TRUE(std::get<StoreError>(store).text.contains(e.message)) << std::get<StoreError>(store).text.toStdString();
}

TEST(PgConnection, AnErrorCarriesItsSqlstateAndTheServersMessage) {
    PlanServer server;
    server.push("shop", 1);
    auto su = server.superuser();
    const pg::Answer a = su->exec("SELECT 1 / $1", {0});
    ASSERT_TRUE(std::holds_alternative<pg::Error>(a));
    EXPECT_EQ(std::get<pg::Error>(a).kind, pg::Error::Kind::Server);
    EXPECT_EQ(std::get<pg::Error>(a).text(), "division by zero (SQLSTATE 22012)");

    auto store = server.open("shop", Logins::station);
    const Claim claim = *store->take("SIM1");
    ASSERT_FALSE(store->give_back(claim));
    const auto stale = store->mark_writing(claim);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->kind, StoreError::Kind::Refused);
    EXPECT_TRUE(stale->text.contains("row 2 is no longer held by this box (SQLSTATE VX001)"))
        << stale->text.toStdString();
}

// Names, labels and box names go to the server as values: whatever they
// hold, they come back as they were, and do nothing else.
TEST(PgConnection, ValuesStayValuesWhateverTheyHold) {
    PlanServer server;
    const QString name = "shop'; DROP SCHEMA vx420 CASCADE; --";
    const QStringList labels = {"O'Brien); DROP TABLE vx420.plans; --", "\"quoted\", {braced}", "NULL",
                                "back\\slash", QString::fromUtf8("Zo\xc3\xab \xf0\x9f\x93\x9f")};
    QByteArray csv = csv_row({"label", "capcode.1.address"});
    for (int i = 0; i < labels.size(); ++i) csv += csv_row({labels[i], QString::number(1200301 + i)});
    const Plan plan = std::get<Plan>(read_plan(csv, start_document()));
    ASSERT_EQ(plan.rows.size(), size_t(labels.size()));
    const auto pushed = push_plan(server.conninfo(Logins::supervisor), {name, base_table_bytes(), csv}, plan);
    ASSERT_TRUE(std::holds_alternative<qint64>(pushed)) << std::get<StoreError>(pushed).text.toStdString();

    auto opened = ServerStore::open(server.conninfo(Logins::station), name);
    ASSERT_TRUE(std::holds_alternative<OpenedServerPlan>(opened)) << std::get<StoreError>(opened).text.toStdString();
    OpenedServerPlan& shop = std::get<OpenedServerPlan>(opened);
    EXPECT_EQ(shop.plan_csv, csv);
    EXPECT_EQ(shop.base_table, base_table_bytes());
    // The station reads the plan as one on its disk, and it has the rows
    // the server has, labels and all.
    const Plan read = std::get<Plan>(read_plan(shop.plan_csv, start_document()));
    EXPECT_EQ(shop.store->check_rows(read), std::nullopt);
    const QString box = "SIM'1\"; --";
    const Claim claim = *shop.store->take(box);
    EXPECT_EQ(shop.store->row(claim.row).box, box);
}

TEST(PgConnection, ThePlanReadHereMustBeThePlanOfTheRowsThere) {
    PlanServer server;
    server.push("shop", 3);
    auto store = server.open("shop", Logins::station);
    for (const QByteArray& other : {plan_csv(2), plan_csv(3).replace("Row 2", "Row two")}) {
        const Plan plan = std::get<Plan>(read_plan(other, start_document()));
        const auto misfit = store->check_rows(plan);
        ASSERT_TRUE(misfit);
        EXPECT_TRUE(misfit->text.contains("is not the plan of its rows on the server")) << misfit->text.toStdString();
    }
}

// A server that ended the station's sessions (a restart, a dropped link)
// costs the station nothing but new connections: on every thread.
TEST(PgConnection, ConnectionsDroppedByTheServerAreMadeAgainAtTheNextCall) {
    PlanServer server;
    server.push("shop", 3);
    auto store = server.open("shop", Logins::station);
    ASSERT_EQ(store->take("SIM1")->row, 0);
    std::optional<Claim> on_thread;
    std::thread([&] { on_thread = store->take("SIM2"); }).join();
    ASSERT_EQ(on_thread->row, 1);

    server.end_sessions(Logins::station);
    EXPECT_EQ(store->row(0).status, RowStatus::Taken);
    std::thread([&] { on_thread = store->take("SIM3"); }).join();
    ASSERT_TRUE(on_thread) << store->read_error()->text.toStdString();
    EXPECT_EQ(on_thread->row, 2);
}

// A connection lost in the middle of a statement: told as out of reach,
// with what the server said, and made again at the next statement.
TEST(PgConnection, AConnectionLostDuringAStatementIsToldAndMadeAgain) {
    PlanServer server;
    auto conn = server.connect(Logins::station);
    const int pid = conn->server_pid();
    std::thread ender([&] {
        auto su = server.superuser();
        for (;;) {
            auto busy = su->exec("SELECT count(*) FROM pg_stat_activity WHERE pid = $1 AND wait_event = 'PgSleep'",
                                 {pid});
            if (std::get<pg::Result>(busy).number(0, 0) > 0) break;
            std::this_thread::yield();
        }
        su->exec("SELECT pg_terminate_backend($1)", {pid});
    });
    const pg::Answer lost = conn->exec("SELECT pg_sleep(600)");
    ender.join();
    ASSERT_TRUE(std::holds_alternative<pg::Error>(lost));
    const pg::Error& e = std::get<pg::Error>(lost);
    EXPECT_EQ(e.kind, pg::Error::Kind::Unreachable);
    EXPECT_EQ(e.sqlstate, "57P01");
    EXPECT_TRUE(e.message.contains("terminating connection due to administrator command")) << e.message.toStdString();

    const pg::Answer again = conn->exec("SELECT 1");
    ASSERT_TRUE(std::holds_alternative<pg::Result>(again)) << std::get<pg::Error>(again).text().toStdString();
    EXPECT_EQ(conn->reconnects(), 1);
    EXPECT_NE(conn->server_pid(), pid);
}

// A transaction is never carried on on a new connection: its COMMIT would
// find nothing to commit, and say so only as a warning.
TEST(PgConnection, ATransactionLostWithItsConnectionIsNotCarriedOn) {
    PlanServer server;
    auto conn = server.connect(Logins::station);
    ASSERT_EQ(conn->run("BEGIN"), std::nullopt);
    server.end_sessions(Logins::station);
    const auto commit = conn->run("COMMIT");
    ASSERT_TRUE(commit);
    EXPECT_EQ(commit->kind, pg::Error::Kind::Unreachable);
    EXPECT_TRUE(commit->message.contains("lost inside a transaction")) << commit->text().toStdString();
    EXPECT_TRUE(std::holds_alternative<pg::Result>(conn->exec("SELECT 1")));
}

/// Waits for events until a row of `wanted` is heard (at most a few waits).
PlanWatch::Heard hear(PlanWatch& watch, int wanted) {
    PlanWatch::Heard all;
    for (int waits = 0; waits < 5; ++waits) {
        auto heard = watch.wait(10000);
        if (auto* e = std::get_if<StoreError>(&heard)) {
            ADD_FAILURE() << e->text.toStdString();
            break;
        }
        const auto& h = std::get<PlanWatch::Heard>(heard);
        all.missed = all.missed || h.missed;
        all.rows.insert(all.rows.end(), h.rows.begin(), h.rows.end());
        if (std::find(all.rows.begin(), all.rows.end(), wanted) != all.rows.end()) break;
    }
    return all;
}

TEST(PgConnection, AWatchHearsItsPlansEventsAndOnlyThem) {
    PlanServer server;
    const qint64 shop = server.push("shop", 2);
    server.push("other", 2);
    auto opened = PlanWatch::open(server.conninfo(Logins::supervisor), shop);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<PlanWatch>>(opened))
        << std::get<StoreError>(opened).text.toStdString();
    PlanWatch& watch = *std::get<std::unique_ptr<PlanWatch>>(opened);
    auto store = server.open("shop", Logins::station);
    auto other = server.open("other", Logins::station);

    const Claim first = *store->take("SIM1");
    ASSERT_EQ(first.row, 0);
    EXPECT_EQ(hear(watch, 0).rows, std::vector<int>{0});
    ASSERT_EQ(other->take("SIM1")->row, 0);
    const Claim claim = *store->take("SIM2");
    ASSERT_EQ(claim.row, 1);
    ASSERT_FALSE(store->mark_writing(claim));
    const PlanWatch::Heard heard = hear(watch, 1);
    EXPECT_EQ(heard.rows, std::vector<int>{1});
    EXPECT_FALSE(heard.missed);

    // Its connection dropped, the watch listens again at its next wait, and
    // says that events may have gone unheard meanwhile.
    server.end_sessions(Logins::supervisor);
    ASSERT_FALSE(store->end_attempt(claim, {AttemptEnd::Done, "told", "", ""}));
    const auto again = watch.wait(0);
    ASSERT_TRUE(std::holds_alternative<PlanWatch::Heard>(again)) << std::get<StoreError>(again).text.toStdString();
    EXPECT_TRUE(std::get<PlanWatch::Heard>(again).missed);
    ASSERT_FALSE(store->give_back(first));
    const PlanWatch::Heard after = hear(watch, 0);
    EXPECT_FALSE(after.missed);
    EXPECT_EQ(after.rows, std::vector<int>{0});
}

}  // namespace
}  // namespace vx::test

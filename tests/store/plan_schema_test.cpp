// SPDX-License-Identifier: GPL-3.0-or-later
// The plan server's schema: who may do what (a station only through its
// functions, a supervisor a few more, PUBLIC nothing, the record never
// changed, not even by the superuser), and its versions (set up, upgraded,
// a newer one refused by this program).

#include <gtest/gtest.h>

#include "store/plan_server.h"
#include "store/schema.h"

namespace vx::test {
namespace {

// One row of the rights table: the login that connects, the statement it runs, and the SQLSTATE
// the server must answer with; an empty login means the test connects as the superuser, and an
// empty SQLSTATE means the statement must succeed.
struct RightCase {
    /// The login (empty: the superuser).
    const char* login;
    // The statement runs exactly as written, with no parameters, and its text() is what the trace
    // prints.
    pg::Sql sql;
    /// The SQLSTATE expected, or empty: allowed.
    const char* sqlstate;
};

// Lets PrintToString in SCOPED_TRACE name the failing case; an empty login prints as "superuser",
// so {"", "TRUNCATE vx420.events", ...} shows as "superuser: TRUNCATE vx420.events".
std::ostream& operator<<(std::ostream& os, const RightCase& c) {
    return os << (*c.login ? c.login : "superuser") << ": " << c.sql.text();
}

// Run in order against a plan "shop" (id 1) of two rows.
const RightCase right_cases[] = {
    // A station: its functions, nothing else.
    {"bench1", "SELECT * FROM vx420.plan_open('shop')", ""},
    {"bench1", "SELECT * FROM vx420.plan_rows(1)", ""},
    {"bench1", "SELECT * FROM vx420.row_take(1, 'SIM1')", ""},
    {"bench1", "SELECT vx420.log_append(NULL, now(), 'read', 'SIM1', '', '', '', '', '', '', '', 0, '', 0)", ""},
    {"bench1", "SELECT vx420.plan_push('x', '\\x00', '\\x00', '{1}', '{a}', 120, 3)", "42501"},
    {"bench1", "SELECT vx420.row_settle_admin(1, 1, 'skip', 'mine')", "42501"},
    {"bench1", "SELECT * FROM vx420.plan_events(1, 0)", "42501"},
    {"bench1", "SELECT * FROM vx420.log_read(0, 10)", "42501"},
    {"bench1", "SELECT * FROM vx420.plan_rows", "42501"},
    {"bench1", "UPDATE vx420.plan_rows SET status = 'done'", "42501"},
    {"bench1", "INSERT INTO vx420.events (plan_id, row_index, plan_row, what) VALUES (1, 1, 2, 'done')", "42501"},
    {"bench1", "SELECT vx420.lapse_leases(1)", "42501"},
    {"bench1", "SELECT vx420.new_token()", "42501"},
    {"bench1", "SELECT vx420.refuse('00000', 'fine')", "42501"},
    {"bench1", "SELECT nextval('vx420.requeue_order')", "42501"},
    // A supervisor: a few more functions, and still no table.
    {"boss", "SELECT * FROM vx420.plan_events(1, 0)", ""},
    {"boss", "SELECT vx420.row_settle_admin(1, 1, 'skip', 'seen')", ""},
    {"boss", "SELECT * FROM vx420.events", "42501"},
    {"boss", "DELETE FROM vx420.events", "42501"},
    {"boss", "UPDATE vx420.plans SET name = 'other'", "42501"},
    // A login in neither group: PUBLIC's rights, which are none.
    {"visitor", "SELECT vx420.schema_version()", "42501"},
    {"visitor", "SELECT * FROM vx420.plan_open('shop')", "42501"},
    {"visitor", "SELECT * FROM vx420.row_take(1, 'SIM1')", "42501"},
    // The record only grows, whoever asks.
    {"", "UPDATE vx420.events SET what = 'done'", "55000"},
    {"", "DELETE FROM vx420.events", "55000"},
    {"", "TRUNCATE vx420.events", "55000"},
    {"", "DELETE FROM vx420.log_rows", "55000"},
    {"", "TRUNCATE vx420.log_rows", "55000"},
};

// Every case shares one server and one plan and runs in table order, so a case sees whatever the
// earlier allowed cases changed, such as the row that bench1's row_take claimed.
TEST(PlanSchema, EachLoginMayDoWhatItsGroupMayAndNothingElse) {
    PlanServer server;
    // The table's SQL hard-codes plan id 1 (plan_rows(1), row_take(1, ...)), so the first push on
    // a fresh database has to get that id, or every later case would test the wrong plan.
    ASSERT_EQ(server.push("shop", 2), 1);
    for (const RightCase& c : right_cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        // Each case opens its own connection as its login, so a refused statement in one case has
        // no connection left over to affect the next.
        auto conn = *c.login ? server.connect(c.login) : server.superuser();
        ASSERT_TRUE(conn);
        const pg::Answer a = conn->exec(c.sql);
        // An allowed statement yields no pg::Error, so both sides of the comparison are empty
        // strings; a refused one contributes its SQLSTATE, and on a mismatch the server's message
        // is printed too.
        const auto* e = std::get_if<pg::Error>(&a);
        EXPECT_EQ(e ? e->sqlstate.toStdString() : std::string(), c.sqlstate) << (e ? e->text().toStdString() : "");
    }
}

// Whatever function is added later must keep the same three safeguards.
TEST(PlanSchema, EveryFunctionRunsAsItsOwnerOnItsOwnPathAndNoneIsPublic) {
    PlanServer server;
    auto su = server.superuser();
    // Lists every function in the vx420 schema that breaks any one of three rules: it is not
    // SECURITY DEFINER (prosecdef), its proconfig has no entry setting search_path to 'vx420,
    // pg_temp', or PUBLIC may EXECUTE it. For a function with no settings, proconfig is NULL and
    // ANY yields NULL; coalesce turns that into false, so such a function is listed.
    auto loose = su->exec(
        "SELECT p.proname FROM pg_proc AS p WHERE p.pronamespace = 'vx420'::regnamespace "
        "AND (NOT p.prosecdef OR NOT coalesce('search_path=vx420, pg_temp' = ANY (p.proconfig), false) "
        "OR has_function_privilege('public', p.oid, 'EXECUTE'))");
    ASSERT_TRUE(std::holds_alternative<pg::Result>(loose)) << std::get<pg::Error>(loose).text().toStdString();
    QStringList names;
    // The names are collected so that a failure lists every offending function, not only the
    // count.
    for (int i = 0; i < std::get<pg::Result>(loose).rows(); ++i) names << std::get<pg::Result>(loose).text(i, 0);
    EXPECT_TRUE(names.isEmpty()) << names.join(", ").toStdString();

    // Crosses every table (relkind 'r') and sequence ('S') in the schema with PUBLIC and the two
    // groups; a single row means one of them holds a direct privilege, while the rights table
    // expects every access to go through functions.
    auto open = su->exec(
        "SELECT c.relname, r.name FROM pg_class AS c "
        "CROSS JOIN (VALUES ('public'), ('vx420_station'), ('vx420_supervisor')) AS r (name) "
        "WHERE c.relnamespace = 'vx420'::regnamespace AND ("
        "(c.relkind = 'r' AND has_table_privilege(r.name, c.oid, "
        "'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER')) OR "
        "(c.relkind = 'S' AND has_sequence_privilege(r.name, c.oid, 'USAGE, SELECT, UPDATE')))");
    ASSERT_TRUE(std::holds_alternative<pg::Result>(open)) << std::get<pg::Error>(open).text().toStdString();
    EXPECT_EQ(std::get<pg::Result>(open).rows(), 0);
}

// What a login without the right is told: who it is, what it tried, and
// which group would let it.
TEST(PlanSchema, ARefusedRightNamesTheLoginAndWhatItTried) {
    PlanServer server;
    server.push("shop", 1);
    auto station = server.open("shop", Logins::station);
    // A station asks for a supervisor's settlement of row 0. The refusal must come back as a
    // Record error rather than Refused, and its text must carry all four parts checked below.
    const auto settled = station->settle_as_supervisor(0, SupervisorSettlement::Release, "mine now");
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->kind, StoreError::Kind::Record);
    for (const char* part : {"bench1", "settle a row (release)", "SQLSTATE 42501", "vx420_supervisor"})
        EXPECT_TRUE(settled->text.contains(part)) << part << " in " << settled->text.toStdString();
    // The refused call left the row as pushed.
    EXPECT_EQ(station->row(0).status, RowStatus::Waiting);

    // std::get throws if read_plan returned an error instead of a Plan, so a plan_csv that fails
    // to parse stops the test with an exception.
    const Plan plan = std::get<Plan>(read_plan(plan_csv(1), start_document()));
    // Pushing a plan is a supervisor's right; the station's own connection string is used, so the
    // refusal names bench1 and the plan's name.
    const auto pushed = push_plan(server.conninfo(Logins::station), {"mine", base_table_bytes(), plan_csv(1)}, plan);
    ASSERT_TRUE(std::holds_alternative<StoreError>(pushed));
    EXPECT_EQ(std::get<StoreError>(pushed).kind, StoreError::Kind::Record);
    EXPECT_TRUE(std::get<StoreError>(pushed).text.contains("bench1 push the plan mine"))
        << std::get<StoreError>(pushed).text.toStdString();

    // The outsider holds no group, so opening the store already fails, and the message names the
    // login.
    const auto outsider = ServerStore::open(server.conninfo(Logins::outsider), "shop");
    ASSERT_TRUE(std::holds_alternative<StoreError>(outsider));
    EXPECT_TRUE(std::get<StoreError>(outsider).text.contains("login visitor"))
        << std::get<StoreError>(outsider).text.toStdString();
}

TEST(PlanSchema, APlanNameIsNeverUsedTwice) {
    PlanServer server;
    server.push("shop", 2);
    const Plan plan = std::get<Plan>(read_plan(plan_csv(3), start_document()));
    // Same name, different content (3 rows): the server refuses the push as Refused, not as a
    // Record error.
    const auto again =
        push_plan(server.conninfo(Logins::supervisor), {"shop", base_table_bytes(), plan_csv(3)}, plan);
    ASSERT_TRUE(std::holds_alternative<StoreError>(again));
    EXPECT_EQ(std::get<StoreError>(again).kind, StoreError::Kind::Refused);
    EXPECT_TRUE(std::get<StoreError>(again).text.contains("a plan named shop is on the server already"))
        << std::get<StoreError>(again).text.toStdString();
    // The first plan is untouched: it still has its 2 rows, not the 3 of the refused push.
    EXPECT_EQ(server.open("shop", Logins::station)->rows().size(), 2u);
}

// Reduces an init_schema outcome to one comparable string: the error's text, or "from -> to". For
// example, a fresh database set up to version N gives "0 -> N".
QString setup_text(const std::variant<SchemaSetUp, StoreError>& done) {
    if (const auto* e = std::get_if<StoreError>(&done)) return e->text;
    const auto& s = std::get<SchemaSetUp>(done);
    return QString("%1 -> %2").arg(s.from).arg(s.to);
}

TEST(PlanSchema, SettingUpMakesTheSchemaAndItsGroupsAndAgainChangesNothing) {
    const QString database = PgCluster::get().new_database();
    auto su = PgCluster::get().superuser_connection(database);
    // The first call builds the schema from nothing. The second finds it current and reports N ->
    // N, doing nothing.
    EXPECT_EQ(setup_text(init_schema(*su)), QString("0 -> %1").arg(plan_schema_version));
    EXPECT_EQ(setup_text(init_schema(*su)), QString("%1 -> %1").arg(plan_schema_version));
    // Both group roles exist and neither can log in ($1 and $2 are their names), so a count of 2
    // means both were created as groups.
    auto groups = su->exec("SELECT count(*) FROM pg_roles WHERE rolname IN ($1, $2) AND NOT rolcanlogin",
                           {station_role, supervisor_role});
    EXPECT_EQ(std::get<pg::Result>(groups).number(0, 0), 2);
    // The stations of the server are stations of this database too.
    PlanServer server(database);
    server.push("shop", 1);
    // The first take of a one-row plan gets row index 0.
    EXPECT_EQ(server.open("shop", Logins::station)->take("SIM1")->row, 0);
}

TEST(PlanSchema, AnOlderSchemaIsUpgradedAndKeepsItsPlans) {
    const QString database = PgCluster::get().new_database();
    auto su = PgCluster::get().superuser_connection(database);
    // The extra argument sets up only as far as version 1. The superuser then writes a plan and
    // one row straight into the tables, giving every column that version needs, so there is real
    // data to carry through the upgrade.
    ASSERT_EQ(setup_text(init_schema(*su, 1)), "0 -> 1");
    auto plan = su->exec(
        "INSERT INTO vx420.plans (name, base_table, base_sha256, plan_csv, plan_sha256, pushed_by) "
        "VALUES ('older', $1, sha256($1), $2, sha256($2), 'boss') RETURNING id",
        {pg::Param::bytes(base_table_bytes()), pg::Param::bytes(plan_csv(1))});
    ASSERT_TRUE(std::holds_alternative<pg::Result>(plan)) << std::get<pg::Error>(plan).text().toStdString();
    ASSERT_FALSE(std::holds_alternative<pg::Error>(su->exec(
        "INSERT INTO vx420.plan_rows (plan_id, row_index, plan_row, label, queue_order) VALUES ($1, 0, 1, 'Row 1', 0)",
        {std::get<pg::Result>(plan).number(0, 0)})));

    // The upgrade reports 1 -> N. The station must then find the plan under its name, with its
    // base table bytes intact, and be able to take its single row.
    EXPECT_EQ(setup_text(init_schema(*su)), QString("1 -> %1").arg(plan_schema_version));
    auto opened = ServerStore::open(PgCluster::get().conninfo(database, Logins::station), "older");
    ASSERT_TRUE(std::holds_alternative<OpenedServerPlan>(opened)) << std::get<StoreError>(opened).text.toStdString();
    OpenedServerPlan& older = std::get<OpenedServerPlan>(opened);
    EXPECT_EQ(older.base_table, base_table_bytes());
    EXPECT_EQ(older.store->take("SIM1")->row, 0);
}

TEST(PlanSchema, ANewerSchemaIsRefusedNamingBothVersions) {
    PlanServer server;
    server.push("shop", 1);
    auto su = server.superuser();
    // The stored version is raised past the one this program knows, as if a newer program had set
    // the schema up.
    ASSERT_FALSE(std::holds_alternative<pg::Error>(
        su->exec("UPDATE vx420.schema_version SET version = $1", {plan_schema_version + 1})));
    const QString newer = QString("version %1").arg(plan_schema_version + 1);
    const QString mine = QString("version %1").arg(plan_schema_version);

    // Both init_schema and opening a store must refuse, and each message names both versions; for
    // example, with this program at version 3, each text contains "version 4" and "version 3".
    const auto set_up = init_schema(*su);
    ASSERT_TRUE(std::holds_alternative<StoreError>(set_up));
    EXPECT_EQ(std::get<StoreError>(set_up).kind, StoreError::Kind::Refused);
    const auto opened = ServerStore::open(server.conninfo(Logins::station), "shop");
    ASSERT_TRUE(std::holds_alternative<StoreError>(opened));
    for (const QString& text : {std::get<StoreError>(set_up).text, std::get<StoreError>(opened).text}) {
        EXPECT_TRUE(text.contains(newer) && text.contains(mine)) << text.toStdString();
    }
    // Refused before anything changed.
    auto version = su->exec("SELECT version FROM vx420.schema_version");
    EXPECT_EQ(std::get<pg::Result>(version).number(0, 0), plan_schema_version + 1);
}

TEST(PlanSchema, ADatabaseWithoutTheSchemaIsToldSo) {
    const QString database = PgCluster::get().new_database();
    // A fresh database with no init_schema call: opening must say that the schema is missing
    // instead of failing on some query.
    const auto opened = ServerStore::open(PgCluster::get().conninfo(database, Logins::station), "shop");
    ASSERT_TRUE(std::holds_alternative<StoreError>(opened));
    EXPECT_TRUE(std::get<StoreError>(opened).text.contains("holds no plan schema"))
        << std::get<StoreError>(opened).text.toStdString();
}

TEST(PlanSchema, AStationCannotSetTheSchemaUp) {
    const QString database = PgCluster::get().new_database();
    auto opened = pg::Connection::open(PgCluster::get().conninfo(database, Logins::station));
    auto& station = *std::get<std::unique_ptr<pg::Connection>>(opened);
    // A station runs init_schema on an empty database. The server refuses it as a Record error
    // that names the login and the action.
    const auto set_up = init_schema(station);
    ASSERT_TRUE(std::holds_alternative<StoreError>(set_up));
    EXPECT_EQ(std::get<StoreError>(set_up).kind, StoreError::Kind::Record);
    EXPECT_TRUE(std::get<StoreError>(set_up).text.contains("login bench1 set up the plan schema"))
        << std::get<StoreError>(set_up).text.toStdString();
    auto su = PgCluster::get().superuser_connection(database);
    // to_regnamespace returns NULL for a schema that does not exist, so true means the station's
    // attempt left nothing behind.
    auto found = su->exec("SELECT to_regnamespace('vx420') IS NULL");
    EXPECT_TRUE(std::get<pg::Result>(found).flag(0, 0));
}

}  // namespace
}  // namespace vx::test

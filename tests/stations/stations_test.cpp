// SPDX-License-Identifier: GPL-3.0-or-later
// Several stations on one plan, as a shop runs them: each station a run of
// the program (vx420 batch --db ... --plan ...) with its own simulated
// boxes behind pseudo-terminals, all on one plan server of the test
// program's own. What each box wrote is read back from the box itself
// (every image its pager's bank 0 was given), and compared with what the
// server recorded. The faults: a station killed in the middle of a write,
// one killed before its writing mark, and the server gone in the middle of
// a write.

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "core/loading.h"
#include "link/frame.h"
#include "link/plan_watcher.h"
#include "link/pty_server.h"
#include "link/simulated_programmer.h"
#include "store/plan_server.h"
#include "support/files.h"

namespace vx::test {
namespace {

/// A simulated box on a pseudo-terminal, paced as a real one or not.
struct PtyBox {
    explicit PtyBox(bool paced = false) {
        box.load_pager(start_document().image);
        box.set_paced(paced);
        EXPECT_TRUE(server.start()) << server.error().toStdString();
    }
    QString port() const { return server.device_path(); }

    /// The capcode of slot 1 in each image that went into the pager's bank
    /// 0, in order: one per write of a pager (read once the box is no
    /// longer served).
    std::vector<uint32_t> written() {
        server.stop();
        std::vector<uint32_t> out;
        SimulatedProgrammer::Bank bank{};
        bool writing = false;
        auto close = [&] {
            if (!writing) return;
            ConfigImage image;
            image.copy_in(0, bank);
            out.push_back(capcode_in_slot(image, 0));
        };
        for (const SimRequest& r : box.requests()) {
            if (!r.valid) continue;
            const RequestKind k = r.request.kind;
            if (k.command == erase_bank.command && k.subcommand == erase_bank.subcommand &&
                r.request.address == bank_base(0)) {
                close();
                bank.fill(0xFF);
                writing = true;
            } else if (k.command == write_block.command && k.subcommand == write_block.subcommand &&
                       r.request.address >= bank_base(0) && r.request.address < bank_base(0) + bank_size) {
                const int first = r.request.address - bank_base(0);
                for (size_t i = 0; i < r.request.data.size() && first + int(i) < bank_size; ++i)
                    bank[size_t(first) + i] &= r.request.data[i];
            }
        }
        close();
        return out;
    }
    /// The capcode in slot 1 of a bank as the pager holds it now.
    uint32_t capcode(int b) {
        server.stop();
        ConfigImage image;
        image.copy_in(0, box.bank(b));
        return capcode_in_slot(image, 0);
    }

    SimulatedProgrammer box;
    PtyProgrammerServer server{box};
};

/// The plan's pagers are rows 2, 3, ... of its spreadsheet (the header is
/// row 1); the pager of row n gets capcode 1200300 + n - 1 ("Row n-1").
uint32_t capcode_of(int plan_row) { return uint32_t(1200300 + plan_row - 1); }

struct Ran {
    int exit_code = -1;
    QString out, err;
};

/// A shop: a plan server's database, a base table and a plan file, and the
/// program run as its stations and its supervisor.
class Shop {
public:
    explicit Shop(int rows) {
        put_file(base(), bytes_of(start_document().image));
        put_file(plan_file(), plan_csv(rows));
    }
    QString base() const { return dir_.filePath("base.tbl"); }
    QString plan_file() const { return dir_.filePath("plan.csv"); }
    QString conninfo(const QString& login) const { return server_.conninfo(login); }
    const PlanServer& server() const { return server_; }

    std::unique_ptr<QProcess> start(const QStringList& args) const {
        auto p = std::make_unique<QProcess>();
        p->start(VX420_BINARY, args);
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    Ran run(const QStringList& args, int ms = 60000) const {
        auto p = start(args);
        EXPECT_TRUE(p->waitForFinished(ms)) << args.join(' ').toStdString();
        return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())};
    }
    Ran push(int lease_seconds = 120) const {
        return run({"plan", "push", base(), plan_file(), "--db", conninfo(Logins::supervisor), "--name", "ward",
                    "--lease", QString::number(lease_seconds)});
    }
    std::unique_ptr<QProcess> station(const QString& login, const std::vector<PtyBox*>& boxes,
                                      bool no_wait = true) const {
        QStringList args{"batch", "--db", conninfo(login), "--plan", "ward"};
        if (no_wait) args << "--no-wait";
        for (const PtyBox* b : boxes) args << "--port" << b->port();
        return start(args);
    }

    /// Every event of the plan's rows as the server keeps them: plan row,
    /// what, station, box.
    struct Event {
        int plan_row;
        QString what, station, box;
    };
    std::vector<Event> events() const {
        auto su = server_.superuser();
        auto a = su->exec(
            "SELECT e.plan_row, e.what, coalesce(e.station, ''), coalesce(e.box, '') FROM vx420.events AS e "
            "JOIN vx420.plans AS p ON p.id = e.plan_id WHERE p.name = 'ward' ORDER BY e.id");
        std::vector<Event> out;
        if (auto* e = std::get_if<pg::Error>(&a)) {
            ADD_FAILURE() << e->text().toStdString();
            return out;
        }
        const pg::Result& r = std::get<pg::Result>(a);
        for (int i = 0; i < r.rows(); ++i) out.push_back({int(r.number(i, 0)), r.text(i, 1), r.text(i, 2), r.text(i, 3)});
        return out;
    }
    /// How often each plan row's events say `what`.
    std::map<int, int> count(const QString& what) const {
        std::map<int, int> n;
        for (const Event& e : events())
            if (e.what == what) ++n[e.plan_row];
        return n;
    }

private:
    QTemporaryDir dir_;
    PlanServer server_;
};

/// Reads the process's standard error until it holds the text.
bool wait_for(QProcess& p, QString& err, const QString& text, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!err.contains(text) && !deadline.hasExpired()) {
        p.waitForReadyRead(100);
        err += QString::fromUtf8(p.readAllStandardError());
        if (p.state() == QProcess::NotRunning) break;
    }
    return err.contains(text);
}

Ran finish(QProcess& p, QString err = {}, int ms = 120000) {
    EXPECT_TRUE(p.waitForFinished(ms));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            err + QString::fromUtf8(p.readAllStandardError())};
}

/// Each of the plan's rows (by number) once.
std::map<int, int> each_once(int rows) {
    std::map<int, int> m;
    for (int r = 2; r <= rows + 1; ++r) m[r] = 1;
    return m;
}

// Three stations of two boxes each take the 30 rows of one plan at once:
// every row's capcodes went into exactly one pager, as the boxes show, and
// the server's record agrees with the boxes, box by box.
TEST(Stations, ThreeStationsOfTwoBoxesWriteEachRowOfOnePlanOnce) {
    const int rows = 30;
    Shop shop(rows);
    const Ran pushed = shop.push();
    ASSERT_EQ(pushed.exit_code, 0) << pushed.err.toStdString();
    EXPECT_TRUE(pushed.out.contains("Plan ward is on the plan server: 30 rows")) << pushed.out.toStdString();

    std::vector<std::unique_ptr<PtyBox>> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(std::make_unique<PtyBox>());
    const QString logins[] = {Logins::station, Logins::other_station, Logins::third_station};
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < 3; ++s)
        stations.push_back(shop.station(logins[s], {boxes[size_t(2 * s)].get(), boxes[size_t(2 * s + 1)].get()}));
    for (auto& s : stations) {
        const Ran r = finish(*s);
        EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Done ")) << r.err.toStdString();
    }

    // The boxes: each capcode went into one pager, once.
    std::map<uint32_t, int> pagers;
    std::map<uint32_t, QString> written_on;
    for (auto& b : boxes)
        for (uint32_t c : b->written()) {
            ++pagers[c];
            written_on[c] = b->port();
        }
    std::map<uint32_t, int> want;
    for (int r = 2; r <= rows + 1; ++r) want[capcode_of(r)] = 1;
    EXPECT_EQ(pagers, want);

    // The server: each row done once, on the box that wrote its capcode, by
    // the station that box belongs to.
    EXPECT_EQ(shop.count("done"), each_once(rows));
    EXPECT_EQ(shop.count("writing"), each_once(rows));
    std::map<QString, QString> station_of;
    for (int s = 0; s < 3; ++s)
        for (int b : {2 * s, 2 * s + 1}) station_of[boxes[size_t(b)]->port()] = logins[s];
    for (const Shop::Event& e : shop.events()) {
        if (e.what != "done") continue;
        EXPECT_EQ(e.box, written_on[capcode_of(e.plan_row)]) << "row " << e.plan_row;
        EXPECT_EQ(e.station, station_of[e.box]) << "row " << e.plan_row;
    }
    // The stations' programming log on the server has each pager's write.
    auto su = shop.server().superuser();
    auto log = su->exec("SELECT plan_row, port, station FROM vx420.log_rows WHERE operation = 'write'");
    ASSERT_TRUE(std::holds_alternative<pg::Result>(log));
    const pg::Result& l = std::get<pg::Result>(log);
    std::map<int, int> logged;
    for (int i = 0; i < l.rows(); ++i) {
        ++logged[int(l.number(i, 0))];
        EXPECT_EQ(l.text(i, 1), written_on[capcode_of(int(l.number(i, 0)))]);
        EXPECT_EQ(l.text(i, 2), station_of[l.text(i, 1)]);
    }
    EXPECT_EQ(logged, each_once(rows));

    // The supervisor's view and the record as a results file.
    const Ran status = shop.run({"plan", "status", "--db", shop.conninfo(Logins::supervisor), "--plan", "ward"});
    EXPECT_EQ(status.exit_code, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains("30 rows: 30 done")) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains("Yield: first attempt 100% (30 of 30), final 100% (30 of 30)"))
        << status.out.toStdString();
    QTemporaryDir out;
    const QString results = out.filePath("ward.results.csv");
    const Ran exported =
        shop.run({"plan", "export", "--db", shop.conninfo(Logins::supervisor), "--plan", "ward", "-o", results});
    ASSERT_EQ(exported.exit_code, 0) << exported.err.toStdString();
    // A results file as every reader of them reads it: the station is a
    // column kept after the record's own.
    const auto read = read_results_file(results);
    ASSERT_TRUE(std::holds_alternative<Results>(read)) << std::get<QString>(read).toStdString();
    const Results& record = std::get<Results>(read);
    EXPECT_EQ(record.kept_columns, QStringList{"station"});
    ASSERT_EQ(record.attempts.size(), size_t(rows));
    for (const Attempt& a : record.attempts) {
        EXPECT_EQ(a.status, Attempt::Status::Done);
        EXPECT_EQ(a.port, written_on[capcode_of(a.plan_row)]);
        EXPECT_EQ(a.kept, QStringList{station_of[a.port]});
    }

    // Those capcodes are in pagers now: a plan that gives them again is
    // refused, by the server's log.
    const Ran again = shop.run({"plan", "push", shop.base(), shop.plan_file(), "--db",
                                shop.conninfo(Logins::supervisor), "--name", "ward again"});
    EXPECT_EQ(again.exit_code, 6);
    EXPECT_TRUE(again.err.contains("row 8 (Row 7), capcode.1.address: capcode 1200307 was given to a pager before ("))
        << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(", on " + written_on[capcode_of(8)] + ", Row 7, plan ward): --reuse-capcodes"))
        << again.err.toStdString();
}

// A station killed with SIGKILL in the middle of a pager's write leaves
// that row in doubt: the other station, working on, never gets it, and
// ends with it left; the killed station, started again with the same box,
// reads that pager back and settles the row there, done once.
TEST(Stations, ARowKilledInItsWriteGoesToNoOtherPagerAndIsSettledByReadingBack) {
    Shop shop(2);
    ASSERT_EQ(shop.push(4).exit_code, 0);
    PtyBox a(true), b;
    auto first = shop.station(Logins::station, {&a});
    QString err;
    ASSERT_TRUE(wait_for(*first, err, "writing row 2")) << err.toStdString();
    auto other = shop.station(Logins::other_station, {&b});
    QThread::msleep(2500);  // past the link test and the checks, into the banks
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));

    // The other station writes the second row, waits while the first is
    // being written, and stops once its lease ran out after the mark: in
    // doubt, and not this station's.
    const Ran others = finish(*other);
    EXPECT_EQ(others.exit_code, 5) << others.err.toStdString();
    EXPECT_EQ(b.written(), std::vector<uint32_t>{capcode_of(3)});
    const Ran status = shop.run({"plan", "status", "--db", shop.conninfo(Logins::supervisor), "--plan", "ward"});
    EXPECT_TRUE(status.out.contains("In doubt: row 2 (Row 1): its pager is on " + a.port() + " at bench1"))
        << status.out.toStdString();

    // Started again, the station reads its box's pager back first. Its
    // claim's lease (4 s) is renewed all through the reading back, the
    // write and the verify: the other station, asking for rows every
    // second meanwhile, never finds it run out, and stops once it is done.
    auto again = shop.station(Logins::station, {&a});
    QString again_err;
    ASSERT_TRUE(wait_for(*again, again_err, "reading back the pager of row 2")) << again_err.toStdString();
    PtyBox c;
    auto watching = shop.station(Logins::other_station, {&c});
    const Ran settled = finish(*again, again_err);
    EXPECT_EQ(settled.exit_code, 0) << settled.err.toStdString();
    const Ran waited = finish(*watching);
    EXPECT_EQ(waited.exit_code, 0) << waited.err.toStdString();
    EXPECT_EQ(shop.count("in doubt"), (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(shop.count("done"), each_once(2));
    const auto held = shop.count("held by pager"), not_held = shop.count("not on pager");
    ASSERT_EQ(held.size() + not_held.size(), 1u);
    if (!held.empty()) {
        // The pager the killed write was on holds the row: written again onto
        // it, and onto no other.
        for (const Shop::Event& e : shop.events()) {
            if (e.plan_row == 2 && !e.box.isEmpty()) {
                EXPECT_EQ(e.box, a.port()) << e.what.toStdString();
            }
        }
        EXPECT_EQ(c.written(), std::vector<uint32_t>{});
        EXPECT_EQ(a.capcode(0), capcode_of(2));
        EXPECT_EQ(a.capcode(1), capcode_of(2));
    } else {
        // It holds none of it: the row went back to the queue, for one pager.
        EXPECT_NE(a.capcode(0) == capcode_of(2), c.capcode(0) == capcode_of(2));
    }
}

// A station killed after it took a row and before it marked it writing
// (its box waited for the technician's key): nothing went to a pager, and
// once the lease ran out the row goes to another station's pager.
TEST(Stations, ARowTakenAndNeverMarkedGoesToAnotherStationAfterItsLease) {
    Shop shop(3);
    ASSERT_EQ(shop.push(3).exit_code, 0);
    PtyBox a, b;
    auto first = shop.station(Logins::station, {&a}, false);
    QString err;
    ASSERT_TRUE(wait_for(*first, err, "place the pager and press 1")) << err.toStdString();
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));

    const Ran other = finish(*shop.station(Logins::other_station, {&b}));
    EXPECT_EQ(other.exit_code, 0) << other.err.toStdString();
    EXPECT_EQ(a.written(), std::vector<uint32_t>{});
    std::vector<uint32_t> written = b.written();
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<uint32_t>{capcode_of(2), capcode_of(3), capcode_of(4)}));
    EXPECT_EQ(shop.count("lease ran out"), (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(shop.count("done"), each_once(3));
}

// The server goes away in the middle of a write and comes back: the pager's
// write and verify finish, their record waits for the server, and the
// station records it once it answers again; nothing is written twice.
TEST(Stations, AServerGoneInAWriteGetsTheRecordWhenItIsBack) {
    Shop shop(1);
    ASSERT_EQ(shop.push().exit_code, 0);
    PtyBox a(true);
    auto station = shop.station(Logins::station, {&a});
    QString err;
    ASSERT_TRUE(wait_for(*station, err, "writing row 2")) << err.toStdString();
    QThread::msleep(1500);
    ASSERT_EQ(PgCluster::get().stop_server(), std::nullopt);
    const bool waited = wait_for(*station, err, "its record waits for the plan server", 90000);
    ASSERT_EQ(PgCluster::get().start_server(), std::nullopt);
    EXPECT_TRUE(waited) << err.toStdString();
    const Ran r = finish(*station, err);
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(a.written(), std::vector<uint32_t>{capcode_of(2)});
    EXPECT_EQ(shop.count("writing"), each_once(1));
    EXPECT_EQ(shop.count("done"), each_once(1));
}

// A box's take that could not ask the server is told apart from a take
// that found no row: the run waits for the server instead of ending.
TEST(Stations, ATakeThatCannotAskTheServerIsNotATakeWithoutARow) {
    PlanServer server;
    server.push("ward", 1);
    auto store = server.open("ward", Logins::station);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->take("SIM1")->row, 0);
    EXPECT_FALSE(store->take("SIM2").has_value());
    EXPECT_FALSE(store->take_failure().has_value());
    ASSERT_EQ(PgCluster::get().stop_server(), std::nullopt);
    EXPECT_FALSE(store->take("SIM2").has_value());
    const StoreStatus failure = store->take_failure();
    ASSERT_EQ(PgCluster::get().start_server(), std::nullopt);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, StoreError::Kind::Unreachable) << failure->text.toStdString();
    EXPECT_FALSE(store->take("SIM2").has_value());
    EXPECT_FALSE(store->take_failure().has_value());
}

// A live view's ear on a plan: the rows another station changes are told
// as signals, and after a dropped connection (heard again at once) every
// row is to be read again.
TEST(Stations, AWatcherTellsTheRowsOtherStationsChange) {
    PlanServer server;
    const qint64 plan = server.push("ward", 20);
    PlanWatcher watcher(server.conninfo(Logins::supervisor), plan);
    QSignalSpy changed(&watcher, &PlanWatcher::rows_changed);
    QSignalSpy all(&watcher, &PlanWatcher::all_changed);
    auto store = server.open("ward", Logins::station);
    ASSERT_TRUE(store);
    // Rows are taken until the watcher, listening by then, hears one.
    std::vector<int> taken;
    for (int i = 0; i < 20 && changed.isEmpty(); ++i) {
        taken.push_back(store->take(QString("SIM%1").arg(i + 1))->row);
        changed.wait(250);
    }
    ASSERT_FALSE(changed.isEmpty());
    for (int r : changed.first().first().value<QList<int>>())
        EXPECT_NE(std::find(taken.begin(), taken.end(), r), taken.end()) << r;

    server.end_sessions(Logins::supervisor);
    EXPECT_TRUE(all.wait(10000));
}

// What each login may do from the command line, and what a server out of
// reach or a password in the connection string gets: the exit status and
// the words that say why.
TEST(Stations, RefusalsAndAServerOutOfReachAreToldWithTheirExitStatus) {
    Shop shop(2);
    ASSERT_EQ(shop.push().exit_code, 0);
    const QString unreachable = "host=/tmp/vx420-no-such-server dbname=shop user=bench1";
    const struct {
        const char* what;
        QStringList args;
        int exit;
        QString told;
    } cases[] = {
        {"a station may not push",
         {"plan", "push", shop.base(), shop.plan_file(), "--db", shop.conninfo(Logins::station), "--name", "other"},
         6, "does not let the login bench1 read the stations' programming log"},
        {"a station may not settle",
         {"plan", "settle", "--db", shop.conninfo(Logins::station), "--plan", "ward", "--row", "2", "--as", "skip"},
         6, "does not let the login bench1 settle a row (skip)"},
        {"an outsider may not take rows",
         {"batch", "--db", shop.conninfo(Logins::outsider), "--plan", "ward", "--port", "/dev/null", "--no-wait"},
         6, "does not let the login visitor"},
        {"a name is used once",
         {"plan", "push", shop.base(), shop.plan_file(), "--db", shop.conninfo(Logins::supervisor), "--name", "ward"},
         6, "a plan named ward is on the server already"},
        {"no such plan", {"plan", "status", "--db", shop.conninfo(Logins::supervisor), "--plan", "nowhere"}, 6,
         "There is no plan named nowhere on the server."},
        {"a password in the connection string",
         {"plan", "status", "--db", shop.conninfo(Logins::supervisor) + " password=secret", "--plan", "ward"}, 6,
         "~/.pgpass"},
        {"a server out of reach", {"batch", "--db", unreachable, "--plan", "ward", "--port", "/dev/null"}, 3,
         "The plan server cannot be reached"},
        {"a server out of reach, for a supervisor", {"db", "init", "--db", unreachable}, 3,
         "The plan server cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran r = shop.run(c.args);
        EXPECT_EQ(r.exit_code, c.exit) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
    }
}

}  // namespace
}  // namespace vx::test

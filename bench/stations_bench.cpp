// SPDX-License-Identifier: GPL-3.0-or-later
// Several stations on one plan server, measured:
//
// 1. One station with one paced box programs a plan alone (each pager
//    written and read back, --no-wait): its pagers per hour.
// 2. Three stations (each a run of vx420 batch --db ... as a login of its
//    own) with two paced boxes each program one plan of 36 rows: at least
//    0.9 x 6 times the pagers per hour of one box; the stations' CPU per
//    box under 5% of the wall time, as for a transfer on this computer.
// 3. Sixteen boxes take rows of one plan at the same moment, round after
//    round: the time a take takes (p50, p99); goal p99 under 50 ms. A box's
//    first take on its new connection is told apart: the server reads and
//    plans the functions a take calls once per connection, and a station
//    keeps its connections for the whole run.
//
// The boxes are simulated behind pseudo-terminals at 19200 baud with a
// fixed erase time, served by a child process of this program. The plan
// server is the one the PG* variables name: run it beside a throwaway one,
//
//   scripts/with-postgres build/bench/stations_bench [erase_ms [rows for one box] | takes]
//
// It sets the plan schema up and makes the logins it uses (vxb_station1 ...
// vxb_station3, vxb_boss) in that database.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/files/batch_plan.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_programmer.h"
#include "served_boxes.h"
#include "store/pg_connection.h"
#include "store/schema.h"
#include "store/server_store.h"

namespace {

double children_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

using Served = vx::bench::ServedDevices;

QString conninfo(const QString& login) {
    return QString("host=%1 port=%2 dbname=%3 user=%4")
        .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT", "5432"),
             qEnvironmentVariable("PGDATABASE", "vx420"), login);
}

QByteArray plan_csv(int rows, int first) {
    QByteArray csv = "label,capcode.1.address\n";
    for (int i = 0; i < rows; ++i) csv += QString("Pager %1,%2\n").arg(i + 1).arg(first + i).toUtf8();
    return csv;
}

/// Pushes a plan of `rows` rows as the supervisor; its name.
QString push(const QString& what, int rows, int first) {
    static int pushed = 0;
    const QString name = QString("bench-%1-%2-%3").arg(what).arg(QDateTime::currentMSecsSinceEpoch()).arg(++pushed);
    const vx::Document base = vx::start_document();
    const auto bytes = base.image.bytes();
    const QByteArray table(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const QByteArray csv = plan_csv(rows, first);
    const vx::Plan plan = std::get<vx::Plan>(vx::read_plan(csv, base));
    auto id = vx::push_plan(conninfo("vxb_boss"), {name, table, csv, 120, 3}, plan);
    if (auto* e = std::get_if<vx::StoreError>(&id)) {
        std::fprintf(stderr, "push: %s\n", qPrintable(e->text));
        std::exit(1);
    }
    return name;
}

struct StationsRun {
    double wall_ms = 0, cpu_ms = 0;
    bool ok = true;
};

/// The stations, each with its boxes, on one plan; all at once.
StationsRun stations_on(const QString& plan, const std::vector<QStringList>& boxes_per_station) {
    StationsRun r;
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    const double cpu0 = children_cpu_ms();
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> stations;
    for (size_t s = 0; s < boxes_per_station.size(); ++s) {
        QStringList args{"batch", "--db", conninfo(QString("vxb_station%1").arg(s + 1)), "--plan", plan, "--no-wait"};
        for (const QString& d : boxes_per_station[s]) args << "--port" << d;
        stations.push_back(std::make_unique<QProcess>());
        stations.back()->setProcessEnvironment(env);
        stations.back()->start(VX420_BINARY, args);
    }
    for (auto& p : stations) {
        p->waitForFinished(-1);
        if (p->exitCode() != 0) {
            r.ok = false;
            std::fprintf(stderr, "%s", p->readAllStandardError().constData());
        }
    }
    r.wall_ms = double(clock.elapsed());
    r.cpu_ms = children_cpu_ms() - cpu0;
    return r;
}

struct Takes {
    /// The first take of each box on its new connection (the server reads
    /// and plans the functions a take calls once per connection).
    std::vector<double> first;
    /// Every later take.
    std::vector<double> later;
};

/// n boxes take rows of one plan at the same moment, round after round:
/// the time each take took. Between the rounds each box marks and ends its
/// row (not timed), as a box does with its pager.
Takes takes_at_once(int n, int rounds) {
    const QString plan = push("takes", n * rounds, 100000);
    auto opened = vx::ServerStore::open(conninfo("vxb_station1"), plan);
    if (auto* e = std::get_if<vx::StoreError>(&opened)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(e->text));
        std::exit(1);
    }
    vx::ServerStore& store = *std::get<vx::OpenedServerPlan>(opened).store;
    std::mutex mutex;
    Takes times;
    std::barrier together(n);
    std::vector<std::thread> boxes;
    for (int b = 0; b < n; ++b)
        boxes.emplace_back([&, b] {
            const QString box = QString("B%1").arg(b + 1);
            store.rows();  // the box's connection, opened before the first round
            std::vector<double> mine;
            for (int round = 0; round < rounds; ++round) {
                together.arrive_and_wait();
                QElapsedTimer t;
                t.start();
                const auto claim = store.take(box);
                mine.push_back(t.nsecsElapsed() / 1e6);
                if (!claim) continue;
                store.mark_writing(*claim);
                store.end_attempt(*claim, {vx::AttemptEnd::Done, "bench", "", "", ""});
            }
            std::lock_guard hold(mutex);
            times.first.push_back(mine.front());
            times.later.insert(times.later.end(), mine.begin() + 1, mine.end());
        });
    for (auto& t : boxes) t.join();
    std::sort(times.first.begin(), times.first.end());
    std::sort(times.later.begin(), times.later.end());
    return times;
}

/// The logins this program uses, members of their groups.
void set_up() {
    auto opened = vx::pg::Connection::open(conninfo(qEnvironmentVariable("PGUSER")));
    if (auto* e = std::get_if<vx::pg::Error>(&opened)) {
        std::fprintf(stderr, "the plan server: %s\n", qPrintable(e->text()));
        std::exit(1);
    }
    auto& conn = *std::get<std::unique_ptr<vx::pg::Connection>>(opened);
    auto init = vx::init_schema(conn);
    if (auto* e = std::get_if<vx::StoreError>(&init)) {
        std::fprintf(stderr, "db init: %s\n", qPrintable(e->text));
        std::exit(1);
    }
    if (auto e = conn.run(R"SQL(
DO $$
DECLARE
    login text;
BEGIN
    FOREACH login IN ARRAY ARRAY['vxb_station1', 'vxb_station2', 'vxb_station3', 'vxb_boss'] LOOP
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = login) THEN
            EXECUTE format('CREATE ROLE %I LOGIN', login);
        END IF;
    END LOOP;
END $$;
GRANT vx420_station TO vxb_station1, vxb_station2, vxb_station3;
GRANT vx420_supervisor TO vxb_boss;
)SQL")) {
        std::fprintf(stderr, "logins: %s\n", qPrintable(e->text()));
        std::exit(1);
    }
}

/// One box alone, then three stations of two boxes: whether their goals were met.
bool pagers_per_hour(int erase_ms, int rows_one) {
    bool met = true;
    std::printf("one station, one box: a plan of %d pagers (each written and read back), --no-wait, erase %d ms\n",
                rows_one, erase_ms);
    double one_rate = 0;
    {
        Served served(1, erase_ms);
        const StationsRun r = stations_on(push("one", rows_one, 1300001), {served.devices});
        one_rate = 3600000.0 * rows_one / r.wall_ms;
        std::printf("  wall %.0f ms, %.0f pagers per hour, cpu %.1f%% of the wall time%s\n", r.wall_ms, one_rate,
                    100.0 * r.cpu_ms / r.wall_ms, r.ok ? "" : " (NOT every row done)");
        met = met && r.ok;
    }
    const int rows = 36;
    std::printf("three stations of two boxes each: one plan of %d pagers, --no-wait\n", rows);
    Served served(6, erase_ms);
    const auto& d = served.devices;
    const StationsRun r = stations_on(push("six", rows, 1400001), {{d[0], d[1]}, {d[2], d[3]}, {d[4], d[5]}});
    const double rate = 3600000.0 * rows / r.wall_ms;
    const double share = rate / one_rate;
    const double cpu_share = 100.0 * r.cpu_ms / r.wall_ms / 6;
    std::printf("  wall %.0f ms, %.0f pagers per hour, %.2f x one box (goal >= %.1f), cpu per box %.1f%% "
                "(goal < 5%%)%s\n",
                r.wall_ms, rate, share, 0.9 * 6, cpu_share, r.ok ? "" : " (NOT every row done)");
    return met && r.ok && share >= 0.9 * 6 && cpu_share < 5.0;
}

/// The takes of sixteen boxes at once: whether their goal was met.
bool takes(int takers) {
    std::printf("%d boxes taking rows of one plan at the same moment, 25 rounds\n", takers);
    const Takes all = takes_at_once(takers, 25);
    const std::vector<double>& t = all.later;
    auto at = [&](double q) { return t[std::min(t.size() - 1, size_t(q * double(t.size())))]; };
    std::printf("  first take of each box on its new connection: median %.1f ms, max %.1f ms\n",
                all.first[all.first.size() / 2], all.first.back());
    std::printf("  %zu takes after it: p50 %.1f ms, p99 %.1f ms, max %.1f ms (goal p99 < 50 ms)\n", t.size(),
                at(0.5), at(0.99), t.back());
    return at(0.99) < 50.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && QString(argv[1]) == "--serve") return vx::bench::serve(std::atoi(argv[2]), std::atoi(argv[3]));
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("PGHOST").isEmpty()) {
        std::fprintf(stderr, "usage: scripts/with-postgres %s [erase_ms [rows for one box] | takes]\n", argv[0]);
        return 2;
    }
    // "takes" alone measures the takes of 16 boxes at once.
    const bool takes_only = argc > 1 && QString(argv[1]) == "takes";
    const int erase_ms = argc > 1 && !takes_only ? std::max(0, std::atoi(argv[1])) : 200;
    const int rows_one = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    set_up();
    bool met = takes_only || pagers_per_hour(erase_ms, rows_one);
    met = takes(16) && met;
    std::printf("goals: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

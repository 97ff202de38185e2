// SPDX-License-Identifier: GPL-3.0-or-later
// What the plan server adds to the row rule of every store, against a real
// server: claims that belong to one station, leases on the server's clock
// that run out before or after the writing mark, a late end of a claim
// nobody took over, rows settled by a supervisor, and many boxes of two
// stations taking rows at once.

#include <gtest/gtest.h>

#include <QMutex>
#include <map>
#include <set>
#include <thread>

#include "store/plan_server.h"

namespace vx::test {
namespace {

/// One step of a script. `who` is a station's box: "1A" is box A of the
/// first station, "2A" box A of the second. Rows are the plan's indexes.
struct Step {
    // Steps other than Lapse, Supervise and Status run on the store of the station named by the
    // first character of `who`. Lapse runs through the superuser and the other two through the
    // supervisor's store. For the calls checked through `ok`, false means the call must return a
    // Refused error.
    enum Op {
        Take,       // who takes: expect row (-1: none), and whether in doubt
        Mark,       // who marks a claim writing: expect ok
        Renew,      // who renews a claim: expect ok
        End,        // who ends a claim's attempt: end, expect ok
        GiveBack,   // who gives a claim back: expect ok
        Settle,     // who settles a claim in doubt: how, expect ok
        GiveUp,     // who's station gives row up: expect ok
        Lapse,      // every lease of the plan runs out
        Supervise,  // the supervisor settles row by hand: admin, expect ok
        Status,     // row: expect status
    } op = Take;
    // The first character picks the store ('1' or '2') and the rest is the box name passed to
    // take; "2B" means box "B" on the second station's store. It is empty for Lapse, Supervise and
    // Status.
    std::string who;
    // For Take, the row expected back (-1 when none is free); for GiveUp, Supervise and Status,
    // the row acted on. Steps on a claim leave it at -1, since the claim carries its own row.
    int row = -1;
    bool ok = true;
    // Each of the fields below is read only by the op that needs it; the others keep these
    // defaults.
    AttemptEnd end = AttemptEnd::Done;
    Settlement how = Settlement::Held;
    SupervisorSettlement admin = SupervisorSettlement::Done;
    RowStatus status = RowStatus::Waiting;
    bool in_doubt = false;
    /// The claim named: who's own (""), who's claim before its last take
    /// ("-"), or another box's ("1A").
    std::string claim;
};

// The common builder that the helpers below start from; any field it does not set keeps the
// default above.
Step make(Step::Op op, std::string who, int row = -1, bool ok = true) {
    Step s;
    s.op = op;
    s.who = std::move(who);
    s.row = row;
    s.ok = ok;
    return s;
}
// in_doubt is checked only when the take returns a row.
Step take(std::string who, int row, bool in_doubt = false) {
    Step s = make(Step::Take, std::move(who), row);
    s.in_doubt = in_doubt;
    return s;
}
// Builds the steps that act on a claim instead of a row; `claim` chooses which remembered claim
// the step passes.
Step with_claim(Step::Op op, std::string who, bool ok, std::string claim) {
    Step s = make(op, std::move(who), -1, ok);
    s.claim = std::move(claim);
    return s;
}
Step mark(std::string who, bool ok = true, std::string claim = "") {
    return with_claim(Step::Mark, std::move(who), ok, std::move(claim));
}
Step renew(std::string who, bool ok = true, std::string claim = "") {
    return with_claim(Step::Renew, std::move(who), ok, std::move(claim));
}
Step give_back(std::string who, bool ok = true, std::string claim = "") {
    return with_claim(Step::GiveBack, std::move(who), ok, std::move(claim));
}
Step end(std::string who, AttemptEnd e, bool ok = true, std::string claim = "") {
    Step s = with_claim(Step::End, std::move(who), ok, std::move(claim));
    s.end = e;
    return s;
}
Step settle(std::string who, Settlement how, bool ok = true, std::string claim = "") {
    Step s = with_claim(Step::Settle, std::move(who), ok, std::move(claim));
    s.how = how;
    return s;
}
// The store's give_up takes only a row, so only the station in `who` matters; its box part is not
// used.
Step give_up(std::string who, int row, bool ok = true) { return make(Step::GiveUp, std::move(who), row, ok); }
Step lapse() { return make(Step::Lapse, ""); }
// Runs on the supervisor's store; `who` is empty because no station store is used.
Step supervise(int row, SupervisorSettlement how, bool ok = true) {
    Step s = make(Step::Supervise, "", row, ok);
    s.admin = how;
    return s;
}
// Status is read through the supervisor's store, so every case sees the row the same way whoever
// last touched it.
Step status(int row, RowStatus st) {
    Step s = make(Step::Status, "", row);
    s.status = st;
    return s;
}

// `name` becomes the test's name; `rows` and `tries` go to push, so tries is how many failed
// attempts a row allows.
struct ServerCase {
    const char* name;
    int rows;
    int tries;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& os, const ServerCase& c) { return os << c.name; }

using E = AttemptEnd;
using S = RowStatus;
using Sv = SupervisorSettlement;

// Worked example, ALeaseRunOutAfterTheMarkLeavesTheRowInDoubtForItsOwnBox: 1A takes and marks row
// 0, then every lease lapses, so row 0 is InDoubt. 1B gets row 1 and 2A gets row 2. 2B and 1C get
// nothing, because row 0 in doubt goes to no other box. 1A takes again and gets row 0 with
// in_doubt set.
const std::vector<ServerCase> server_cases = {
    {"AStaleClaimChangesNothing", 2, 3,
     {take("1A", 0), give_back("1A"), take("1A", 0), mark("1A", false, "-"), renew("1A", false, "-"),
      end("1A", E::Done, false, "-"), give_back("1A", false, "-"), status(0, S::Taken), mark("1A"),
      end("1A", E::Done), status(0, S::Done)}},
    {"NoStationUsesAnothersClaim", 2, 3,
     {take("1A", 0), mark("2A", false, "1A"), renew("2A", false, "1A"), give_back("2A", false, "1A"), mark("1A"),
      end("2A", E::Done, false, "1A"), status(0, S::Writing), end("1A", E::Done), status(0, S::Done)}},
    {"ALeaseRunOutBeforeTheMarkFreesTheRow", 2, 3,
     {take("1A", 0), lapse(), status(0, S::Waiting), mark("1A", false), renew("1A", false), take("2A", 0),
      mark("2A"), end("2A", E::Done), status(0, S::Done)}},
    {"ALeaseRunOutAfterTheMarkLeavesTheRowInDoubtForItsOwnBox", 3, 3,
     {take("1A", 0), mark("1A"), lapse(), status(0, S::InDoubt), take("1B", 1), take("2A", 2), take("2B", -1),
      take("1C", -1), take("1A", 0, true)}},
    {"TheLateEndOfAClaimCountsWhileNobodyReadsItsRowBack", 1, 3,
     {take("1A", 0), mark("1A"), lapse(), status(0, S::InDoubt), renew("1A", false), end("1A", E::Done),
      status(0, S::Done)}},
    {"AReadBackEndsTheLateClaim", 1, 3,
     {take("1A", 0), mark("1A"), lapse(), take("1A", 0, true), end("1A", E::Done, false, "-"),
      settle("1A", Settlement::NotHeld), status(0, S::Waiting)}},
    {"AReadBackWhoseLeaseRanOutIsItsBoxsAgain", 1, 3,
     {take("1A", 0), mark("1A"), lapse(), take("1A", 0, true), lapse(), status(0, S::InDoubt), take("1A", 0, true),
      settle("1A", Settlement::NotHeld, false, "-"), settle("1A", Settlement::Held), status(0, S::Taken), mark("1A"),
      end("1A", E::Done), status(0, S::Done)}},
    {"OnlyAClaimReadingBackSettles", 1, 3,
     {take("1A", 0), settle("1A", Settlement::Held, false), mark("1A"), settle("1A", Settlement::NotHeld, false),
      lapse(), settle("1A", Settlement::Held, false), take("1A", 0, true), settle("2A", Settlement::Held, false, "1A"),
      settle("1A", Settlement::Held)}},
    {"ARowInDoubtIsGivenUpAtItsOwnStationOnly", 1, 3,
     {take("1A", 0), mark("1A"), lapse(), give_up("2A", 0, false), status(0, S::InDoubt), give_up("1B", 0),
      status(0, S::Waiting), take("2A", 0)}},
    {"ARowBeingReadBackIsGivenUpOnceItsLeaseRanOut", 1, 3,
     {take("1A", 0), mark("1A"), lapse(), take("1A", 0, true), give_up("1A", 0, false), lapse(), give_up("1A", 0),
      settle("1A", Settlement::NotHeld, false), take("2A", 0)}},
    {"RowsGivenBackGoFirstTheLastFirst", 3, 3,
     {take("1A", 0), take("1B", 1), give_back("1A"), give_back("1B"), take("1C", 1), take("1D", 0), take("1E", 2)}},
    {"ASupervisorSettlesRowsInDoubt", 3, 3,
     {take("1A", 0), mark("1A"), take("1B", 1), mark("1B"), take("1C", 2), mark("1C"), lapse(),
      supervise(0, Sv::Done), status(0, S::Done), supervise(1, Sv::Release), status(1, S::Waiting),
      supervise(2, Sv::Skip), status(2, S::Failed), take("1A", 1), take("1C", -1), end("1C", E::Done, false),
      supervise(0, Sv::Release, false), status(0, S::Done)}},
    {"ASupervisorLeavesARowBeingWrittenToItsBox", 2, 3,
     {take("1A", 0), mark("1A"), supervise(0, Sv::Release, false), supervise(0, Sv::Done, false),
      status(0, S::Writing), end("1A", E::Failed), take("1A", 0), supervise(0, Sv::Skip), mark("1A", false),
      status(0, S::Failed), take("1A", 1)}},
    {"ARowReleasedByTheSupervisorGetsItsTriesAgain", 1, 2,
     {take("1A", 0), mark("1A"), end("1A", E::Failed), take("1A", 0), mark("1A"), end("1A", E::Failed),
      status(0, S::Failed), take("2A", -1), supervise(0, Sv::Release), take("2A", 0), mark("2A"),
      end("2A", E::Failed), status(0, S::Waiting)}},
};

class ServerRule : public ::testing::TestWithParam<ServerCase> {};

// Each case gets a new server and a plan named "shop". The two station stores use different
// logins, and a separate supervisor store does the supervising and reads statuses.
TEST_P(ServerRule, Case) {
    const ServerCase& c = GetParam();
    PlanServer server;
    // tries reaches the server here. In ARowReleasedByTheSupervisorGetsItsTriesAgain, with tries
    // 2, two failed ends make row 0 Failed, so 2A gets nothing. After the release, one more
    // failure leaves the row Waiting, not Failed.
    const qint64 plan = server.push("shop", c.rows, c.tries);
    std::map<char, std::unique_ptr<ServerStore>> stations;
    stations['1'] = server.open("shop", Logins::station);
    stations['2'] = server.open("shop", Logins::other_station);
    auto supervisor = server.open("shop", Logins::supervisor);
    ASSERT_TRUE(stations['1'] && stations['2'] && supervisor);
    // Both maps are keyed by `who`, as in "1A". claims holds the latest claim of each box and
    // previous the one before it, so a "-" step can replay a stale claim.
    std::map<std::string, Claim> claims, previous;

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + s.who + ")");
        // Steps with an empty `who` never use store, so a null here is never dereferenced.
        ServerStore* store = s.who.empty() ? nullptr : stations[s.who[0]].get();
        const QString box = s.who.empty() ? QString() : QString::fromStdString(s.who.substr(1));
        // std::map::operator[] inserts a default Claim when a key is missing. In
        // AStaleClaimChangesNothing, mark("1A", false, "-") passes the claim from 1A's first take,
        // which give_back already ended.
        const Claim named = s.claim.empty() ? claims[s.who] : s.claim == "-" ? previous[s.who] : claims[s.claim];
        // An empty StoreStatus means the call succeeded. s.ok expects exactly that, and any error
        // must be of kind Refused.
        auto ok = [&](const StoreStatus& r) {
            EXPECT_EQ(!r.has_value(), s.ok) << (r ? r->text.toStdString() : std::string("no error"));
            // Whatever does not fit the row is refused, never a record error.
            if (r) {
                // Kinds are compared as ints so that a failure prints readable numbers.
                EXPECT_EQ(int(r->kind), int(StoreError::Kind::Refused)) << r->text.toStdString();
            }
        };
        switch (s.op) {
            case Step::Take: {
                // An empty take counts only when it has no read error, so "no row" is not confused
                // with a failed query.
                const auto got = store->take(box);
                EXPECT_EQ(got ? got->row : -1, s.row);
                EXPECT_FALSE(store->read_error()) << store->read_error()->text.toStdString();
                if (got) {
                    EXPECT_EQ(got->in_doubt, s.in_doubt);
                    // previous is set before claims is overwritten, so it always holds the claim
                    // just replaced.
                    previous[s.who] = claims[s.who];
                    claims[s.who] = *got;
                }
                break;
            }
            case Step::Mark: ok(store->mark_writing(named)); break;
            case Step::Renew: ok(store->renew(named)); break;
            case Step::End:
                // The capcode text follows plan_csv: row index r is "Row r+1" with capcode 1200301
                // + r, so row 0 gives "1:1200301".
                ok(store->end_attempt(named, {s.end, "told", QString("1:%1").arg(1200301 + named.row), ""}));
                break;
            case Step::GiveBack: ok(store->give_back(named)); break;
            case Step::Settle: ok(store->settle(named, s.how, "read back")); break;
            case Step::GiveUp: ok(store->give_up(s.row, "set aside")); break;
            // Sets every lease of the plan to one second ago on the server's clock, so the next
            // call sees it as run out.
            case Step::Lapse: server.lapse_leases(plan); break;
            case Step::Supervise: ok(supervisor->settle_as_supervisor(s.row, s.admin, "seen")); break;
            case Step::Status: EXPECT_EQ(int(supervisor->row(s.row).status), int(s.status)); break;
        }
    }
}

// Each case's name becomes the test's name, so names must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(PlanServer, ServerRule, ::testing::ValuesIn(server_cases),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return info.param.name; });

// The lease runs from the renewal: a box that renews keeps its row as long
// as it works on it.
TEST(ServerStore, ARenewedLeaseRunsItsWholeLengthAgain) {
    PlanServer server;
    // A lease of 3600 seconds is far longer than the 5 set below, so a renewal shows as a jump
    // past 3000.
    const qint64 plan = server.push("shop", 1, 3, 3600);
    auto store = server.open("shop", Logins::station);
    const Claim claim = *store->take("A");
    auto su = server.superuser();
    // Seconds left on the plan's only row lease, measured on the server's clock and rounded to an
    // integer.
    auto left = [&] {
        auto r = su->exec("SELECT extract(epoch FROM lease_until - now())::integer FROM vx420.plan_rows "
                          "WHERE plan_id = $1",
                          {plan});
        return int(std::get<pg::Result>(r).number(0, 0));
    };
    // The lease is cut to 5 seconds by hand. If renew only added a little time, left() would stay
    // small, so a value over 3000 shows the full hour started again from now.
    ASSERT_FALSE(std::holds_alternative<pg::Error>(
        su->exec("UPDATE vx420.plan_rows SET lease_until = now() + interval '5 seconds' WHERE plan_id = $1", {plan})));
    ASSERT_LE(left(), 5);
    ASSERT_FALSE(store->renew(claim));
    EXPECT_GT(left(), 3000);
    // mark_writing renews the lease as well; the lease is already near an hour, so the check shows
    // the mark did not shorten it.
    ASSERT_FALSE(store->mark_writing(claim));
    EXPECT_GT(left(), 3000);
}

// The record: an attempt's words as the stations and the supervisor see
// them, each box named with its station when it is another's.
TEST(ServerStore, EachAttemptIsSeenWithItsBoxAndItsLastWord) {
    PlanServer server;
    const qint64 plan = server.push("shop", 2);
    auto mine = server.open("shop", Logins::station);
    auto other = server.open("shop", Logins::other_station);
    Claim a = *mine->take("SIM1");
    ASSERT_FALSE(mine->mark_writing(a));
    ASSERT_FALSE(mine->end_attempt(a, {AttemptEnd::Failed, "Verify Error!", "1:1200301", ""}));
    // Row 0 failed once with tries to spare, so the other station's first take gets it again.
    Claim b = *other->take("SIM1");
    ASSERT_EQ(b.row, 0);
    ASSERT_FALSE(other->mark_writing(b));
    server.lapse_leases(plan);

    const RowView seen = mine->row(0);
    EXPECT_EQ(seen.status, RowStatus::InDoubt);
    // Seen from bench1, the box of another station is named with that station; the other station
    // sees its own box as plain "SIM1", as the last check shows.
    EXPECT_EQ(seen.box, "SIM1 at bench2");
    // The failure count and reason come from the first, failed attempt, even though the latest
    // attempt is the one in doubt.
    EXPECT_EQ(seen.failures, 1);
    EXPECT_EQ(seen.reason, "Verify Error!");
    // Attempts are listed oldest first: bench1's failed one, then bench2's, which the lapse left
    // in doubt.
    ASSERT_EQ(seen.attempts.size(), 2u);
    EXPECT_EQ(seen.attempts[0].box, "SIM1");
    EXPECT_EQ(seen.attempts[0].status, "failed");
    EXPECT_EQ(seen.attempts[0].result, "Verify Error!");
    EXPECT_EQ(seen.attempts[1].box, "SIM1 at bench2");
    EXPECT_EQ(seen.attempts[1].status, "in doubt");
    EXPECT_EQ(other->row(0).box, "SIM1");
}

// Boxes of two stations, several on each, all taking at once: every row
// goes to exactly one box and is written once.
TEST(ServerStore, EveryRowGoesToOneBoxWhenManyBoxesTakeAtOnce) {
    PlanServer server;
    // 2 stations with 4 boxes each make 8 threads; the 4 threads of one station share a single
    // store.
    constexpr int rows = 60;
    const qint64 plan = server.push("shop", rows);
    std::vector<std::unique_ptr<ServerStore>> stations;
    stations.push_back(server.open("shop", Logins::station));
    stations.push_back(server.open("shop", Logins::other_station));
    QMutex mutex;
    std::vector<int> written;
    std::vector<QString> problems;
    std::vector<std::thread> boxes;
    for (size_t s = 0; s < stations.size(); ++s) {
        for (int b = 0; b < 4; ++b) {
            boxes.emplace_back([&, s, b] {
                ServerStore& store = *stations[s];
                const QString box = QString("SIM%1").arg(b + 1);
                // A loop ends when take returns nothing; read_error below tells a finished plan
                // apart from a failed query.
                while (const auto claim = store.take(box)) {
                    auto why = store.mark_writing(*claim);
                    // The attempt is ended only if the mark succeeded; otherwise the mark's error
                    // is the one recorded.
                    if (!why) why = store.end_attempt(*claim, {AttemptEnd::Done, "told", "", ""});
                    // written and problems are shared by every thread, so each push happens under
                    // the mutex.
                    QMutexLocker hold(&mutex);
                    written.push_back(claim->row);
                    if (why) problems.push_back(why->text);
                }
                if (const auto e = store.read_error()) {
                    QMutexLocker hold(&mutex);
                    problems.push_back(e->text);
                }
            });
        }
    }
    for (std::thread& t : boxes) t.join();
    // gtest evaluates the streamed message only when the check fails, so front() runs only when
    // problems is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front().toStdString();
    EXPECT_EQ(written.size(), size_t(rows));
    // 60 entries and 60 distinct values means every row was written exactly once.
    EXPECT_EQ(std::set<int>(written.begin(), written.end()).size(), size_t(rows));
    for (const RowView& r : stations[0]->rows()) EXPECT_EQ(r.status, RowStatus::Done);

    auto supervisor = server.connect(Logins::supervisor);
    // The supervisor reads the record through plan_events. 60 'writing' events on 60 distinct rows
    // show that no row was marked twice.
    auto marks = supervisor->exec("SELECT count(*), count(DISTINCT row_index) FROM vx420.plan_events($1, 0) "
                                  "WHERE what = 'writing'",
                                  {plan});
    ASSERT_TRUE(std::holds_alternative<pg::Result>(marks));
    EXPECT_EQ(std::get<pg::Result>(marks).number(0, 0), rows);
    EXPECT_EQ(std::get<pg::Result>(marks).number(0, 1), rows);
}

// The stations' programming log keeps who logged each row as the server
// knows it, and the plan the row belongs to.
TEST(ServerStore, TheLogKeepsEachRowWithTheStationItCameFrom) {
    PlanServer server;
    server.push("shop", 1);
    auto store = server.open("shop", Logins::station);
    LogRow row;
    row.when = QDateTime::fromString("2026-12-13T07:05:28+00:00", Qt::ISODate);
    row.operation = "write";
    row.port = "SIM1";
    row.result = "Transmit Success! | Verify Success!";
    row.capcodes = "1:1200301";
    row.duration_ms = 41230;
    row.label = "Row 1";
    row.plan_row = 1;
    // The row sets no station; the check on column 0 shows the server fills it with the login that
    // appended the row.
    ASSERT_EQ(store->log()->append(row), std::nullopt);

    auto supervisor = server.connect(Logins::supervisor);
    // The timestamp is compared inside SQL, so the check does not depend on how the server formats
    // timestamptz text.
    auto read = supervisor->exec(
        "SELECT l.station, l.operation, l.port, l.result, l.capcodes, l.duration_ms, l.label, l.plan_row, "
        "l.date_time = $1::timestamptz, l.plan_id IS NOT NULL FROM vx420.log_read(0, 10) AS l",
        {"2026-12-13T07:05:28+00:00"});
    ASSERT_TRUE(std::holds_alternative<pg::Result>(read)) << std::get<pg::Error>(read).text().toStdString();
    const pg::Result& r = std::get<pg::Result>(read);
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "bench1");
    EXPECT_EQ(r.text(0, 1), "write");
    EXPECT_EQ(r.text(0, 2), "SIM1");
    EXPECT_EQ(r.text(0, 3), row.result);
    EXPECT_EQ(r.text(0, 4), "1:1200301");
    EXPECT_EQ(r.number(0, 5), 41230);
    EXPECT_EQ(r.text(0, 6), "Row 1");
    EXPECT_EQ(r.number(0, 7), 1);
    EXPECT_TRUE(r.flag(0, 8));
    EXPECT_TRUE(r.flag(0, 9));
}

}  // namespace
}  // namespace vx::test

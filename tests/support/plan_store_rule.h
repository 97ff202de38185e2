// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row rule of every plan store, as a table of attempts and outcomes:
// each case is a script of what boxes ask of the store and what it must
// answer. A test program instantiates it for its store with a rig that
// opens that store over a plan of rows "Row 1" ... "Row n" (row n gives
// capcode.1.address 1200300 + n) and can open it
// again as the next run sees it after the one holding it was killed.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/plan/plan_store.h"

namespace vx::test {

class StoreRig {
public:
    virtual ~StoreRig() = default;
    /// A fresh store over a plan of `rows` rows; a row is left for another
    /// run after `tries` failed pagers.
    virtual PlanStore& open(int rows, int tries) = 0;
    /// The run holding the store is gone without a word (killed, the power
    /// gone); the store as the next run opens it.
    virtual PlanStore& after_kill() = 0;
};

struct StoreRigMaker {
    const char* name;
    std::function<std::unique_ptr<StoreRig>()> make;
};

inline std::ostream& operator<<(std::ostream& os, const StoreRigMaker& m) { return os << m.name; }

/// One step of a script. Boxes are named "A", "B", ...; rows are the
/// plan's indexes (0 is "Row 1").
struct RuleStep {
    enum Op {
        Take,      // box takes: expect row (or -1 for none), and whether in doubt
        Mark,      // box marks its claim writing: expect ok
        End,       // box ends its attempt: end, expect ok
        GiveBack,  // box gives its claim back: expect ok
        Settle,    // box settles its in-doubt claim: how, expect ok
        GiveUp,    // the technician gives up row: expect ok
        Kill,      // the run is killed; the store is opened again
        Stale,     // box's previous claim (before its last take) is used to end: expect refused
        Status,    // row: expect status
    } op;
    std::string box;
    int row = -1;
    bool ok = true;
    AttemptEnd end = AttemptEnd::Done;
    Settlement how = Settlement::Held;
    RowStatus status = RowStatus::Waiting;
    bool in_doubt = false;
};

struct RuleCase {
    const char* name;
    int rows;
    int tries;
    std::vector<RuleStep> steps;
};

inline RuleStep take(std::string box, int row, bool in_doubt = false) {
    return {RuleStep::Take, std::move(box), row, true, AttemptEnd::Done, Settlement::Held, RowStatus::Waiting, in_doubt};
}
inline RuleStep mark(std::string box, bool ok = true) { return {RuleStep::Mark, std::move(box), -1, ok}; }
inline RuleStep end(std::string box, AttemptEnd e, bool ok = true) {
    return {RuleStep::End, std::move(box), -1, ok, e};
}
inline RuleStep give_back(std::string box, bool ok = true) { return {RuleStep::GiveBack, std::move(box), -1, ok}; }
inline RuleStep settle(std::string box, Settlement how, bool ok = true) {
    return {RuleStep::Settle, std::move(box), -1, ok, AttemptEnd::Done, how};
}
inline RuleStep give_up(int row, bool ok = true) { return {RuleStep::GiveUp, "", row, ok}; }
inline RuleStep kill() { return {RuleStep::Kill, ""}; }
inline RuleStep stale(std::string box) { return {RuleStep::Stale, std::move(box), -1, false}; }
inline RuleStep status(int row, RowStatus s) {
    return {RuleStep::Status, "", row, true, AttemptEnd::Done, Settlement::Held, s};
}

inline const std::vector<RuleCase>& row_rule_cases() {
    using E = AttemptEnd;
    using S = RowStatus;
    static const std::vector<RuleCase> cases = {
        {"RowsGoInPlanOrderOneBoxEach", 3, 3,
         {take("A", 0), take("B", 1), take("C", 2), take("D", -1), status(0, S::Taken), mark("A"),
          status(0, S::Writing), end("A", E::Done), status(0, S::Done), take("A", -1)}},
        {"ADoneRowIsNeverTakenAgain", 2, 3,
         {take("A", 0), mark("A"), end("A", E::Done), take("A", 1), mark("A"), end("A", E::Done), take("B", -1),
          kill(), take("A", -1), status(0, S::Done), status(1, S::Done)}},
        {"AFailedRowGoesToTheFrontForAnyBox", 3, 3,
         {take("A", 0), take("B", 1), mark("A"), end("A", E::Failed), status(0, S::Waiting), take("C", 0)}},
        {"ARowIsLeftAfterItsTries", 2, 2,
         {take("A", 0), mark("A"), end("A", E::Failed), take("A", 0), mark("A"), end("A", E::Failed),
          status(0, S::Failed), take("A", 1)}},
        {"ACutOffOrSilentAttemptCountsAgainstNoPager", 2, 1,
         {take("A", 0), mark("A"), end("A", E::CutOff), take("A", 0), mark("A"), end("A", E::NoAnswer),
          take("A", 0), status(0, S::Taken)}},
        {"ARowGivenBackBeforeItsMarkIsNextForAnyBox", 2, 3,
         {take("A", 0), give_back("A"), status(0, S::Waiting), take("B", 0), mark("A", false)}},
        {"NothingWithoutAClaim", 2, 3,
         {mark("A", false), end("A", E::Done, false), take("A", 0), end("A", E::Done, false), give_back("B", false),
          mark("A"), give_back("A", false), status(0, S::Writing)}},
        {"AStaleClaimEndsNothing", 2, 3,
         {take("A", 0), give_back("A"), take("A", 0), stale("A"), mark("A"), end("A", E::Done)}},
        {"ARowTakenAndNotMarkedIsFreeAfterAKill", 2, 3, {take("A", 0), kill(), status(0, S::Waiting), take("B", 0)}},
        {"AMarkedRowIsInDoubtAfterAKillAndGoesToNoOtherBox", 2, 3,
         {take("A", 0), mark("A"), kill(), status(0, S::InDoubt), take("B", 1), take("C", -1), take("A", 0, true)}},
        {"ARowInDoubtHeldByItsPagerIsWrittenAgainOntoIt", 1, 3,
         {take("A", 0), mark("A"), kill(), take("A", 0, true), settle("A", Settlement::Held), status(0, S::Taken),
          mark("A"), end("A", E::Done), status(0, S::Done)}},
        {"ARowInDoubtNotOnItsPagerGoesBackToTheQueue", 2, 3,
         {take("A", 0), mark("A"), kill(), take("A", 0, true), settle("A", Settlement::NotHeld), take("B", 0)}},
        {"ARowInDoubtReadBackInVainStaysInDoubt", 1, 3,
         {take("A", 0), mark("A"), kill(), take("A", 0, true), give_back("A"), status(0, S::InDoubt), take("B", -1),
          take("A", 0, true)}},
        {"ARowInDoubtGivenUpGoesToTheNextPager", 1, 3,
         {take("A", 0), mark("A"), kill(), give_up(0), status(0, S::Waiting), take("B", 0), give_up(0, false)}},
        {"OnlyARowInDoubtCanBeGivenUp", 2, 3,
         {give_up(0, false), take("A", 0), mark("A"), give_up(0, false), end("A", E::Done), give_up(0, false)}},
        {"ARowInDoubtBeingReadBackIsNotGivenUp", 1, 3,
         {take("A", 0), mark("A"), kill(), take("A", 0, true), give_up(0, false), settle("A", Settlement::NotHeld),
          take("A", 0)}},
    };
    return cases;
}

inline void run_rule_case(StoreRig& rig, const RuleCase& c) {
    PlanStore* store = &rig.open(c.rows, c.tries);
    std::map<std::string, Claim> claims, previous;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const RuleStep& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + " (box " + s.box + ")");
        auto ok = [&](const StoreStatus& r) {
            EXPECT_EQ(!r.has_value(), s.ok) << (r ? r->text.toStdString() : std::string("no error"));
        };
        Claim& claim = claims[s.box];
        switch (s.op) {
            case RuleStep::Take: {
                const auto got = store->take(QString::fromStdString(s.box));
                EXPECT_EQ(got ? got->row : -1, s.row);
                // No row is an answer, not a failure to ask.
                const StoreStatus failure = store->take_failure();
                EXPECT_FALSE(failure.has_value()) << failure->text.toStdString();
                if (got) {
                    EXPECT_EQ(got->in_doubt, s.in_doubt);
                    previous[s.box] = claim;
                    claim = *got;
                }
                break;
            }
            case RuleStep::Mark: ok(store->mark_writing(claim)); break;
            case RuleStep::End:
                ok(store->end_attempt(claim, {s.end, "told", QString("1:%1").arg(1200301 + claim.row), ""}));
                break;
            case RuleStep::GiveBack: ok(store->give_back(claim)); break;
            case RuleStep::Settle:
                ok(store->settle(claim, s.how, "read back"));
                claim.in_doubt = false;
                break;
            case RuleStep::GiveUp: ok(store->give_up(s.row, "set aside")); break;
            case RuleStep::Kill:
                store = &rig.after_kill();
                claims.clear();
                break;
            case RuleStep::Stale:
                EXPECT_TRUE(store->end_attempt(previous[s.box], {AttemptEnd::Done, "late", "", ""}).has_value());
                break;
            case RuleStep::Status: EXPECT_EQ(int(store->row(s.row).status), int(s.status)); break;
        }
    }
}

class PlanStoreRule : public ::testing::TestWithParam<StoreRigMaker> {};

TEST_P(PlanStoreRule, EveryCaseOfTheTable) {
    for (const RuleCase& c : row_rule_cases()) {
        SCOPED_TRACE(c.name);
        auto rig = GetParam().make();
        run_rule_case(*rig, c);
    }
}

}  // namespace vx::test

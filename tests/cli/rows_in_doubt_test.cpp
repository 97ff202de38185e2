// SPDX-License-Identifier: GPL-3.0-or-later
// Rows in doubt: a row whose write began and whose end was never recorded
// (the run was killed, the record could not be saved) goes to no other
// pager until the box it was on has read that pager back, or the
// technician has set the pager aside.

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "batch_rig.h"
#include "support/attempts.h"
#include "cli/exit_codes.h"
#include "core/files/batch_results.h"
#include "link/programmer.h"
#include "support/read_only_folder.h"

namespace vx::test {
namespace {

using namespace cli;

/// The record a run killed in the middle of the write of Pager 1 (row 2 of
/// the spreadsheet) on SIM1 leaves.
void leave_row_1_in_doubt(BatchRig& r, const QString& port = "SIM1") {
    Attempt a;
    a.plan_row = 2;
    a.label = "Pager 1";
    a.port = port;
    a.start = QDateTime::currentDateTime();
    ASSERT_FALSE(write_results(r.file("plan.results.csv"), {a}));
}

/// The pager of row 1 as a write cut off after its first bank leaves it:
/// bank 1 holds the row, bank 0 still the factory settings.
void half_written_row_1(SimulatedProgrammer& box) {
    ConfigImage row = start_document().image;
    store_capcode(row, 0, 1200301);
    const SimulatedProgrammer::Bank factory = box.bank(0);
    box.load_pager(row);
    box.bank(0) = factory;
}

TEST(RowsInDoubt, TheBoxItWasOnReadsThePagerBackAndSettlesIt) {
    const struct {
        const char* what;
        bool held;
        const char* first_status;
    } cases[] = {
        {"the pager holds the row in one bank: written again onto it", true, "held by pager"},
        {"the pager holds none of it: the row goes to the next pager", false, "not on pager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BatchRig r;
        leave_row_1_in_doubt(r);
        if (c.held) half_written_row_1(r.boxes.simulator("SIM1"));
        bool settled = false;
        QObject::connect(&r.boxes.programmer("SIM1"), &Programmer::finished, &r.here,
                         [&](const Outcome& o) { settled = settled || (o.plan && o.plan->settled); });
        ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
        EXPECT_TRUE(settled);
        EXPECT_TRUE(r.terminal.errors.contains("row 2 (Pager 1) is in doubt: its write on SIM1 began"))
            << r.terminal.errors.toStdString();
        const std::vector<Attempt> attempts = r.attempts();
        ASSERT_GE(attempts.size(), 11u);
        EXPECT_EQ(status_word(attempts[0].status), c.first_status);
        EXPECT_TRUE(attempts[0].result.startsWith("in doubt: the pager on SIM1 holds")) << attempts[0].result.toStdString();
        const std::map<int, int> done = done_per_row(attempts);
        EXPECT_EQ(done.size(), 10u);
        for (const auto& [row, n] : done) EXPECT_EQ(n, 1) << row;
        // A pager found holding the row gets it again; no other pager does.
        for (size_t i = 1; i < attempts.size(); ++i) {
            if (attempts[i].plan_row == 2 && c.held) {
                EXPECT_EQ(attempts[i].port, "SIM1");
            }
        }
    }
}

TEST(RowsInDoubt, APagerSetAsideGivesItsRowToTheNextPager) {
    BatchRig r;
    leave_row_1_in_doubt(r);
    const QByteArray before = file_content(r.file("plan.results.csv"));
    EXPECT_EQ(r.batch({"--no-wait", "--give-up", "3"}), usage_error);
    EXPECT_TRUE(r.terminal.errors.contains("--give-up 3: row 3 is not in doubt")) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
    EXPECT_EQ(file_content(r.file("plan.results.csv")), before);

    ASSERT_EQ(r.batch({"--no-wait", "--give-up", "2"}), success) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.terminal.errors.contains("row 2 (Pager 1): its pager is set aside; the row goes to the next pager"));
    const std::vector<Attempt> attempts = r.attempts();
    EXPECT_EQ(status_word(attempts[0].status), "set aside");
    EXPECT_EQ(done_per_row(attempts).size(), 10u);
}

// The box a row was on is not in this run: the row waits for it.
TEST(RowsInDoubt, ARowWhoseBoxIsNotInTheRunWaitsForIt) {
    BatchRig r;
    r.options.simulators = 3;
    leave_row_1_in_doubt(r, "SIM3");
    EXPECT_EQ(r.batch({"--no-wait"}), transfer_failed);
    EXPECT_TRUE(r.terminal.errors.contains("SIM3 is not in this run: add it to read that pager back, or set the pager "
                                           "aside with --give-up 2"))
        << r.terminal.errors.toStdString();
    const std::map<int, int> done = done_per_row(r.attempts());
    EXPECT_EQ(done.size(), 9u);
    EXPECT_EQ(done.count(2), 0u);
    EXPECT_TRUE(r.told().last().startsWith("Done 9, failed 0, left 1")) << r.told().last().toStdString();
}

// The record of a written pager that cannot be saved ends the run (exit 6)
// and leaves its row in doubt; the next run reads that pager back, finds
// the row, writes it again onto it, and gives it to no other pager.
TEST(RowsInDoubt, AWrittenPagerWhoseEndCannotBeSavedIsSettledByTheNextRun) {
    BatchRig r;
    QDir().mkdir(r.file("record"));
    const QString results = r.file("record/plan.results.csv");
    std::unique_ptr<ReadOnlyFolder> full;
    bool writing = false;
    QObject::connect(&r.boxes.programmer("SIM1"), &Programmer::step_changed, &r.here,
                     [&](OperationKind step) { writing = step == OperationKind::Write; });
    // Once the first pager's write is under way, the record can no longer
    // be saved: its end is not kept.
    r.pump.on_events = [&] {
        if (writing && !full) full = std::make_unique<ReadOnlyFolder>(r.file("record"));
    };
    const QStringList one_box{"batch", r.file("base.tbl"), r.file("plan.csv"), "--port", "SIM1", "--no-wait",
                              "--results", results};
    EXPECT_EQ(r.run(one_box), file_failed);
    r.pump.on_events = nullptr;
    ASSERT_TRUE(full && full->ok());
    full.reset();
    EXPECT_TRUE(r.terminal.errors.contains("could not be saved")) << r.terminal.errors.toStdString();
    auto kept = std::get<std::vector<Attempt>>(read_results(results));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].status, Attempt::Status::Started);

    ASSERT_EQ(r.run(one_box), success) << r.terminal.errors.toStdString();
    kept = std::get<std::vector<Attempt>>(read_results(results));
    EXPECT_EQ(status_word(kept[0].status), "held by pager");
    EXPECT_EQ(kept[1].plan_row, 2);
    EXPECT_EQ(kept[1].status, Attempt::Status::Done);
    EXPECT_EQ(done_per_row(kept).size(), 10u);
}

}  // namespace
}  // namespace vx::test

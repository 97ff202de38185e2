// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 batch on simulated boxes in the test's own process: a plan of ten
// pagers on two boxes, a box that fails a pager, a batch interrupted and
// run again, boxes started by their keys, and a plan refused before
// anything is written.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

#include "cli/exit_codes.h"
#include "batch_rig.h"
#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "core/files/data_folder.h"
#include "link/programmer.h"
#include "support/csv.h"
#include "support/files.h"

namespace vx::test {
namespace {

using namespace cli;

std::vector<uint32_t> planned(int from = 1, int to = 10) {
    std::vector<uint32_t> out;
    for (int i = from; i <= to; ++i) out.push_back(1200300 + uint32_t(i));
    return out;
}

// Each pager's write reads both banks back whole: the plan's pager is done
// without a verify of its own, unless one is asked for.
TEST(Batch, TenPagersOnTwoBoxesEachWrittenOnceAndRecorded) {
    const struct {
        QStringList more;
        QString result;
        QStringList operations;
    } cases[] = {
        {{}, "Transmit Success!", {"write"}},
        {{"--verify-again"}, "Transmit Success! | Verify Success!", {"verify", "write"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        BatchRig r;
        ASSERT_EQ(r.batch(QStringList{"--no-wait"} + c.more), success) << r.terminal.errors.toStdString();
        std::vector<uint32_t> seen = r.verified;
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, planned());
        const std::vector<Attempt> attempts = r.attempts();
        ASSERT_EQ(attempts.size(), 10u);
        std::map<QString, int> per_box;
        for (const Attempt& a : attempts) {
            EXPECT_EQ(a.status, Attempt::Status::Done);
            EXPECT_EQ(a.result, c.result);
            // Pager n is on row n + 1 of the spreadsheet, under its header.
            EXPECT_EQ(a.capcodes, QString("1:%1").arg(1200300 + a.plan_row - 1));
            EXPECT_EQ(a.label, QString("Pager %1").arg(a.plan_row - 1));
            EXPECT_TRUE(QFileInfo::exists(a.backup_file)) << a.backup_file.toStdString();
            EXPECT_EQ(a.base_table, QFileInfo(r.file("base.tbl")).absoluteFilePath());
            EXPECT_EQ(a.base_sha256.size(), 64);
            ++per_box[a.port];
        }
        EXPECT_EQ(per_box.size(), 2u);  // both boxes worked
        // The log agrees: each row's operations, named by label, row, plan and record.
        const auto rows = r.log();
        const int label = int(log_columns().indexOf("label")), row = int(log_columns().indexOf("plan_row"));
        const int plan = int(log_columns().indexOf("plan")), record = int(log_columns().indexOf("record"));
        std::map<int, QStringList> by_row;
        for (size_t i = 1; i < rows.size(); ++i) by_row[rows[i][row].toInt()] << rows[i][1];
        for (const Attempt& a : attempts) {
            QStringList ops = by_row[a.plan_row];
            ops.sort();
            EXPECT_EQ(ops, c.operations) << a.plan_row;
        }
        EXPECT_EQ(rows[1][label].left(6), "Pager ");
        EXPECT_EQ(rows[1][plan], QFileInfo(r.file("plan.csv")).absoluteFilePath());
        EXPECT_EQ(rows[1][record], QFileInfo(r.file("plan.results.csv")).absoluteFilePath());
        EXPECT_TRUE(r.told().last().startsWith("Done 10, failed 0, left 0 in ")) << r.told().last().toStdString();
    }
}

TEST(Batch, APagerThatFailsGivesItsRowToTheNextPager) {
    BatchRig r;
    // The first pager on SIM2 gives no acknowledgement for its first block.
    r.boxes.simulator("SIM2").add_fault({SimAnswer::Silent, write_block.command, 0, 1});
    ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    const std::vector<Attempt> attempts = r.attempts();
    ASSERT_EQ(attempts.size(), 11u);
    const auto failed = std::find_if(attempts.begin(), attempts.end(),
                                     [](const Attempt& a) { return a.status == Attempt::Status::Failed; });
    ASSERT_NE(failed, attempts.end());
    EXPECT_EQ(failed->port, "SIM2");
    EXPECT_EQ(failed->result, "Transmit Error ! | Transmit Error!");
    // Its row went to the next pager, and was done there.
    const int done_for_row = int(std::count_if(attempts.begin(), attempts.end(), [&](const Attempt& a) {
        return a.plan_row == failed->plan_row && a.status == Attempt::Status::Done;
    }));
    EXPECT_EQ(done_for_row, 1);
    EXPECT_TRUE(r.terminal.errors.contains("SIM2: set the failed pager aside")) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.told().last().startsWith("Done 10, failed 1, left 0")) << r.told().last().toStdString();
}

TEST(Batch, AnInterruptedBatchRunAgainNeverProgramsAFinishedRowTwice) {
    BatchRig r;
    int events = 0;
    r.pump.on_events = [&] {
        if (++events == 60000) std::raise(SIGINT);  // a few pagers into the batch
    };
    EXPECT_EQ(r.batch({"--no-wait"}), 130);
    r.pump.on_events = nullptr;
    const std::vector<Attempt> first = r.attempts();
    const std::vector<int> done_first = done_rows(first);
    ASSERT_FALSE(done_first.empty());
    // The pager cut off is recorded as the log records it.
    const auto cut_off = std::count_if(first.begin(), first.end(), [](const Attempt& a) {
        return a.status == Attempt::Status::Interrupted && a.result.endsWith("interrupted");
    });
    EXPECT_GE(cut_off, 1);
    // The interrupt stops the batch: only the pagers on the two boxes were
    // cut off, none was started after it, and none counts as failed.
    EXPECT_LE(cut_off, 2);
    EXPECT_EQ(first.size(), done_first.size() + size_t(cut_off)) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.told().last().contains(", failed 0, ")) << r.told().last().toStdString();
    EXPECT_TRUE(r.terminal.errors.contains("interrupted; it goes to the next pager")) << r.terminal.errors.toStdString();
    ASSERT_LT(done_first.size(), 10u);

    r.verified.clear();
    ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    const std::vector<Attempt> all = r.attempts();
    // Every row is done once; none done in the first run was tried again.
    std::map<int, int> done;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].status == Attempt::Status::Done) ++done[all[i].plan_row];
        if (i >= first.size()) {
            EXPECT_EQ(std::count(done_first.begin(), done_first.end(), all[i].plan_row), 0) << all[i].plan_row;
        }
    }
    EXPECT_EQ(done.size(), 10u);
    for (const auto& [row, n] : done) EXPECT_EQ(n, 1) << row;
    EXPECT_EQ(r.verified.size(), 10 - done_first.size());
}

TEST(Batch, EachBoxStartsOnItsKeyAndTheEndOfTheInputStops) {
    BatchRig r;
    r.terminal.input = {"1", "2"};
    EXPECT_EQ(r.batch(), transfer_failed);
    EXPECT_TRUE(r.terminal.errors.contains("SIM1: next row 2 (Pager 1: capcode.1.address 1200301): place the pager and press 1"))
        << r.terminal.errors.toStdString();
    std::vector<uint32_t> seen = r.verified;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, planned(1, 2));
    EXPECT_TRUE(r.told().last().startsWith("Done 2, failed 0, left 8")) << r.told().last().toStdString();
}

// Rows are resumed by number: a plan changed since its results were kept
// (a row inserted above a done one) is refused before anything is written.
TEST(Batch, ResultsOfAnotherPlanAreRefused) {
    BatchRig r;
    put_file(r.file("plan.csv"), "label,capcode.1.address\nNurse,1200301\nDoctor,1200302\n");
    ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    put_file(r.file("plan.csv"), "label,capcode.1.address\nPorter,1200303\nNurse,1200301\nDoctor,1200302\n");
    r.boxes.simulator("SIM1").clear_requests();
    EXPECT_EQ(r.batch({"--no-wait"}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("row 2 was done as \"Nurse\" and is now \"Porter\""))
        << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());

    // The same rows under the same labels, but a done row's capcode changed:
    // its pager got another capcode than the plan now gives.
    put_file(r.file("plan.csv"), "label,capcode.1.address\nNurse,1200311\nDoctor,1200302\n");
    EXPECT_EQ(r.batch({"--no-wait"}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("row 2 was done as \"Nurse\" and got capcodes 1:1200301 and now gives 1:1200311"))
        << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
}

// A box whose port will not open is not a pager that failed: its row goes
// to a box that works. Alone, it leaves every row, with the status of a
// programmer that does not answer.
TEST(Batch, ABoxThatDoesNotAnswerGivesItsRowsBackWithoutBlamingAPager) {
    BatchRig r;
    r.boxes.simulator("SIM2").set_open_error("No such file or directory");
    ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    std::vector<uint32_t> seen = r.verified;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, planned());
    for (const Attempt& a : r.attempts()) {
        if (a.port == "SIM2") {
            EXPECT_TRUE(a.result.contains("No such file or directory")) << a.result.toStdString();
        }
    }
    EXPECT_TRUE(r.terminal.errors.contains("SIM2: the box does not answer: ")) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.told().last().startsWith("Done 10, failed 0, left 0")) << r.told().last().toStdString();

    BatchRig alone;
    alone.boxes.simulator("SIM1").set_open_error("No such file or directory");
    EXPECT_EQ(alone.run({"batch", alone.file("base.tbl"), alone.file("plan.csv"), "--port", "SIM1", "--no-wait"}),
              no_programmer);
    EXPECT_EQ(alone.attempts().size(), 1u);
    EXPECT_TRUE(alone.told().last().startsWith("Done 0, failed 0, left 10")) << alone.told().last().toStdString();
}

// Without its record a batch run again would program finished rows twice:
// results that cannot be kept stop it before the first pager.
TEST(Batch, ResultsThatCannotBeKeptStopItBeforeThePagers) {
    BatchRig r;
    EXPECT_EQ(r.batch({"--no-wait", "--results", r.file("no-such-folder/plan.results.csv")}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("could not be saved")) << r.terminal.errors.toStdString();
    EXPECT_EQ(r.batch({"--no-wait", "--results", "-"}), usage_error);
    for (const char* box : {"SIM1", "SIM2"}) EXPECT_TRUE(r.boxes.simulator(box).requests().empty()) << box;

    // The record lost in the middle (here a folder takes the file's place
    // once the first pager is done): no further pager is programmed.
    BatchRig later;
    const QString results = later.file("plan.results.csv");
    QObject::connect(&later.boxes.programmer("SIM1"), &Programmer::finished, &later.here, [&](const Outcome& o) {
        if (done_pager(o) && QFile::remove(results)) QDir().mkdir(results);
    });
    EXPECT_EQ(later.run({"batch", later.file("base.tbl"), later.file("plan.csv"), "--port", "SIM1", "--no-wait"}),
              file_failed);
    EXPECT_EQ(later.verified.size(), 1u);
    EXPECT_TRUE(later.terminal.errors.contains("could not be saved: it is a folder")) << later.terminal.errors.toStdString();
    EXPECT_TRUE(later.told().last().startsWith("Done 1, failed 0, left 9")) << later.told().last().toStdString();
}

// A waiting box starts on its number key, so only nine can wait.
TEST(Batch, MoreThanNineBoxesNeedNoWait) {
    BatchRig r;
    r.options.simulators = 10;
    QStringList args{"batch", r.file("base.tbl"), r.file("plan.csv")};
    for (int i = 1; i <= 10; ++i) args << "--port" << QString("SIM%1").arg(i);
    EXPECT_EQ(r.run(args), usage_error);
    EXPECT_TRUE(r.terminal.errors.contains("use --no-wait")) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
}

TEST(Batch, ARefusedPlanWritesNothing) {
    BatchRig r;
    put_file(r.file("plan.csv"), "label,capcode.1.address,no.such\nA,3000000,1\n");
    EXPECT_EQ(r.batch({"--no-wait"}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("unknown column \"no.such\"")) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
    EXPECT_FALSE(QFileInfo::exists(r.file("plan.results.csv")));
}

}  // namespace
}  // namespace vx::test

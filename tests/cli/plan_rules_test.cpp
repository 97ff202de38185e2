// SPDX-License-Identifier: GPL-3.0-or-later
// What the list batch lets through no more: capcodes given to pagers
// before, another base under the same results, damaged results files, a box
// that fails pager after pager, a done row's pager replaced, and a record
// that tells failed pagers from cut-off attempts and silent boxes.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

#include "batch_rig.h"
#include "cli/exit_codes.h"
#include "core/codings/capcode.h"
#include "core/files/batch_results.h"
#include "core/files/data_folder.h"

namespace vx::test {
namespace {

using namespace cli;

/// A row of the programming log: a write that succeeded on a box.
LogRow write_row(const QString& port, const QString& capcodes, const QString& record = {}, bool rehearsal = false) {
    LogRow row;
    row.when = QDateTime(QDate(2026, 11, 30), QTime(14, 5));
    row.operation = "write";
    row.port = port;
    row.result = "Transmit Success!";
    row.capcodes = capcodes;
    row.label = "Ward 9 porter";
    row.plan = "/plans/ward9.csv";
    row.record = record;
    row.rehearsal = rehearsal;
    return row;
}

TEST(PlanRules, CapcodesGivenBeforeAreRefusedUnlessGivenAgainOnPurpose) {
    const struct {
        const char* what;
        LogRow earlier;
        QStringList more;
        int exit;
    } cases[] = {
        {"a pager of another plan holds it", write_row("/dev/ttyUSB0", "1:1200303"), {}, file_failed},
        {"given again on purpose", write_row("/dev/ttyUSB0", "1:1200303"), {"--reuse-capcodes"}, success},
        {"a rehearsal on a simulated box", write_row("/dev/pts/4", "1:1200303", {}, true), {}, success},
        {"a rehearsal logged before rehearsals were marked", write_row("SIM2", "1:1200303"), {}, success},
        {"this plan's own record", write_row("/dev/ttyUSB0", "1:1200303", "@own"), {}, success},
        {"another record of this plan (results of its own)", write_row("/dev/ttyUSB0", "1:1200303", "@other"), {},
         file_failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BatchRig r;
        LogRow row = c.earlier;
        if (row.record == "@own") row.record = r.file("plan.results.csv");
        if (row.record == "@other") row.record = r.file("plan.old-results.csv");
        ASSERT_FALSE(DataFolder(r.file("data")).append(row));
        EXPECT_EQ(r.batch(QStringList{"--no-wait"} + c.more), c.exit) << r.terminal.errors.toStdString();
        if (c.exit == file_failed) {
            EXPECT_TRUE(r.terminal.errors.contains(
                "row 4 (Pager 3), capcode.1.address: capcode 1200303 was given to a pager before (2026-11-30 14:05, "
                "on /dev/ttyUSB0, Ward 9 porter, plan /plans/ward9.csv): --reuse-capcodes to give it again on purpose"))
                << r.terminal.errors.toStdString();
            EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
        }
    }
}

// The rows of a plan go over the base they were written over.
TEST(PlanRules, AnotherBaseIsRefusedWithTheResultsOfTheFirst) {
    BatchRig r;
    r.terminal.input = {"q"};
    EXPECT_EQ(r.batch(), transfer_failed);  // the record is begun, no pager written
    ConfigImage other = start_document().image;
    store_capcode(other, 1, 1299999);
    put_file(r.file("other.tbl"), bytes_of(other));
    ASSERT_EQ(r.batch({"--no-wait", "--verify-again"}), success);
    const QStringList args{"batch", r.file("other.tbl"), r.file("plan.csv"), "--port", "SIM1", "--no-wait"};
    EXPECT_EQ(r.run(args), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("were kept over the base [" + QFileInfo(r.file("base.tbl")).absoluteFilePath() +
                                           "], and this run's base is [" + QFileInfo(r.file("other.tbl")).absoluteFilePath() +
                                           "], another table"))
        << r.terminal.errors.toStdString();
    EXPECT_EQ(r.run(args + QStringList{"--results", r.file("other.results.csv")}), success)
        << r.terminal.errors.toStdString();
}

// A results file that cannot be read exactly is refused as it is: a
// finished row read as anything else would go to a second pager.
TEST(PlanRules, DamagedResultsAreRefusedAndLeftAsTheyAre) {
    const QByteArray header = "plan_row,label,port,start,end,status,result,capcodes,backup_file,base_table,base_sha256\r\n";
    const QByteArray good = "2,Pager 1,SIM1,2026-12-13T09:00:00+00:00,2026-12-13T09:00:12+00:00,done,Transmit Success!,1:1200301,,,\r\n";
    const struct {
        const char* what;
        QByteArray line;
        const char* told;
    } cases[] = {
        {"a status in capitals", "3,Pager 2,SIM1,2026-12-13T09:00:00+00:00,,Done,,,,,\r\n", "line 3 has an unknown status (\"Done\")"},
        {"a status with a blank", "3,Pager 2,SIM1,2026-12-13T09:00:00+00:00,,done ,,,,,\r\n", "line 3 has an unknown status (\"done \")"},
        {"a row that is no number", "x,Pager 2,SIM1,2026-12-13T09:00:00+00:00,,done,,,,,\r\n", "line 3 names no plan row (\"x\")"},
        {"a time that is no time", "3,Pager 2,SIM1,yesterday,,done,,,,,\r\n", "line 3 has no start time (\"yesterday\")"},
        {"not UTF-8", "3,Pager \xFF,SIM1,2026-12-13T09:00:00+00:00,,done,,,,,\r\n", "they are not UTF-8 text"},
        {"a cell too few", "3,Pager 2,SIM1,2026-12-13T09:00:00+00:00,,done,,,\r\n", "line 3 has 9 cells where the header names 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BatchRig r;
        const QByteArray damaged = header + good + c.line;
        put_file(r.file("plan.results.csv"), damaged);
        EXPECT_EQ(r.batch({"--no-wait"}), file_failed);
        EXPECT_TRUE(r.terminal.errors.contains(c.told)) << r.terminal.errors.toStdString();
        EXPECT_EQ(file_content(r.file("plan.results.csv")), damaged);
        EXPECT_TRUE(r.boxes.simulator("SIM1").requests().empty());
    }
    // Semicolons, as the plan reader takes them.
    BatchRig r;
    QByteArray semicolons = header + good;
    semicolons.replace(',', ';');
    put_file(r.file("plan.results.csv"), semicolons);
    EXPECT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    EXPECT_EQ(r.attempts().size(), 10u);  // row 2 was done before
}

// A box that fails pager after pager is the suspect: its rows are finished
// by the other boxes, and it stops taking rows.
TEST(PlanRules, ABoxThatFailsEveryPagerStopsAndTheOthersFinishItsRows) {
    BatchRig r;
    r.options.simulators = 3;
    r.boxes.simulator("SIM3").load_pager(start_document().image);
    r.boxes.simulator("SIM3").add_fault({SimAnswer::WrongAck, write_block.command});
    EXPECT_EQ(r.batch({"--no-wait", "--port", "SIM3"}), success) << r.terminal.errors.toStdString();
    const std::vector<Attempt> attempts = r.attempts();
    int failed_on_sim3 = 0;
    std::map<int, std::vector<QString>> boxes_of_row;
    for (const Attempt& a : attempts) {
        boxes_of_row[a.plan_row].push_back(a.port);
        if (a.port == "SIM3") {
            EXPECT_EQ(a.status, Attempt::Status::Failed);
            ++failed_on_sim3;
        }
    }
    EXPECT_EQ(failed_on_sim3, 3);
    // A row failed on SIM3 went to another box, never straight back.
    for (const auto& [row, ports] : boxes_of_row) {
        EXPECT_EQ(std::count(ports.begin(), ports.end(), "SIM3"), ports.size() > 1 ? 1 : 0) << row;
    }
    EXPECT_EQ(done_rows(attempts).size(), 10u);
    EXPECT_TRUE(r.terminal.errors.contains(
        "SIM3: set the failed pager aside; it failed 3 pagers in a row: check its cradle and cable; it takes no more rows"))
        << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.told().last().startsWith("Done 10, failed 3, left 0")) << r.told().last().toStdString();
}

// The record tells a pager that failed from a box that did not answer, and
// the totals count only the failed pagers.
TEST(PlanRules, TheRecordTellsFailedPagersFromSilentBoxes) {
    BatchRig r;
    r.boxes.simulator("SIM2").set_open_error("No such file or directory");
    r.boxes.simulator("SIM1").add_fault({SimAnswer::WrongAck, write_block.command, 0, 1});
    ASSERT_EQ(r.batch({"--no-wait"}), success) << r.terminal.errors.toStdString();
    std::map<QString, int> words;
    for (const Attempt& a : r.attempts()) ++words[status_word(a.status)];
    EXPECT_EQ(words["no answer"], 1);
    EXPECT_EQ(words["failed"], 1);
    EXPECT_EQ(words["done"], 10);
    EXPECT_TRUE(r.told().last().startsWith("Done 10, failed 1, left 0")) << r.told().last().toStdString();
}

TEST(PlanRules, ADoneRowGoesToAReplacementPager) {
    BatchRig r;
    ASSERT_EQ(r.batch({"--no-wait"}), success);
    EXPECT_EQ(r.batch({"--no-wait", "--redo", "4"}), success) << r.terminal.errors.toStdString();
    EXPECT_TRUE(r.terminal.errors.contains("row 4 (Pager 3): its pager is replaced; the row goes to the next pager"));
    std::vector<QString> row_4;
    for (const Attempt& a : r.attempts())
        if (a.plan_row == 4) row_4.push_back(status_word(a.status));
    EXPECT_EQ(row_4, (std::vector<QString>{"replaced", "done"}));
    EXPECT_EQ(r.batch({"--no-wait", "--redo", "99"}), usage_error);
    EXPECT_TRUE(r.terminal.errors.contains("--redo 99: there is no row 99")) << r.terminal.errors.toStdString();
}

// A plan checked without boxes, as batch checks it, and the customer's list
// of the pagers that went out.
TEST(PlanRules, PlanCheckAndReport) {
    BatchRig r;
    const QStringList check{"plan", "check", r.file("base.tbl"), r.file("plan.csv")};
    EXPECT_EQ(r.run(check), success) << r.terminal.errors.toStdString();
    EXPECT_EQ(r.terminal.output, "The plan [" + r.file("plan.csv") + "] can be programmed: 10 pager(s).\n");
    EXPECT_FALSE(QFileInfo::exists(r.file("plan.results.csv")));
    ASSERT_FALSE(DataFolder(r.file("data")).append(write_row("/dev/ttyUSB0", "1:1200305")));
    EXPECT_EQ(r.run(check), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("capcode 1200305 was given to a pager before")) << r.terminal.errors.toStdString();
    EXPECT_EQ(r.run(check + QStringList{"--reuse-capcodes"}), success);
    put_file(r.file("bad.csv"), "label,capcode.1.address\nA,1200301\nB,1200301\n");
    EXPECT_EQ(r.run({"plan", "check", r.file("base.tbl"), r.file("bad.csv")}), file_failed);
    EXPECT_TRUE(r.terminal.errors.contains("capcode 1200301 would be in 2 pagers")) << r.terminal.errors.toStdString();

    ASSERT_EQ(r.batch({"--no-wait", "--reuse-capcodes"}), success);
    ASSERT_EQ(r.batch({"--no-wait", "--reuse-capcodes", "--redo", "3"}), success);
    EXPECT_EQ(r.run({"plan", "report", r.file("plan.results.csv")}), success);
    const QStringList lines = QString::fromUtf8(r.terminal.output_bytes).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11) << r.terminal.output_bytes.toStdString();  // the header and ten pagers
    EXPECT_EQ(lines[0], "label,capcodes,date,box,result");
    EXPECT_EQ(lines.filter("Pager 2,").size(), 1);  // the replaced pager is not listed
    EXPECT_TRUE(lines.filter("Pager 2,").first().startsWith("Pager 2,1:1200302,"));
}

}  // namespace
}  // namespace vx::test

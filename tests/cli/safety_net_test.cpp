// SPDX-License-Identifier: GPL-3.0-or-later
// The command line keeps the window's safety net: a backup of every read
// and of every image about to be written, and a row in the programming log
// for every operation.

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "support/csv.h"
#include "support/files.h"

namespace vx::test {
namespace {

using namespace cli;

struct NetRig : CliRig {
    QStringList backups() const {
        return QDir(dir.filePath("data/backups")).entryList({"*.tbl"}, QDir::Files, QDir::Name);
    }
    std::vector<QStringList> log() const {
        return parse_csv(QString::fromUtf8(file_content(dir.filePath("data/programming-log.csv"))));
    }
    QString column(const QStringList& row, const char* name) const {
        return row.value(int(log_columns().indexOf(name)));
    }
};

TEST(CommandLineSafetyNet, ReadWriteRepeatedWriteAndVerifyLeaveBackupsAndRows) {
    NetRig r;
    ConfigImage file = start_document().image;
    file[0xD8B] = 0xFE;
    store_capcode(file, 0, 1200000);
    const QString table = r.file("batch.tbl");
    put_file(table, bytes_of(file));
    // A pager as the program writes it, in bandwidth mode: its table opens
    // as it was read.
    ConfigImage pager = file;
    store_capcode(pager, 0, 1100000);
    r.box().load_pager(open_table_image(pager, start_document()).doc.image);

    ASSERT_EQ(r.run({"read", "--port", "SIM", "-o", r.file("read.tbl")}), success);
    r.box().bank(0)[0x02E] = 21;  // the pager's tone changed behind the program
    ASSERT_EQ(r.run({"verify", r.file("read.tbl"), "--port", "SIM"}), differences);
    ASSERT_EQ(r.run({"write", table, "--port", "SIM"}), success);
    r.terminal.input = {"", "", "q"};
    ASSERT_EQ(r.run({"write", table, "--port", "SIM", "--repeat"}), success);

    const QStringList b = r.backups();
    ASSERT_EQ(b.size(), 5) << b.join(" ").toStdString();
    EXPECT_EQ(b.filter(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d{6}_read_1100000\\.tbl$")).size(), 1);
    EXPECT_EQ(b.filter("_write_1200000").size(), 2);  // the single write and the first of the batch
    EXPECT_EQ(b.filter("_write_1200001").size(), 1);
    EXPECT_EQ(b.filter("_write_1200002").size(), 1);
    // A write's backup is the image about to be written, in PC characters.
    const QString first = r.dir.filePath("data/backups/" + b.filter("_write_1200000").first());
    EXPECT_EQ(file_content(first).size(), 4106);

    const auto rows = r.log();
    ASSERT_EQ(rows.size(), 1u + 1 + 1 + 3 + 1);
    EXPECT_EQ(rows[0], log_columns());
    QStringList operations, results;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), log_columns().size());
        operations << r.column(rows[i], "operation");
        results << r.column(rows[i], "result");
        EXPECT_EQ(r.column(rows[i], "port"), "SIM");
    }
    EXPECT_EQ(operations, QStringList({"read", "verify", "write", "write", "write", "write"}));
    EXPECT_EQ(results[0], "Read Sucess!");
    EXPECT_EQ(results[1].toStdString(), "Verify Error: alerts.tone Music 1 -> Music 5");
    EXPECT_EQ(results.mid(2), QStringList(4, "Transmit Success!"));
    const QStringList& write = rows[3];
    EXPECT_EQ(r.column(write, "firmware"), "3.10");
    EXPECT_EQ(r.column(write, "type"), "POCSAG 1200 BPS");
    EXPECT_EQ(r.column(write, "capcodes"), "1:1200000");
    EXPECT_EQ(r.column(rows[5], "capcodes"), "1:1200001");
    EXPECT_EQ(r.column(write, "frequency"), "454.0000 MHz");
    EXPECT_EQ(r.column(write, "table_file"), table);
    EXPECT_TRUE(QFile::exists(r.column(write, "backup_file")));
    EXPECT_TRUE(r.column(write, "backup_file").contains("_write_1200000"));
    EXPECT_NE(r.column(write, "backup_file"), r.column(rows[4], "backup_file"));
}

TEST(CommandLineSafetyNet, AFailedBackupNeverStopsTheOperation) {
    NetRig r;
    put_file(r.file("data"), "not a folder");  // the data folder cannot be made
    EXPECT_EQ(r.run({"read", "--port", "SIM", "-o", r.file("read.tbl")}), success);
    EXPECT_TRUE(r.terminal.errors.contains("could not be made")) << r.terminal.errors.toStdString();
    EXPECT_EQ(file_content(r.file("read.tbl")).size(), 4106);
}

}  // namespace
}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The safety net's folder: backups named by time, operation and capcode
// that never take each other's name, their pruning, and a programming log
// whose rows stay whole when two programs append at once.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/files/data_folder.h"
#include "core/loading.h"
#include "support/csv.h"
#include "support/files.h"

namespace vx {
namespace {

using test::file_content;
using test::parse_csv;

TEST(Backups, NamedByTimeOperationAndCapcodeNeverTakingAName) {
    QTemporaryDir dir;
    DataFolder folder(dir.filePath("data"));
    ConfigImage image = start_document().image;
    store_capcode(image, 0, 1234567);
    const QDateTime when(QDate(2026, 12, 13), QTime(14, 15, 2));
    const auto first = folder.save_backup(image, "read", when);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(QFileInfo(first.path).fileName(), "2026-12-13_141502_read_1234567.tbl");
    EXPECT_EQ(file_content(first.path), test::bytes_of(image));
    const auto second = folder.save_backup(image, "read", when);
    EXPECT_EQ(QFileInfo(second.path).fileName(), "2026-12-13_141502_read_1234567-2.tbl");
    EXPECT_EQ(QDir(folder.backup_folder()).entryList(QDir::Files).size(), 2);  // no stray temporaries
}

// Counts what Qt would print on the terminal while it lives.
struct TerminalWarnings {
    TerminalWarnings() { previous = qInstallMessageHandler(&count); }
    ~TerminalWarnings() { qInstallMessageHandler(previous); }
    static void count(QtMsgType, const QMessageLogContext&, const QString&) { ++printed; }
    static inline int printed = 0;
    QtMessageHandler previous;
};

TEST(Backups, ANameTakenInAnyFormIsPassedOverQuietly) {
    QTemporaryDir dir;
    DataFolder folder(dir.filePath("data"));
    const ConfigImage image = start_document().image;
    const QDateTime when(QDate(2026, 12, 13), QTime(14, 15, 2));
    ASSERT_TRUE(QDir().mkpath(folder.backup_folder()));
    const QString first = folder.backup_folder() + "/2026-12-13_141502_write_1234567.tbl";
    // A dangling link holds the first name: it exists only as a link.
    ASSERT_TRUE(QFile::link(dir.filePath("gone.tbl"), first));
    TerminalWarnings warnings;
    const auto b = folder.save_backup(image, "write", when);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(QFileInfo(b.path).fileName(), "2026-12-13_141502_write_1234567-2.tbl");
    EXPECT_EQ(file_content(b.path), test::bytes_of(image));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone.tbl")));  // nothing written through the link
    EXPECT_EQ(warnings.printed, 0);
}

TEST(Backups, PruningKeepsAYearAndTheNewestThousand) {
    const ConfigImage image = start_document().image;
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
    // A thousand backups of the last weeks, and older ones beyond them: a
    // year old stays, older goes.
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    for (int i = 0; i < 1000; ++i) folder.save_backup(image, "read", now.addSecs(-60 * i));
    for (int d : {365, 366, 500}) folder.save_backup(image, "read", now.addDays(-d));
    EXPECT_EQ(folder.prune_backups(now), 2);
    const QStringList kept = QDir(folder.backup_folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), 1001);
    EXPECT_EQ(kept.first().left(17), now.addDays(-365).toString("yyyy-MM-dd_HHmmss"));

    // The newest thousand stay whatever their age.
    QTemporaryDir many_dir;
    DataFolder many(many_dir.path());
    for (int i = 0; i < 1003; ++i) many.save_backup(image, "write", now.addDays(-400).addSecs(-i));
    EXPECT_EQ(many.prune_backups(now), 3);
    const QStringList left = QDir(many.backup_folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left.size(), 1000);
    EXPECT_EQ(left.last().left(17), now.addDays(-400).toString("yyyy-MM-dd_HHmmss"));
}

TEST(ProgrammingLog, RowsAreQuotedAndTheHeaderComesFirst) {
    EXPECT_EQ(csv_row({"a", "b,c", "say \"hi\"", "two\nlines", ""}),
              "a,\"b,c\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    LogRow row;
    row.when = QDateTime(QDate(2026, 12, 13), QTime(14, 15, 2));
    row.operation = "read";
    row.result = "Read Sucess!";
    ASSERT_FALSE(folder.append(row));
    ASSERT_FALSE(folder.append(row));
    const auto rows = parse_csv(QString::fromUtf8(file_content(folder.log_path())));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], log_columns());
    EXPECT_EQ(rows[1], log_fields(row));
    EXPECT_EQ(rows[1][0], log_time(row.when));
    EXPECT_EQ(log_time(QDateTime(QDate(2026, 12, 13), QTime(7, 5, 28), Qt::UTC)),
              "2026-12-13T07:05:28+00:00");
    EXPECT_EQ(log_time(QDateTime(QDate(2026, 12, 13), QTime(7, 5, 28), Qt::OffsetFromUTC, -19800)),
              "2026-12-13T07:05:28-05:30");
}

// A log begun before a column was added stays readable as it was: kept
// under a name of its own, and a new log begins with today's columns.
TEST(ProgrammingLog, AnOlderLogIsKeptWholeWhenTheColumnsChange) {
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    const QByteArray older =
        "date_time,operation,port,result\r\n2025-01-02T03:04:05,read,COM 3,Read Sucess!\r\n";
    test::put_file(folder.log_path(), older);
    LogRow row;
    row.when = QDateTime::currentDateTime();
    row.operation = "write";
    row.label = "Ward 4";
    row.plan_row = 7;
    ASSERT_FALSE(folder.append(row));
    EXPECT_EQ(file_content(dir.filePath("programming-log.1.csv")), older);
    const auto rows = parse_csv(QString::fromUtf8(file_content(folder.log_path())));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], log_columns());
    EXPECT_EQ(rows[1].mid(11, 2), QStringList({"Ward 4", "7"}));
}

TEST(ProgrammingLog, TwoProgramsAppendingAtOnceLeaveWholeRows) {
    QTemporaryDir dir;
    QProcess a, b;
    a.start(LOG_WRITER, {dir.path(), "500", "a"});
    b.start(LOG_WRITER, {dir.path(), "500", "b"});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    const auto rows = parse_csv(QString::fromUtf8(file_content(DataFolder(dir.path()).log_path())));
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows[0], log_columns());
    int from_a = 0, from_b = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), log_columns().size()) << i;
        const QString port = rows[i][2];
        EXPECT_TRUE(rows[i][3].endsWith("\nof " + port)) << rows[i][3].toStdString();
        (port == "a" ? from_a : from_b) += 1;
    }
    EXPECT_EQ(from_a, 500);
    EXPECT_EQ(from_b, 500);
}

}  // namespace
}  // namespace vx

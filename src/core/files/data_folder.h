// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The safety net kept in the user's data folder: a backup table file of
// every pager read, of every image about to be written (before the first
// erase) and of unsaved edits at exit, and the programming log, one CSV row
// per operation. Several programs may run at once (the window and command
// lines on other programmer boxes): a row is appended whole under a lock,
// and a backup never takes an existing name. Failing to keep either never
// stops an operation; the caller tells the user why.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/files/csv.h"
#include "core/image/config_image.h"

namespace vx {

/// One row of the programming log.
struct LogRow {
    QDateTime when;
    /// read, write, verify, firmware or link.
    QString operation;
    QString port;
    /// The messages the user saw, in order.
    QString result;
    QString firmware;   // the version ("3.10"), when known
    QString type_text;  // the pager's type text, when known
    /// The enabled capcodes ("1:1234567 3:0001234").
    QString capcodes;
    QString frequency;  // "454.0000 MHz"
    QString table_file;
    QString backup_file;
    qint64 duration_ms = 0;
    /// A pager of a plan: its label and its row in the plan (0: none), the
    /// plan, and the record its rows are kept in (the results file).
    QString label;
    int plan_row = 0;
    QString plan, record;
    /// The box was simulated: a rehearsal, no pager got the capcodes.
    bool rehearsal = false;
};

/// Where the rows of the programming log go: the log file in the user's
/// data folder, or another (a plan's server keeps one for all stations).
class ProgrammingLog {
public:
    virtual ~ProgrammingLog() = default;
    /// Appends a row; why it could not be appended, or nothing.
    virtual std::optional<QString> append(const LogRow& row) = 0;
};

/// The log's columns, its header row.
const QStringList& log_columns();

/// A time as the log writes it: "2026-12-13T07:05:28+00:00".
QString log_time(const QDateTime& when);
/// The fields of a log row, in column order.
QStringList log_fields(const LogRow& row);

/// The capcodes a log row records: the enabled slots with their capcodes.
QString enabled_capcodes(const ConfigImage& image);

/// The user's data folder of the program (~/.local/share/Tern Harbor/vx420),
/// where the window and the command line alike keep backups and the log.
/// The application's name must be set first.
QString user_data_path();

class DataFolder : public ProgrammingLog {
public:
    /// path is the user's data folder (QStandardPaths::AppDataLocation).
    explicit DataFolder(QString path) : path_(std::move(path)) {}

    QString path() const { return path_; }
    QString backup_folder() const;
    QString log_path() const;

    /// A backup kept: its path, or why it could not be kept.
    struct Backup {
        QString path;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    /// Saves a backup table named by time, operation and first capcode
    /// ("2026-12-13_141502_read_1234567.tbl"; "-2", "-3" ... when taken).
    Backup save_backup(const ConfigImage& image, const QString& operation,
                       const QDateTime& when = QDateTime::currentDateTime());

    /// Removes backups older than 365 days, keeping the newest 1000 in any
    /// case. Returns how many were removed.
    int prune_backups(const QDateTime& now = QDateTime::currentDateTime());

    /// Appends a row (and the header, to a new log), flushed. A log whose
    /// header names other columns (one written before a column was added)
    /// is kept as it is under a name of its own, and a new one is begun.
    /// Why the row could not be appended, or nothing.
    std::optional<QString> append(const LogRow& row) override;

private:
    void keep_older_log() const;

    QString path_;
};

}  // namespace vx

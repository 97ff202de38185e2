// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/field_catalogue.h"
#include "core/files/csv.h"
#include "core/catalogue/field_values.h"
#include "core/codings/capcode.h"

namespace vx {

namespace {

// Age alone never removes a backup among the newest keep_newest.
constexpr int keep_days = 365;
constexpr int keep_newest = 1000;
// The format is 17 characters long, which is what taken_at reads back from the start of a backup's
// name.
const char* const stamp_format = "yyyy-MM-dd_HHmmss";


/// When a backup was taken, from its name (what pruning goes by).
QDateTime taken_at(const QFileInfo& file) {
    // Names that do not begin with a parsable stamp fall back to the file's modification time.
    const QDateTime t = QDateTime::fromString(file.fileName().left(17), stamp_format);
    return t.isValid() ? t : file.lastModified();
}

}  // namespace

const QStringList& log_columns() {
    // The order must match log_fields. keep_older_log compares the whole header row byte for byte,
    // so any change here starts a new log file.
    static const QStringList columns = {"date_time",  "operation",   "port",        "result",
                                        "firmware",   "type",        "capcodes",    "frequency",
                                        "table_file", "backup_file", "duration_ms", "label",
                                        "plan_row",   "plan",        "record",      "rehearsal"};
    return columns;
}


QString log_time(const QDateTime& when) {
    // ISO 8601 with the offset from UTC, so that rows written in another
    // time zone, or across a change of summer time, still sort and compare.
    const int offset = when.offsetFromUtc();
    // For example, an offset of -18000 s gives 300 minutes and "-05:00". An offset of 19800 s
    // gives 330 minutes and "+05:30".
    const int minutes = std::abs(offset) / 60;
    return when.toString("yyyy-MM-ddTHH:mm:ss") + (offset < 0 ? "-" : "+") +
           QString("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

QStringList log_fields(const LogRow& r) {
    // A plan_row of 0 and a rehearsal of false are written as empty cells.
    return {log_time(r.when), r.operation, r.port, r.result, r.firmware, r.type_text,
            r.capcodes, r.frequency, r.table_file, r.backup_file, QString::number(r.duration_ms),
            r.label, r.plan_row ? QString::number(r.plan_row) : QString(), r.plan, r.record,
            r.rehearsal ? QString("yes") : QString()};
}

QString enabled_capcodes(const ConfigImage& image) {
    QStringList out;
    // Only slots that pass the get_bits test on their record are listed, numbered from 1, as
    // slot:capcode joined by spaces.
    for (int slot = 0; slot < capcode_slots; ++slot)
        if (image.get_bits(capcode_record(slot), 0, 1))
            out << QString("%1:%2").arg(slot + 1).arg(
                       QString::fromStdString(capcode_text(capcode_in_slot(image, slot))));
    return out.join(' ');
}

QString user_data_path() {
    // The path depends on the application's name, so that name must already be set.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataFolder::backup_folder() const { return path_ + "/backups"; }
QString DataFolder::log_path() const { return path_ + "/programming-log.csv"; }

DataFolder::Backup DataFolder::save_backup(const ConfigImage& image, const QString& operation,
                                           const QDateTime& when) {
    const QString folder = backup_folder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) return {{}, "The folder [" + folder + "] could not be made"};
    // The temporary file sits in the backup folder itself, because a hard link cannot cross file
    // systems. Its name does not end in .tbl, so pruning never sees it. Auto-removal deletes only
    // the temporary name; the linked name keeps the data.
    QTemporaryFile temp(folder + "/.backup-XXXXXX");
    temp.setAutoRemove(true);
    if (!temp.open() || temp.write(reinterpret_cast<const char*>(image.bytes().data()), image_size) !=
                            image_size ||
        !temp.flush())
        return {{}, "A backup could not be written in [" + folder + "]: " + temp.errorString()};
    // For example, this gives "2026-12-13_141502_read_1234567". The same base is used with "-2",
    // "-3" and so on appended.
    const QString base = when.toString(stamp_format) + "_" + operation + "_" +
                         QString::fromStdString(capcode_text(capcode_in_slot(image, 0)));
    // The backup takes its name by a hard link, which never replaces
    // anything: a name that exists in any form (a file, a dangling link, one
    // another program took a moment ago) fails at once, and the next
    // suffix is tried.
    const QByteArray from = QFile::encodeName(temp.fileName());
    // The names tried run from base.tbl through base-999.tbl.
    for (int n = 1; n < 1000; ++n) {
        const QString name = folder + "/" + base + (n > 1 ? QString("-%1").arg(n) : "") + ".tbl";
        if (::link(from.constData(), QFile::encodeName(name).constData()) == 0) return {name, {}};
        // Any failure other than an existing name, such as no permission or a file system without
        // hard links, stops at once with the system's words.
        if (errno != EEXIST)
            return {{}, "A backup could not be named in [" + folder + "]: " +
                            QString::fromLocal8Bit(std::strerror(errno))};
    }
    return {{}, "A backup could not be named in [" + folder + "]"};
}

int DataFolder::prune_backups(const QDateTime& now) {
    // Only regular files ending in .tbl are listed, so the temporary files are left alone.
    QFileInfoList files = QDir(backup_folder()).entryInfoList({"*.tbl"}, QDir::Files);
    // The list is sorted newest first. taken_at parses the name again on every comparison.
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return taken_at(a) > taken_at(b);
    });
    int removed = 0;
    // The first keep_newest entries are skipped whatever their age. Beyond them, a file more than
    // 365 days older than now is removed. A removal that fails is not counted.
    for (qsizetype i = keep_newest; i < files.size(); ++i)
        if (taken_at(files[i]).daysTo(now) > keep_days && QFile::remove(files[i].filePath()))
            ++removed;
    return removed;
}

void DataFolder::keep_older_log() const {
    QFile f(log_path());
    if (!f.open(QIODevice::ReadOnly)) return;
    // readLine keeps the line ending, so a header written by csv_row compares equal only with its
    // CR LF intact.
    const QByteArray header = f.readLine();
    f.close();
    // A missing or empty log is left as it is; append then writes the header into it.
    if (header.isEmpty() || header == csv_row(log_columns())) return;
    // Rows of other columns stay readable in a file of their own.
    for (int n = 1; n < 1000; ++n) {
        // The first unused number is taken. If every rename fails, the log stays where it is and
        // new rows follow its old header.
        const QString older = path_ + QString("/programming-log.%1.csv").arg(n);
        if (!QFile::exists(older) && QFile::rename(log_path(), older)) return;
    }
}

std::optional<QString> DataFolder::append(const LogRow& row) {
    // The folder must exist before the lock file can be made beside the log.
    if (!QDir().mkpath(path_)) return QString("The folder [" + path_ + "] could not be made");
    QLockFile lock(log_path() + ".lock");
    // A lock older than 10 s counts as stale and can be taken over. tryLock waits up to 10 s for
    // another holder.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000)) return QString("The programming log is locked by another program");
    // This runs under the lock, so two programs never both rename the old log or both write a
    // header.
    keep_older_log();
    QFile f(log_path());
    if (!f.open(QIODevice::Append))
        return "The programming log [" + log_path() + "] could not be written: " + f.errorString();
    QByteArray text;
    // The header goes only into an empty file. The file is opened for appending, so size() is its
    // current length.
    if (f.size() == 0) text += csv_row(log_columns());
    text += csv_row(log_fields(row));
    // The header and the row are handed to one write together.
    if (f.write(text) != text.size() || !f.flush())
        return "The programming log [" + log_path() + "] could not be written: " + f.errorString();
    return std::nullopt;
}

}  // namespace vx

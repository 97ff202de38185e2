// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/batch_results.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "core/files/batch_plan.h"
#include "core/files/csv.h"
#include "core/files/data_folder.h"
#include "core/files/safe_save.h"
#include "core/files/strict_json.h"

namespace vx {

namespace {

// Indexed by the Status value: the nine words follow the enum's order, Started to Replaced. A
// status added to the enum needs its word at the same place, or status_word and read_results_file
// disagree.
const char* const status_words[] = {"started",    "done",        "failed",    "held by pager", "not on pager",
                                    "set aside",  "interrupted", "no answer", "replaced"};

/// The columns before the base was recorded and rows were named by their
/// row in the spreadsheet.
const QStringList& old_columns() {
    // The nine columns of the old format. A file is read as old only when its header is exactly
    // these, with no kept columns.
    static const QStringList columns = {"plan_row", "label", "port", "start", "end", "status",
                                        "result", "capcodes", "backup_file"};
    return columns;
}

// Any bad line refuses the whole file, and the file is left as it is.
QString line_error(const QString& path, int line, const QString& what) {
    return QString("The results [%1] cannot be read exactly: line %2 %3. They are left as they are; "
                   "mend the line or give the run results of its own.")
        .arg(path)
        .arg(line)
        .arg(what);
}

// An empty end reads as an invalid QDateTime, meaning no end was recorded. An empty start, or any
// text that is not an ISO date and time, gives nullopt.
std::optional<QDateTime> time_of(const QString& text, bool may_be_empty) {
    if (text.isEmpty()) return may_be_empty ? std::optional<QDateTime>(QDateTime()) : std::nullopt;
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t;
}

}  // namespace

QString status_word(Attempt::Status s) { return status_words[int(s)]; }

const QStringList& result_columns() {
    // Eleven columns: the old nine, then base_table and base_sha256.
    static const QStringList columns = old_columns() + QStringList{"base_table", "base_sha256"};
    return columns;
}

// completeBaseName drops only the last suffix: "plans/a.b.CSV" gives "plans/a.b.results.csv",
// while "ward4.txt" keeps its suffix and gives "ward4.txt.results.csv".
QString results_path_for(const QString& plan_path) {
    const QFileInfo plan(plan_path);
    const QString base = plan.suffix().compare("csv", Qt::CaseInsensitive) == 0
                             ? plan.completeBaseName()
                             : plan.fileName();
    return plan.dir().filePath(base + ".results.csv");
}

// Hashes the image bytes alone, so two bases with byte-equal images share a hash whatever their
// file names.
QString base_sha256(const Document& base) {
    const auto bytes = base.image.bytes();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                 QCryptographicHash::Sha256)
            .toHex());
}

std::variant<Results, QString> read_results_file(const QString& path) {
    Results results;
    QFile file(path);
    // A missing file gives empty Results, as a first run of the plan would have.
    if (!file.exists()) return results;
    if (!file.open(QIODevice::ReadOnly))
        return "The results [" + path + "] could not be read: " + file.errorString();
    const QByteArray bytes = file.readAll();
    if (!is_utf8(bytes)) return "The results [" + path + "] cannot be read exactly: they are not UTF-8 text. They are left as they are.";
    const QString text = QString::fromUtf8(bytes);
    const auto read = read_csv_rows(text, delimiter_of(text.section('\n', 0, 0)));
    if (const auto* why = std::get_if<QString>(&read)) return "The results [" + path + "] are not CSV: " + *why;
    const auto& rows = std::get<std::vector<CsvRow>>(read);
    // An empty file is read as a record with no attempts.
    if (rows.empty()) return results;
    const QStringList& header = rows[0].cells;
    // Current when the header begins with the eleven result columns; any columns after them are
    // the plan's kept columns.
    const bool current = header.mid(0, result_columns().size()) == result_columns();
    results.old_numbering = header == old_columns();
    if (!current && !results.old_numbering)
        return "The results [" + path + "] are not the results of a plan (their first line is not " +
               result_columns().join(',') + ")";
    if (current) results.kept_columns = header.mid(result_columns().size());
    // Every row must have exactly the header's number of cells, kept columns included.
    const int width = int(header.size());
    for (size_t i = 1; i < rows.size(); ++i) {
        const QStringList& r = rows[i].cells;
        const int line = rows[i].line;
        if (r.size() != width)
            return line_error(path, line, QString("has %1 cells where the header names %2").arg(r.size()).arg(width));
        Attempt a;
        bool number = false;
        // plan_row must be a whole number of 1 or more: "0" or "x" refuses the file.
        a.plan_row = r[0].toInt(&number);
        if (!number || a.plan_row < 1) return line_error(path, line, "names no plan row (\"" + r[0] + "\")");
        a.label = r[1];
        a.port = r[2];
        const auto start = time_of(r[3], false), end = time_of(r[4], true);
        if (!start) return line_error(path, line, "has no start time (\"" + r[3] + "\")");
        if (!end) return line_error(path, line, "has an end that is no time (\"" + r[4] + "\")");
        a.start = *start;
        a.end = *end;
        // Matched exactly, letter case included; the word's position in the array becomes the
        // Status.
        const auto* word = std::find(std::begin(status_words), std::end(status_words), r[5]);
        if (word == std::end(status_words)) return line_error(path, line, "has an unknown status (\"" + r[5] + "\")");
        a.status = Attempt::Status(word - std::begin(status_words));
        a.result = r[6];
        a.capcodes = r[7];
        a.backup_file = r[8];
        // Old-format attempts leave base_table, base_sha256 and kept empty, so results_misfit
        // skips the base check for them.
        if (current) {
            a.base_table = r[9];
            a.base_sha256 = r[10];
            a.kept = r.mid(result_columns().size());
        }
        results.attempts.push_back(a);
    }
    return results;
}

// Drops kept_columns and old_numbering, keeping only the attempts.
std::variant<std::vector<Attempt>, QString> read_results(const QString& path) {
    auto read = read_results_file(path);
    if (auto* why = std::get_if<QString>(&read)) return *why;
    return std::move(std::get<Results>(read).attempts);
}

std::optional<QString> write_results(const QString& path, const std::vector<Attempt>& attempts,
                                     const QStringList& kept_columns) {
    // Always writes the current header, so an old-format file read and saved again comes out in
    // the current format.
    QByteArray text = csv_row(result_columns() + kept_columns);
    for (const Attempt& a : attempts) {
        // Each attempt's kept values are padded with empty cells and cut to the kept columns. With
        // two kept columns, an attempt without values gets two empty cells, so every line matches
        // the header's width.
        QStringList kept = a.kept;
        while (kept.size() < kept_columns.size()) kept << QString();
        text += csv_row(QStringList{QString::number(a.plan_row), a.label, a.port, log_time(a.start),
                                    a.end.isValid() ? log_time(a.end) : QString(), status_word(a.status), a.result,
                                    a.capcodes, a.backup_file, a.base_table, a.base_sha256} +
                        kept.mid(0, kept_columns.size()));
    }
    return save_whole(path, text);
}

// Only Done attempts count, and a row is listed once however many are done, in the order its first
// done attempt appears.
std::vector<int> done_rows(const std::vector<Attempt>& attempts) {
    std::vector<int> rows;
    for (const Attempt& a : attempts)
        if (a.status == Attempt::Status::Done && std::find(rows.begin(), rows.end(), a.plan_row) == rows.end())
            rows.push_back(a.plan_row);
    return rows;
}

std::optional<QString> results_misfit(const Plan& plan, const Document& base, const QString& base_name,
                                      const std::vector<Attempt>& attempts, const QString& results_path) {
    // The rows go over the base they were written over: another frequency
    // or firmware row would make pagers of one plan unlike.
    const QString sha = base_sha256(base);
    for (const Attempt& a : attempts)
        if (!a.base_sha256.isEmpty() && a.base_sha256 != sha)
            return QString("The results [%1] were kept over the base %2, and this run's base is %3, another "
                           "table: a run over another base needs results of its own.")
                .arg(results_path, a.base_table.isEmpty() ? QString("of another run") : "[" + a.base_table + "]",
                     "[" + base_name + "]");
    // The pointers point into plan.rows and stay valid while the plan is unchanged during this
    // call.
    QHash<int, const PlanRow*> by_number;
    for (const PlanRow& r : plan.rows) by_number.insert(r.number, &r);
    // The first row of the plan that no longer fits is told, whichever box
    // recorded its attempt first.
    std::vector<const Attempt*> by_row;
    for (const Attempt& a : attempts) by_row.push_back(&a);
    // stable_sort keeps the file's order among attempts of one row; the loop returns at the first
    // misfit, so the lowest plan row is reported.
    std::stable_sort(by_row.begin(), by_row.end(),
                     [](const Attempt* x, const Attempt* y) { return x->plan_row < y->plan_row; });
    for (const Attempt* each : by_row) {
        const Attempt& a = *each;
        // A done row is skipped, and a row in doubt waits for its own
        // pager: either must still be the row it was.
        const bool started = a.status == Attempt::Status::Started;
        // Only Done and Started attempts are checked; rows with other statuses are written again
        // anyway, so their change does no harm.
        if (a.status != Attempt::Status::Done && !started) continue;
        const PlanRow* row = by_number.value(a.plan_row);
        QString now;
        if (!row) now = "is no longer in the plan";
        else if (row->label != a.label) now = QString("is now \"%1\"").arg(row->label);
        else if (const QString gives = enabled_capcodes(row_document(base, *row).image);
                 !started && gives != a.capcodes)
            now = QString("got capcodes %1 and now gives %2").arg(a.capcodes, gives);
        if (!now.isEmpty())
            return QString("The results [%1] are of another plan: row %2 was %3 as \"%4\" and %5. "
                           "A changed plan needs results of its own.")
                .arg(results_path)
                .arg(a.plan_row)
                .arg(started ? "begun" : "done")
                .arg(a.label)
                .arg(now);
    }
    return std::nullopt;
}

}  // namespace vx

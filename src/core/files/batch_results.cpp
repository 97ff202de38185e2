// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/batch_results.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/files/batch_plan.h"
#include "core/files/csv.h"
#include "core/files/data_folder.h"
#include "core/files/safe_save.h"

namespace vx {

namespace {

const char* const status_words[] = {"started", "done", "failed", "held by pager", "not on pager", "set aside"};

}  // namespace

QString status_word(Attempt::Status s) { return status_words[int(s)]; }

const QStringList& result_columns() {
    static const QStringList columns = {"plan_row", "label", "port", "start", "end", "status",
                                        "result", "capcodes", "backup_file"};
    return columns;
}

QString results_path_for(const QString& plan_path) {
    const QFileInfo plan(plan_path);
    const QString base = plan.suffix().compare("csv", Qt::CaseInsensitive) == 0
                             ? plan.completeBaseName()
                             : plan.fileName();
    return plan.dir().filePath(base + ".results.csv");
}

std::variant<std::vector<Attempt>, QString> read_results(const QString& path) {
    std::vector<Attempt> attempts;
    QFile file(path);
    if (!file.exists()) return attempts;
    if (!file.open(QIODevice::ReadOnly))
        return "The results [" + path + "] could not be read: " + file.errorString();
    const auto read = read_csv(QString::fromUtf8(file.readAll()));
    if (const auto* why = std::get_if<QString>(&read)) return "The results [" + path + "] are not CSV: " + *why;
    const auto& rows = std::get<std::vector<QStringList>>(read);
    if (rows.empty() || rows[0] != result_columns())
        return "The results [" + path + "] are not the results of a plan (their first line is not " +
               result_columns().join(',') + ")";
    for (size_t i = 1; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        if (r.size() != result_columns().size())
            return QString("The results [%1] have a broken line %2").arg(path).arg(i + 1);
        Attempt a;
        a.plan_row = r[0].toInt();
        a.label = r[1];
        a.port = r[2];
        a.start = QDateTime::fromString(r[3], Qt::ISODate);
        a.end = QDateTime::fromString(r[4], Qt::ISODate);
        const auto* word = std::find(std::begin(status_words), std::end(status_words), r[5]);
        a.status = word == std::end(status_words) ? Attempt::Status::Failed
                                                  : Attempt::Status(word - std::begin(status_words));
        a.result = r[6];
        a.capcodes = r[7];
        a.backup_file = r[8];
        attempts.push_back(a);
    }
    return attempts;
}

std::optional<QString> write_results(const QString& path, const std::vector<Attempt>& attempts) {
    QByteArray text = csv_row(result_columns());
    for (const Attempt& a : attempts)
        text += csv_row({QString::number(a.plan_row), a.label, a.port, log_time(a.start),
                         a.end.isValid() ? log_time(a.end) : QString(), status_word(a.status), a.result,
                         a.capcodes, a.backup_file});
    return save_whole(path, text);
}

std::vector<int> done_rows(const std::vector<Attempt>& attempts) {
    std::vector<int> rows;
    for (const Attempt& a : attempts)
        if (a.status == Attempt::Status::Done && std::find(rows.begin(), rows.end(), a.plan_row) == rows.end())
            rows.push_back(a.plan_row);
    return rows;
}

std::optional<QString> results_misfit(const Plan& plan, const Document& base,
                                      const std::vector<Attempt>& attempts, const QString& results_path) {
    // The first row of the plan that no longer fits is told, whichever box
    // recorded its attempt first.
    std::vector<const Attempt*> by_row;
    for (const Attempt& a : attempts) by_row.push_back(&a);
    std::stable_sort(by_row.begin(), by_row.end(),
                     [](const Attempt* x, const Attempt* y) { return x->plan_row < y->plan_row; });
    for (const Attempt* each : by_row) {
        const Attempt& a = *each;
        // A done row is skipped, and a row in doubt waits for its own
        // pager: either must still be the row it was.
        const bool started = a.status == Attempt::Status::Started;
        if (a.status != Attempt::Status::Done && !started) continue;
        const auto row = std::find_if(plan.rows.begin(), plan.rows.end(),
                                      [&](const PlanRow& r) { return r.number == a.plan_row; });
        QString now;
        if (row == plan.rows.end()) now = "is no longer in the plan";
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

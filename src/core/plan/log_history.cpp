// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan/log_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "core/codings/capcode.h"
#include "core/files/batch_plan.h"
#include "core/files/csv.h"

namespace vx {

namespace {

/// A port of the program's own simulated boxes, as rows written before the
/// rehearsal column name them.
bool simulated_name(const QString& port) {
    // The pattern is anchored, so "SIM" and "SIM2" match while "SIMX" and "COM3" do not. It is
    // built once for all calls.
    static const QRegularExpression sim("^SIM\\d*$");
    return sim.match(port).hasMatch();
}

QString same_file(const QString& path) {
    const QFileInfo f(path);
    // Canonical paths resolve links and ".." but exist only for existing files, so a missing file
    // falls back to its absolute path. Two spellings of one existing file then compare equal.
    return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
}

}  // namespace

std::variant<std::vector<GivenCapcode>, QString> FileLogHistory::given_except(const QString& record) {
    std::vector<GivenCapcode> given;
    // With no record, own stays empty and no row is left out as this plan's own.
    const QString own = record.isEmpty() ? QString() : same_file(record);
    // Every matching file is read, in name order. One that cannot be opened or parsed fails the
    // whole lookup.
    const QStringList logs = QDir(data_path_).entryList({"programming-log*.csv"}, QDir::Files, QDir::Name);
    for (const QString& name : logs) {
        QFile file(QDir(data_path_).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return "The programming log [" + file.fileName() + "] could not be read: " + file.errorString();
        const auto read = read_csv(QString::fromUtf8(file.readAll()));
        if (const auto* why = std::get_if<QString>(&read))
            return "The programming log [" + file.fileName() + "] is not CSV: " + *why;
        const auto& rows = std::get<std::vector<QStringList>>(read);
        if (rows.empty()) continue;
        const QStringList& header = rows[0];
        // Columns are found by header name, so a log without a column, such as one from before it
        // was added, reads as empty there.
        auto at = [&](const QStringList& row, const char* column) {
            const qsizetype i = header.indexOf(column);
            return i >= 0 && i < row.size() ? row[i] : QString();
        };
        for (size_t r = 1; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            if (at(row, "operation") != "write" || !at(row, "result").contains("Transmit Success!")) continue;
            if (at(row, "rehearsal") == "yes" || simulated_name(at(row, "port"))) continue;
            // Rows of this plan's own record are skipped by comparing resolved paths.
            if (!own.isEmpty() && !at(row, "record").isEmpty() && same_file(at(row, "record")) == own) continue;
            // "1:1200301 2:1200900" gives 1200301 and 1200900, the text after each first colon. A
            // slot without a colon gives an empty number, which fails toUInt and is skipped.
            for (const QString& slot : at(row, "capcodes").split(' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                const uint capcode = slot.section(':', 1).toUInt(&ok);
                if (!ok) continue;
                given.push_back({capcode, QDateTime::fromString(at(row, "date_time"), Qt::ISODate), at(row, "label"),
                                 at(row, "plan"), at(row, "port")});
            }
        }
    }
    return given;
}

QStringList capcodes_given_before(const Plan& plan, const Document& base, const PlanCheck& check,
                                  const std::vector<GivenCapcode>& given, const QString& reuse_hint) {
    // This keeps the latest write for each capcode; on equal times the first one seen stays. The
    // pointers point into given.
    QHash<uint32_t, const GivenCapcode*> latest;
    for (const GivenCapcode& g : given) {
        const GivenCapcode*& kept = latest[g.capcode];
        if (!kept || g.when > kept->when) kept = &g;
    }
    QStringList bad;
    for (const PlanRow& row : plan.rows) {
        const ConfigImage image = row_document(base, row).image;
        // Slots are named from 1, so slot 0 is capcode.1.address. A slot whose record reads 0 at
        // bit 0, or whose setting the check found shared, is not looked up.
        for (int slot = 0; slot < capcode_slots; ++slot) {
            const QString setting = QString("capcode.%1.address").arg(slot + 1);
            if (!image.get_bits(capcode_record(slot), 0, 1) || check.shared.contains(setting)) continue;
            const GivenCapcode* before = latest.value(capcode_in_slot(image, slot));
            if (!before) continue;
            QStringList earlier{before->when.toString("yyyy-MM-dd HH:mm"), "on " + before->port};
            if (!before->label.isEmpty()) earlier << before->label;
            earlier << (before->plan.isEmpty() ? QString("a single write") : "plan " + before->plan);
            // %5 lists the time, the port, the label if any, and the plan or "a single write"; the
            // hint fills %6.
            bad << QString("row %1%2, %3: capcode %4 was given to a pager before (%5): %6")
                       .arg(row.number)
                       .arg(row.label.isEmpty() ? QString() : " (" + row.label + ")")
                       .arg(setting)
                       .arg(QString::fromStdString(capcode_text(before->capcode)))
                       .arg(earlier.join(", "), reuse_hint);
        }
    }
    return bad;
}

}  // namespace vx

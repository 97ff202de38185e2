// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/batch_plan.h"

#include <QHash>
#include <map>

#include "core/catalogue/field_values.h"
#include "core/files/csv.h"
#include "core/files/strict_json.h"

namespace vx {

namespace {

const QString label_column = QStringLiteral("label");

QString cell_name(const PlanRow& row, const Field& f) {
    return QString("row %1%2, %3")
        .arg(row.number)
        .arg(row.label.isEmpty() ? QString() : " (" + row.label + ")")
        .arg(QString::fromStdString(f.name));
}

/// Stores the row's cells into doc; the reason for each cell that does not fit.
QStringList apply_cells(Document& doc, const PlanRow& row) {
    QStringList bad;
    for (const auto& [field, text] : row.cells)
        if (const auto why = store_shown_value(*field, text, doc.image))
            bad << cell_name(row, *field) + ": \"" + text + "\": " + QString::fromStdString(*why);
    return bad;
}

}  // namespace

std::variant<Plan, QStringList> read_plan(const QByteArray& bytes, const Document& base, PlanCheck check) {
    if (!is_utf8(bytes)) return QStringList{"the plan is not UTF-8 text"};
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // as spreadsheets save it
    const QChar delimiter = delimiter_of(text.section('\n', 0, 0));
    const auto read = read_csv(text, delimiter);
    if (const auto* why = std::get_if<QString>(&read)) return QStringList{"the plan is not CSV: " + *why};
    const auto& lines = std::get<std::vector<QStringList>>(read);
    if (lines.empty()) return QStringList{"the plan is empty"};

    // The header: the label and the settings, each once.
    Plan plan;
    QStringList bad;
    int label_at = -1;
    QStringList seen;
    for (int c = 0; c < lines[0].size(); ++c) {
        const QString name = lines[0][c].trimmed();
        if (seen.contains(name)) bad << "column " + name + " is given twice";
        seen << name;
        if (name == label_column) {
            label_at = c;
            plan.columns.push_back(nullptr);
        } else if (const Field* f = find_field(name.toStdString())) {
            plan.columns.push_back(f);
        } else {
            bad << "unknown column \"" + name + "\" (vx420 fields lists the settings)";
            plan.columns.push_back(nullptr);
        }
    }
    if (!bad.isEmpty()) return bad;

    // The rows: every cell fits its setting, every row's frequency is taken.
    std::map<const Field*, std::map<std::string, std::vector<int>>> values;
    for (size_t r = 1; r < lines.size(); ++r) {
        const QStringList& line = lines[r];
        PlanRow row;
        row.number = int(r);
        if (line.size() != int(plan.columns.size())) {
            bad << QString("row %1 has %2 cells where the header names %3")
                       .arg(r)
                       .arg(line.size())
                       .arg(plan.columns.size());
            continue;
        }
        if (label_at >= 0) row.label = line[label_at].trimmed();
        for (int c = 0; c < line.size(); ++c)
            if (plan.columns[size_t(c)] && !line[c].trimmed().isEmpty())
                row.cells.emplace_back(plan.columns[size_t(c)], line[c].trimmed());
        Document doc = base;
        const QStringList cells = apply_cells(doc, row);
        bad << cells;
        if (cells.isEmpty()) {
            Document checked = doc;
            const EntryResult f = reapply_frequency(checked);
            if (!f.message.empty())
                bad << QString("row %1, frequency.receive: the window refuses the frequency: %2")
                           .arg(row.number)
                           .arg(QString::fromStdString(f.message).replace("\r\n", " "));
            for (const auto& [field, text] : row.cells)
                values[field][show_value(*field, doc.image)].push_back(row.number);
        }
        plan.rows.push_back(std::move(row));
    }
    if (plan.rows.empty() && bad.isEmpty()) bad << "the plan has no rows";
    if (!check.allow_repeats)
        for (const auto& [field, by_value] : values)
            for (const auto& [value, rows] : by_value) {
                if (rows.size() < 2) continue;
                QStringList numbers;
                for (int n : rows) numbers << QString::number(n);
                bad << QString("%1 %2 is in rows %3 (--allow-repeats for a column meant to be shared)")
                           .arg(QString::fromStdString(field->name), QString::fromStdString(value),
                                numbers.join(", "));
            }
    if (!bad.isEmpty()) return bad;
    return plan;
}

Document row_document(const Document& base, const PlanRow& row) {
    Document doc = base;
    apply_cells(doc, row);
    return doc;
}

QStringList row_settings(const PlanRow& row) {
    QStringList settings;
    for (const auto& [field, text] : row.cells) settings << QString::fromStdString(field->name) + " " + text;
    return settings;
}

QString row_summary(const PlanRow& row) {
    const QStringList settings = row_settings(row);
    const QString what = settings.isEmpty() ? QString("the base table") : settings.join(", ");
    return row.label.isEmpty() ? what : row.label + ": " + what;
}

}  // namespace vx

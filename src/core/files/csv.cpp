// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/csv.h"

namespace vx {

// A field is quoted only when it holds the delimiter, a quote, CR or LF, and any quote inside it
// is doubled. For example, with ',' the fields a"b and c give "a""b",c followed by CR LF. An empty
// list still gives a bare CR LF.
QByteArray csv_row(const QStringList& fields, QChar delimiter) {
    QStringList out;
    for (const QString& f : fields) {
        const bool quote = f.contains(delimiter) || f.contains('"') || f.contains('\n') || f.contains('\r');
        out << (quote ? "\"" + QString(f).replace("\"", "\"\"") + "\"" : f);
    }
    return out.join(delimiter).toUtf8() + "\r\n";
}

QChar delimiter_of(const QString& header_line) {
    // For example, "a;b" gives ';' but "a;b,c" gives ','. A line with neither, including an empty
    // one, gives ','.
    return header_line.contains(';') && !header_line.contains(',') ? QChar(';') : QChar(',');
}

std::variant<std::vector<QStringList>, QString> read_csv(const QString& text, QChar delimiter) {
    auto read = read_csv_rows(text, delimiter);
    // The reason is passed on unchanged. On success the line numbers are dropped and only the
    // cells are kept.
    if (auto* why = std::get_if<QString>(&read)) return *why;
    std::vector<QStringList> rows;
    for (CsvRow& r : std::get<std::vector<CsvRow>>(read)) rows.push_back(std::move(r.cells));
    return rows;
}

// The parser is a single pass with four pieces of state. quoted is true inside quotes. was_quoted
// marks that the current field had quotes, so only a delimiter or a line end may follow it. line
// counts every LF, including those inside quoted fields. row_line holds the line on which the
// current row began.
std::variant<std::vector<CsvRow>, QString> read_csv_rows(const QString& text, QChar delimiter) {
    std::vector<CsvRow> rows;
    QStringList row;
    QString field;
    bool quoted = false, was_quoted = false;
    int line = 1, row_line = 1;
    auto end_row = [&] {
        row << field;
        // A line with nothing on it yields one empty, unquoted field and is skipped. A line
        // holding just "" is kept as one empty cell, and a line holding "," is kept as two empty
        // cells.
        if (!(row.size() == 1 && row[0].isEmpty() && !was_quoted)) rows.push_back({row_line, row});
        row.clear();
        field.clear();
        was_quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes gives one quote, and the second is skipped. A
                // single quote closes the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Lines are counted inside quoted fields too, so rows after a multi-line field
                // still carry the text's own line numbers. A CR inside quotes is kept in the
                // field.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"') {
            // A quote may open a field only at its start: ab"c is refused.
            if (!field.isEmpty() || was_quoted)
                return QString("line %1: a quote inside an unquoted field").arg(line);
            quoted = was_quoted = true;
        } else if (c == delimiter) {
            row << field;
            field.clear();
            was_quoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the LF ends the row
        } else if (c == '\n') {
            end_row();
            // The next row begins on the line after this LF.
            row_line = ++line;
        } else if (was_quoted) {
            // After a closing quote only a delimiter or a line end may come: "a"b is refused.
            return QString("line %1: text after a quoted field").arg(line);
        } else {
            field += c;
        }
    }
    // The line reported is the last line of the text, not the line where the quote opened.
    if (quoted) return QString("line %1: a quoted field is not closed").arg(line);
    // A last row without a line break is still kept. Text ending in LF leaves the field and row
    // empty, so no extra row is added.
    if (!field.isEmpty() || !row.isEmpty() || was_quoted) end_row();
    return rows;
}

}  // namespace vx

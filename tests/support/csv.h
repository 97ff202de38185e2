// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back a CSV file as RFC 4180 writes it: fields separated by commas,
// quoted where they hold a comma, a quote (doubled) or a line break; rows
// ending in CR LF.

#include <QString>
#include <QStringList>
#include <vector>

namespace vx::test {

inline std::vector<QStringList> parse_csv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            any = false;
            ++i;
        } else {
            field += c;
        }
    }
    if (any) {
        row << field;
        rows.push_back(row);  // a last row without its line end: torn
    }
    return rows;
}

}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV as RFC 4180 has it: fields separated by a delimiter (a comma, or the
// semicolon that spreadsheets in many countries write), quoted where they
// hold the delimiter, a quote (doubled) or a line break; rows ending in
// CR LF (a lone LF is taken too).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace vx {

/// A row as CSV, ending in CR LF.
QByteArray csv_row(const QStringList& fields, QChar delimiter = ',');

/// The rows of a CSV text, or why it is not CSV ("line 4: a quote inside
/// an unquoted field"). Empty lines are left out.
std::variant<std::vector<QStringList>, QString> read_csv(const QString& text, QChar delimiter = ',');

/// A row with the line it starts on (the first line is 1).
struct CsvRow {
    int line = 0;
    QStringList cells;
};

/// The rows of a CSV text with their lines, or why it is not CSV.
std::variant<std::vector<CsvRow>, QString> read_csv_rows(const QString& text, QChar delimiter = ',');

/// The delimiter a header line uses: a semicolon when it has one and no
/// comma, else a comma.
QChar delimiter_of(const QString& header_line);

}  // namespace vx

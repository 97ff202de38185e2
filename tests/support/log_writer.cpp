// SPDX-License-Identifier: GPL-3.0-or-later
// vx420_log_writer FOLDER ROWS TAG: appends ROWS rows to the programming log
// in FOLDER, each naming TAG and its number, as a program busy programming
// pagers would; two of them run at once in a test.

#include <QCoreApplication>
#include <QStringList>

#include "core/files/data_folder.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    vx::DataFolder folder(args[1]);
    const int rows = args[2].toInt();
    for (int i = 0; i < rows; ++i) {
        vx::LogRow row;
        row.when = QDateTime::currentDateTime();
        row.operation = "write";
        row.port = args[3];
        // Quotes, commas and a line break, so that a torn row would show.
        row.result = QString("Transmit Success!, \"pager\" %1\nof %2").arg(i).arg(args[3]);
        row.capcodes = QString("1:%1").arg(1000000 + i);
        if (folder.append(row)) return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the manual page: its text with each command's usage line and
// option list taken from the command table, so that they never drift from
// what the program parses and what `vx420 help COMMAND` says.
//   vx420_manual TEMPLATE OUTPUT

#include <QFile>
#include <cstdio>

#include "cli/command_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vx420_manual TEMPLATE OUTPUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vx420_manual: %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    const auto page = vx::cli::fill_manual(QString::fromUtf8(in.readAll()));
    if (page.index() == 1) {
        std::fprintf(stderr, "vx420_manual: %s\n", qPrintable(std::get<1>(page)));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(std::get<0>(page).toUtf8()) < 0) {
        std::fprintf(stderr, "vx420_manual: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

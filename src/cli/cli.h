// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: read, write, verify and query pagers, and show,
// compare, export and import table files, without a window.

#include <QString>
#include <QStringList>

namespace vx {
class Boxes;
class Pump;
}  // namespace vx

namespace vx::cli {

class Terminal;

/// Whether a word names a command (the program then runs without a window).
bool is_command(const QString& word);
/// The commands' names, in the order the help lists them.
QStringList command_names();

/// What a command runs with: the terminal, the pump the boxes' waits go
/// through, and the boxes (tests give theirs, with simulated boxes on a
/// virtual clock; otherwise the command makes them from its options).
struct Context {
    Terminal& terminal;
    Pump& pump;
    Boxes* boxes = nullptr;
    /// The user's data folder for backups and the programming log; none
    /// when empty.
    QString data_path;
};

/// Runs the command line (the arguments after the program's name); returns
/// the exit status.
int run(const QStringList& args, Context& context);

}  // namespace vx::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command's result goes: standard output for "-" (and
// /dev/stdout), otherwise a file saved whole. An output that is one of the
// command's own input files is refused (an export over its table would
// replace the table with JSON), and so is anything that exists but is not a
// regular file.

#include <QByteArray>
#include <QString>

#include "cli/commands.h"

namespace vx::cli {

/// Whether the path means standard output.
bool is_standard_output(const QString& path);

/// Whether the result can go to the path: standard output, or a regular
/// file (new or old) in a folder that exists and takes files, and none of
/// the command's inputs; told on standard error when it cannot. Asked
/// before a pager is read, so that nothing is read for nowhere.
bool output_usable(Invocation& in, const QString& path);

/// Writes the command's result; false (told on standard error) when it is
/// refused or cannot be written.
bool write_output(Invocation& in, const QString& path, const QByteArray& bytes);

}  // namespace vx::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option's value that is itself an option: "--port --help" forgot the
// port, but a parser takes "--help" as its value and goes on (the window
// would open with a port named "--help"). Both the window's options and the
// commands refuse it as a usage error.

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx::cli {

/// Looks at the arguments as the parser got them (the program's name
/// first) for an option of `options` that takes a value and is followed by
/// an option ("-" is a value: standard input or output). Returns the error
/// to tell ("Missing value after '--port': '--help' is an option."), or an
/// empty string. A value joined with "=" ("--output=-x.tbl") leaves no
/// doubt and is taken as written; so is everything after "--".
QString option_taken_as_value(const QStringList& arguments,
                              const QList<QCommandLineOption>& options);

}  // namespace vx::cli

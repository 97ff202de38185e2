// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_values.h"

namespace vx::cli {

namespace {

// The ways an option that takes a value is written with its value in the
// next argument: "--name" for every name, "-n" for a one-letter name.
QStringList spellings_with_a_value(const QList<QCommandLineOption>& options) {
    QStringList out;
    for (const QCommandLineOption& o : options) {
        if (o.valueName().isEmpty()) continue;
        for (const QString& name : o.names()) {
            out << "--" + name;
            if (name.size() == 1) out << "-" + name;
        }
    }
    return out;
}

// A negative number ("--simulators -1") is a value, wrong or not: its own
// check says what the option takes.
bool is_an_option(const QString& argument) {
    return argument.startsWith('-') && argument != "-" && !(argument.size() > 1 && argument[1].isDigit());
}

}  // namespace

QString option_taken_as_value(const QStringList& arguments,
                              const QList<QCommandLineOption>& options) {
    const QStringList with_value = spellings_with_a_value(options);
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--") break;
        if (with_value.contains(arguments[i]) && is_an_option(arguments[i + 1]))
            return QString("Missing value after '%1': '%2' is an option.")
                .arg(arguments[i], arguments[i + 1]);
    }
    return {};
}

}  // namespace vx::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands and their options, each written once: a command's name,
// usage, help and the options it takes; an option's names, value, help and
// the check and store of its value. Parsing, `vx420 help COMMAND` and the
// option lists of the manual page all come from here, so that an option is
// added in one place.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "cli/commands.h"

namespace vx::cli {

struct OptionEntry {
    /// The long name ("port"); short is a one-letter name or 0.
    const char* name;
    char short_name = 0;
    /// The value's name in help ("P"), or nullptr for a switch.
    const char* value = nullptr;
    const char* help = "";
    /// Checks the values given (each time the option was given) and stores
    /// them in the invocation; why not (a usage error), or nothing.
    std::function<std::optional<QString>(Invocation&, const QStringList& values)> take;
    /// Another option this one goes with ("repeat" for --increase).
    const char* goes_with = nullptr;
    /// An option this one cannot be given with ("db" for --results: a
    /// plan on a server keeps its record there).
    const char* not_with = nullptr;
};

struct CommandEntry {
    /// "batch", or a group's sub-command "plan push": each is one entry.
    const char* name;
    /// What follows "vx420 NAME" in a usage line.
    const char* usage;
    /// One line.
    const char* summary;
    /// More, or "".
    const char* details;
    /// The options it takes, by name.
    std::vector<const char*> options;
    int min_args, max_args;
    int (*run)(Invocation&);
    /// --port may be given more than once (not with --repeat): the boxes work at once.
    bool several_ports = false;
    /// -o must be given.
    bool needs_output = false;
    /// An option that stands for the arguments: given it, the command takes
    /// none ("db": batch reads its base and plan from the server), and
    /// other_usage is how it is called then.
    const char* args_given_by = nullptr;
    const char* other_usage = nullptr;
    /// Options that must be given.
    std::vector<const char*> required = {};
};

const std::vector<CommandEntry>& command_table();
const CommandEntry* find_command(const QString& name);
const OptionEntry* find_option(const QString& name);
/// Whether a word is the first of some sub-commands' names ("plan").
bool is_group(const QString& word);
/// The sub-commands of a group, in the table's order.
std::vector<const CommandEntry*> group_commands(const QString& group);
/// The group's sub-commands with their summaries.
QString group_help(const QString& group);

/// "Usage: vx420 NAME ...", the summary, the details and the options.
QString command_help(const CommandEntry& c);
/// Every command with its summary, and the exit statuses.
QString general_help();

/// The manual page's usage line of a command (roff).
QString roff_usage(const CommandEntry& c);
/// The manual page's list of a command's options (roff).
QString roff_options(const CommandEntry& c);
/// The manual page from its text, each "@USAGE name@" and "@OPTIONS name@"
/// line replaced by that command's usage line and option list; or why not
/// (a line names no command).
std::variant<QString, QString> fill_manual(const QString& page);

}  // namespace vx::cli

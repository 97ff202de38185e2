// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <QCommandLineParser>
#include <algorithm>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/option_values.h"
#include "cli/terminal.h"

namespace vx::cli {

namespace {

// Dispatches a command line to the command the command table names for it. The word "help" prints
// the general, group or command help, and a group word is joined with the next word into a
// two-word command name. Anything else is parsed with QCommandLineParser, given only the options
// that the command's entry lists. The argument counts, required options, option pairings and each
// option's own take function then fill an Invocation and can refuse it, and port and output checks
// follow. Only after all that does the command's run function get the invocation. Every refusal
// goes through usage, which writes the message and a hint to the error stream and returns
// usage_error. A failed write to standard output turns a success or differences status into
// file_failed.
int usage(Terminal& t, const QString& message, const QString& command = {}) {
    t.err("vx420: " + message + "\nTry 'vx420 " + (command.isEmpty() ? "" : "help " + command) +
          (command.isEmpty() ? "--help" : "") + "' for more information.\n");
    return usage_error;
}

// The short name, when there is one, goes first in the names list. A value name makes this an
// option that takes a value. The parser's description stays empty because the help texts come from
// the table.
QCommandLineOption parser_option(const OptionEntry& o) {
    QStringList names{o.name};
    if (o.short_name) names.prepend(QString(o.short_name));
    return o.value ? QCommandLineOption(names, "", o.value) : QCommandLineOption(names, "");
}

}  // namespace

// Group words such as "plan", which no entry names on its own, count as commands too, so the
// program runs without a window for them.
bool is_command(const QString& word) { return word == "help" || find_command(word) != nullptr || is_group(word); }

QStringList command_names() {
    QStringList names;
    for (const CommandEntry& c : command_table()) names << c.name;
    return names;
}

int run(const QStringList& args, Context& context) {
    Terminal& t = context.terminal;
    // An empty line gets the "--help" hint, since there is no command to name in it.
    if (args.isEmpty()) return usage(t, "no command");
    if (args[0] == "help") {
        if (args.size() == 1) {
            t.out(general_help());
            return success;
        }
        // "help plan" lists the group's commands, "help plan push" (or
        // "help 'plan push'") describes one.
        const QString name = args.mid(1, 2).join(' ');
        // A lone group word lists the group's commands. With a second word, the joined name is
        // looked up instead.
        if (args.size() == 2 && is_group(args[1])) {
            t.out(group_help(args[1]));
            return success;
        }
        const CommandEntry* c = find_command(name);
        if (!c) return usage(t, "no command '" + name + "'");
        t.out(command_help(*c));
        return success;
    }
    // A group's command is named by two words: "plan push".
    QStringList words = args;
    if (is_group(args[0])) {
        // A group followed by nothing, or directly by an option, has no command word. Only -h or
        // --help in that place prints the group help.
        if (args.size() == 1 || args[1].startsWith('-')) {
            if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h")) {
                t.out(group_help(args[0]));
                return success;
            }
            // The second paragraph of group_help, between its first and second blank lines, is the
            // "Commands:" block, so the message lists what the group offers.
            return usage(t, "'" + args[0] + "' needs a command: " + group_help(args[0]).section("\n\n", 1, 1).trimmed(),
                         args[0]);
        }
        // For example, "plan push a.tbl b.csv" becomes "plan push", "a.tbl", "b.csv", so words[0]
        // is the name the table knows.
        words = QStringList{args[0] + " " + args[1]} + args.mid(2);
    }
    const CommandEntry* c = find_command(words[0]);
    if (!c) return usage(t, "no command '" + words[0] + "'");

    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "");
    parser.addOption(help);
    // Each table entry is paired with its parser option so the checks below can reach both.
    // with_values collects the value-taking options for option_taken_as_value.
    std::vector<std::pair<const OptionEntry*, QCommandLineOption>> offered;
    QList<QCommandLineOption> with_values;
    for (const char* name : c->options) {
        const OptionEntry* option = find_option(name);
        // find_option's result is used without a null check, so every name in a command's options
        // list must be in the option table.
        offered.emplace_back(option, parser_option(*option));
        parser.addOption(offered.back().second);
        if (option->value) with_values << offered.back().second;
    }
    // Every command takes --yes, as scripts pass it blindly; only those that
    // ask a question (and say so in their help) use it.
    const bool offers_yes = std::any_of(c->options.begin(), c->options.end(), [](const char* n) { return QString(n) == "yes"; });
    // Commands that do not list --yes still accept it, but it has no take function there, so it is
    // parsed and ignored.
    if (!offers_yes) parser.addOption(QCommandLineOption("yes", ""));
    QStringList argv = words;
    // QCommandLineParser skips the first element as the program name, so the command's name must
    // not stay in that place or it would be lost.
    argv[0] = "vx420";
    if (!parser.parse(argv)) return usage(t, parser.errorText(), c->name);
    // A non-empty text from option_taken_as_value, given the arguments and the value-taking
    // options, refuses the line with that text as the message.
    const QString forgotten = option_taken_as_value(argv, with_values);
    if (!forgotten.isEmpty()) return usage(t, forgotten, c->name);
    // --help is looked at only after both checks above, so a line with a bad option is refused
    // even when it asks for help.
    if (parser.isSet(help)) {
        t.out(command_help(*c));
        return success;
    }

    Invocation in{context, parser.positionalArguments()};
    const int n = int(in.args.size());
    // With the option that stands for them, no arguments.
    const bool args_given = c->args_given_by && parser.isSet(c->args_given_by);
    const int min_args = args_given ? 0 : c->min_args, max_args = args_given ? 0 : c->max_args;
    if (n < min_args) return usage(t, QString("%1 needs %2").arg(c->name).arg(c->usage), c->name);
    // in.args[max_args] is the first argument past the limit, because n is greater than max_args
    // here.
    if (n > max_args)
        return usage(t,
                     "unexpected argument '" + in.args[max_args] + "'" +
                         (args_given ? QString(" (with --%1 there are none)").arg(c->args_given_by) : QString()),
                     c->name);
    // The required options are checked before any take function runs, so a missing one is reported
    // first.
    for (const char* name : c->required)
        if (!parser.isSet(name)) return usage(t, QString("--%1 is needed").arg(name), c->name);
    // Options are taken in the order the command lists them. The first failing pairing or take
    // function ends the run, and the options after it are never taken.
    for (const auto& [entry, parsed] : offered) {
        if (!parser.isSet(parsed)) continue;
        if (entry->goes_with && !parser.isSet(entry->goes_with))
            return usage(t, QString("--%1 goes with --%2").arg(entry->name, entry->goes_with), c->name);
        if (entry->not_with && parser.isSet(entry->not_with))
            return usage(t, QString("--%1 does not go with --%2").arg(entry->name, entry->not_with), c->name);
        // parser.values holds the value of every occurrence, so each take function decides whether
        // to use the last one or all of them.
        if (const auto why = entry->take(in, parser.values(parsed))) return usage(t, *why, c->name);
    }
    const bool takes_port = std::any_of(c->options.begin(), c->options.end(), [](const char* n) { return QString(n) == "port"; });
    if (takes_port && in.ports.isEmpty()) return usage(t, "--port is needed", c->name);
    // Several ports are allowed only for a command marked several_ports, and never together with
    // --repeat.
    if (in.ports.size() > 1 && (!c->several_ports || in.repeat))
        return usage(t, QString("%1 takes one --port%2").arg(c->name, in.repeat ? " with --repeat" : ""), c->name);
    // removeDuplicates returns how many entries it dropped, so "--port SIM --port SIM" is refused
    // here.
    if (in.ports.removeDuplicates() > 0) return usage(t, "a port is named twice", c->name);
    if (c->needs_output && in.output.isEmpty()) return usage(t, "-o is needed", c->name);
    const int status = c->run(in);
    // Bytes lost on the way out mean the result did not arrive whole,
    // whatever the command itself made of it.
    if (const auto why = t.output_failure()) {
        t.err("Standard output could not be written: " + *why + "\n");
        // Any other failing status is kept as the command gave it.
        if (status == success || status == differences) return file_failed;
    }
    return status;
}

}  // namespace vx::cli

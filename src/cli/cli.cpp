// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <QCommandLineParser>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/option_values.h"
#include "cli/terminal.h"

namespace vx::cli {

namespace {

enum Opt : unsigned {
    port = 1, output = 2, json = 4, quiet = 8, yes = 16, repeat = 32, increase = 64,
    simulator = 128, backup_pager = 256, simulators = 512,
    /// --port may be given more than once: the boxes work at once.
    several_ports = 1024,
    no_wait = 2048, results = 4096, allow_repeats = 8192, give_up = 16384,
};

struct Command {
    const char* name;
    const char* usage;    // what follows "vx420 NAME"
    const char* summary;  // one line
    const char* details;  // more, or ""
    unsigned options;
    int min_args, max_args;
    int (*run)(Invocation&);
};

constexpr unsigned link_opts = port | simulator | simulators | quiet;

const Command commands[] = {
    {"ports", "[--simulator]", "List the serial ports the programmer box can be on.",
     "One line per port: the name to pass to --port, its description, and the USB vendor and "
     "product id when known. A Prolific USB-to-serial adapter (vendor 067b), the kind the "
     "VX800 comes with, is marked. With --simulator the simulated programmer SIM is listed, "
     "with --simulators N the simulated boxes SIM1 ... SIMN.",
     simulator | simulators, 0, 0, ports},
    {"info", "--port P [--port P2 ...]", "Test the link and read the pager's type and firmware texts.",
     "Prints the type text, the firmware text and the firmware version, as Help > Check "
     "Firmware reads them; with several --port options, of each box, all at once.",
     link_opts | several_ports, 0, 0, info},
    {"read", "--port P -o FILE.tbl", "Read the pager into a table file.",
     "Reads bank 0, falls back to bank 1 when bank 0 fails its sum (and rewrites bank 0 from "
     "it), checks the model, and saves what the pager holds as a 4106-byte table (prompt "
     "texts in PC characters); -o - writes it to standard output.",
     link_opts | output | yes, 0, 0, read},
    {"write", "FILE.tbl --port P [--port P2 ...] [--repeat [--increase 1,2]] [--backup-pager]",
     "Write a table file to the pager.",
     "Opens the file as File > Open does, then writes both banks in the safe order and reads "
     "each back, adapting the image to the pager's firmware. With --repeat it writes pager "
     "after pager, raising the capcodes named by --increase (default 1) by one after each. "
     "Each write keeps the image as written as a backup; with --backup-pager it also reads "
     "bank 0 before the first erase and keeps what the pager held (a before-write backup). "
     "With several --port options (not with --repeat) the pagers on all the boxes are "
     "written at once.",
     link_opts | yes | repeat | increase | backup_pager | several_ports, 1, 1, write},
    {"verify", "FILE.tbl --port P [--port P2 ...]", "Compare the pager's bank 0 with a table file.",
     "Passes when the pager holds the file as it is or as a write adapts it to the pager's "
     "firmware, and says which. On a difference, lists every differing setting by name with "
     "the file's and the pager's value. With several --port options, every box at once.",
     link_opts | several_ports, 1, 1, verify},
    {"batch",
     "BASE.tbl PLAN.csv --port P [--port P2 ...] [--no-wait] [--results FILE] [--allow-repeats] "
     "[--backup-pager] [--give-up ROW]",
     "Program pagers from a list, on one or several boxes at once.",
     "PLAN.csv has one row per pager: an optional label column and settings by name "
     "(capcode.1.address, ...; 'vx420 fields' lists them) with values as 'vx420 show' prints "
     "them; an empty cell keeps BASE.tbl's value. The whole plan is checked first: an unknown "
     "column, a value a setting cannot hold and a value repeated in a column refuse it "
     "(--allow-repeats accepts repeats). Each box takes the next row not done, says which, and "
     "waits for its number key (Enter after it when the input is no terminal; q stops); "
     "--no-wait starts each row at once. Every pager is written as the window writes it and "
     "verified; a failed row goes to the next pager, and the box's pager is to be set aside. "
     "Every attempt goes into PLAN.results.csv (or --results FILE), saved after each; run "
     "again, the batch goes on where it stopped. One run at a time holds a plan's results: a "
     "second is refused. A row whose write began and whose end was never recorded (the run was "
     "killed) is in doubt: it goes to no other pager until the box it was on reads that pager back "
     "(it is written again onto it when it holds the row's capcodes, else the row goes to the "
     "next pager), or --give-up ROW says that pager was set aside. Exit status 0 when every row is done, 5 when "
     "rows are left, 3 when rows are left because no box answers, 6 for a refused plan or "
     "results that cannot be kept.",
     link_opts | yes | backup_pager | several_ports | no_wait | results | allow_repeats | give_up, 2, 2, batch},
    {"show", "FILE.tbl [--json]", "Show every setting of a table file by name.", "",
     json, 1, 1, show},
    {"diff", "A.tbl B.tbl [--json]", "Show the settings that differ between two table files.",
     "Bytes that no setting covers are listed by address.", json, 2, 2, diff},
    {"export", "FILE.tbl [-o FILE.json]", "Write a table file's settings as JSON.",
     "Every setting by name, and every byte that no setting covers, so that import gives the "
     "table back byte for byte. Without -o (or with -o -) the JSON goes to standard output.",
     output, 1, 1, export_settings},
    {"import", "FILE.json -o FILE.tbl", "Make a table file from a settings file.",
     "Every value is checked against what its setting can hold; a bad file is refused with a "
     "message naming the setting, and nothing is written. FILE.json may be - for standard "
     "input.",
     output, 1, 1, import_settings},
    {"fields", "", "List the settings: name, address, bits and values.", "", 0, 0, 0, fields},
};

const Command* find(const QString& name) {
    for (const Command& c : commands)
        if (name == c.name) return &c;
    return nullptr;
}

QString general_help() {
    QString t =
        "Usage: vx420 [--simulator] [--port PATH]...     the window\n"
        "       vx420 COMMAND [options]                  without a window\n\n"
        "Commands:\n";
    for (const Command& c : commands)
        t += QString("  %1 %2\n").arg(QString(c.name).leftJustified(8)).arg(c.summary);
    t += "\n'vx420 help COMMAND' or 'vx420 COMMAND --help' describes a command.\n"
         "Exit status: 0 success, 1 differences, 2 usage error, 3 no programmer,\n"
         "4 pager refused, 5 transfer failed, 6 file failed, 130 or 143 interrupted\n"
         "(Ctrl+C or SIGTERM: the operation stops safely and the port is closed).\n";
    return t;
}

QString command_help(const Command& c) {
    QString t = QString("Usage: vx420 %1%2\n%3\n")
                    .arg(c.name)
                    .arg(*c.usage ? QString(" ") + c.usage : QString())
                    .arg(c.summary);
    if (*c.details) t += QString("\n%1\n").arg(c.details);
    struct Line {
        unsigned flag;
        const char* text;
    };
    const Line lines[] = {
        {port, "--port P        the programmer's port: a system name (ttyUSB0), a device path, or SIM"},
        {simulator, "--simulator     make SIM, the simulated programmer with a pager on it, available"},
        {simulators, "--simulators N  make SIM1 ... SIMN available: N simulated boxes, each with its pager"},
        {output, "-o, --output F  the file to write"},
        {json, "--json          JSON instead of lines"},
        {yes, "--yes           answer Yes to the operation's questions when no one can be asked"},
        {repeat, "--repeat        write pager after pager until q or the end of the input"},
        {increase, "--increase L    the capcodes raised after each write: 1, 2, 1,2 or none"},
        {quiet, "--quiet         no progress bar"},
        {backup_pager, "--backup-pager  keep what the pager held before the write as a backup"},
        {no_wait, "--no-wait       start each row as soon as its box is free"},
        {results, "--results F     the results file (default: PLAN.results.csv beside the plan)"},
        {allow_repeats, "--allow-repeats accept a value repeated in a column"},
        {give_up, "--give-up ROW   the pager of plan row ROW, in doubt, was set aside: the row goes to the next pager"},
    };
    t += "\nOptions:\n";
    for (const Line& l : lines)
        if (c.options & l.flag) t += QString("  %1\n").arg(l.text);
    t += "  -h, --help      this help\n";
    return t;
}

int usage(Terminal& t, const QString& message, const QString& command = {}) {
    t.err("vx420: " + message + "\nTry 'vx420 " + (command.isEmpty() ? "" : "help " + command) +
          (command.isEmpty() ? "--help" : "") + "' for more information.\n");
    return usage_error;
}

std::optional<std::array<bool, 2>> parse_increase(const QString& text) {
    std::array<bool, 2> out{false, false};
    if (text == "none" || text == "0") return out;
    for (const QString& part : text.split(',')) {
        if (part == "1") out[0] = true;
        else if (part == "2") out[1] = true;
        else return std::nullopt;
    }
    return out;
}

}  // namespace

bool is_command(const QString& word) { return word == "help" || find(word) != nullptr; }

QStringList command_names() {
    QStringList names;
    for (const Command& c : commands) names << c.name;
    return names;
}

int run(const QStringList& args, Context& context) {
    Terminal& t = context.terminal;
    if (args.isEmpty()) return usage(t, "no command");
    if (args[0] == "help") {
        if (args.size() == 1) {
            t.out(general_help());
            return success;
        }
        const Command* c = find(args[1]);
        if (!c) return usage(t, "no command '" + args[1] + "'");
        t.out(command_help(*c));
        return success;
    }
    const Command* c = find(args[0]);
    if (!c) return usage(t, "no command '" + args[0] + "'");

    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption port_opt("port", "", "P");
    const QCommandLineOption output_opt({"o", "output"}, "", "FILE");
    const QCommandLineOption json_opt("json", "");
    const QCommandLineOption quiet_opt("quiet", "");
    const QCommandLineOption yes_opt("yes", "");
    const QCommandLineOption repeat_opt("repeat", "");
    const QCommandLineOption increase_opt("increase", "", "LIST");
    const QCommandLineOption simulator_opt("simulator", "");
    const QCommandLineOption backup_pager_opt("backup-pager", "");
    const QCommandLineOption simulators_opt("simulators", "", "N");
    const QCommandLineOption no_wait_opt("no-wait", "");
    const QCommandLineOption results_opt("results", "", "FILE");
    const QCommandLineOption allow_repeats_opt("allow-repeats", "");
    const QCommandLineOption give_up_opt("give-up", "", "ROW");
    parser.addOption(help);
    const std::pair<unsigned, const QCommandLineOption*> offered[] = {
        {port, &port_opt},     {output, &output_opt}, {json, &json_opt},
        {quiet, &quiet_opt},   {yes, &yes_opt},       {repeat, &repeat_opt},
        {increase, &increase_opt}, {simulator, &simulator_opt}, {backup_pager, &backup_pager_opt},
        {simulators, &simulators_opt}, {no_wait, &no_wait_opt}, {results, &results_opt},
        {allow_repeats, &allow_repeats_opt}, {give_up, &give_up_opt}};
    for (const auto& [flag, option] : offered)
        if (c->options & flag) parser.addOption(*option);
    // Every command takes --yes, as scripts pass it blindly; only those that
    // ask a question (and say so in their help) use it.
    if (!(c->options & yes)) parser.addOption(yes_opt);
    QStringList argv = args;
    argv[0] = "vx420";
    if (!parser.parse(argv)) return usage(t, parser.errorText(), c->name);
    const QString forgotten =
        option_taken_as_value(argv, {port_opt, output_opt, increase_opt, simulators_opt, results_opt, give_up_opt});
    if (!forgotten.isEmpty()) return usage(t, forgotten, c->name);
    if (parser.isSet(help)) {
        t.out(command_help(*c));
        return success;
    }

    Invocation in{context, parser.positionalArguments()};
    const int n = int(in.args.size());
    if (n < c->min_args) return usage(t, QString("%1 needs %2").arg(c->name).arg(c->usage), c->name);
    if (n > c->max_args) return usage(t, "unexpected argument '" + in.args[c->max_args] + "'", c->name);
    // Only the options the command offers were given to the parser.
    auto is_set = [&](unsigned flag, const QCommandLineOption& o) {
        return (c->options & flag) && parser.isSet(o);
    };
    auto value = [&](unsigned flag, const QCommandLineOption& o) {
        return (c->options & flag) ? parser.value(o) : QString();
    };
    if (c->options & port) in.ports = parser.values(port_opt);
    in.output = value(output, output_opt);
    in.json = is_set(json, json_opt);
    in.quiet = is_set(quiet, quiet_opt);
    in.yes = is_set(yes, yes_opt);
    in.repeat = is_set(repeat, repeat_opt);
    in.link_options.simulator = is_set(simulator, simulator_opt);
    if (is_set(simulators, simulators_opt)) {
        bool ok = false;
        in.link_options.simulators = value(simulators, simulators_opt).toInt(&ok);
        if (!ok || in.link_options.simulators < 1 || in.link_options.simulators > 64)
            return usage(t, "--simulators takes a number of boxes, 1 to 64", c->name);
    }
    in.backup_pager = is_set(backup_pager, backup_pager_opt);
    in.no_wait = is_set(no_wait, no_wait_opt);
    in.allow_repeats = is_set(allow_repeats, allow_repeats_opt);
    in.results = value(results, results_opt);
    if (c->options & give_up)
        for (const QString& row : parser.values(give_up_opt)) {
            bool ok = false;
            const int n = row.toInt(&ok);
            if (!ok || n < 1) return usage(t, "--give-up takes a plan row's number", c->name);
            in.give_up << n;
        }
    if (is_set(increase, increase_opt)) {
        if (!in.repeat) return usage(t, "--increase goes with --repeat", c->name);
        const auto inc = parse_increase(value(increase, increase_opt));
        if (!inc) return usage(t, "--increase takes 1, 2, 1,2 or none", c->name);
        in.increase = *inc;
    }
    if ((c->options & port) && in.ports.isEmpty()) return usage(t, "--port is needed", c->name);
    if (in.ports.size() > 1 && (!(c->options & several_ports) || in.repeat))
        return usage(t, QString("%1 takes one --port%2").arg(c->name, in.repeat ? " with --repeat" : ""),
                     c->name);
    if (in.ports.removeDuplicates() > 0) return usage(t, "a port is named twice", c->name);
    if (QString(c->name) == "read" && in.output.isEmpty()) return usage(t, "-o is needed", c->name);
    if (QString(c->name) == "import" && in.output.isEmpty()) return usage(t, "-o is needed", c->name);
    const int status = c->run(in);
    // Bytes lost on the way out mean the result did not arrive whole,
    // whatever the command itself made of it.
    if (const auto why = t.output_failure()) {
        t.err("Standard output could not be written: " + *why + "\n");
        if (status == success || status == differences) return file_failed;
    }
    return status;
}

}  // namespace vx::cli

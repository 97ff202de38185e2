// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_table.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace vx::cli {

namespace {

using Values = QStringList;
using Why = std::optional<QString>;

// Holds the tables behind the command line and builds the texts drawn from them. Each option entry
// carries a take function that checks the option's values and stores them in an Invocation. Each
// command entry gives a usage, help texts, the options offered, argument limits and a run
// function. Lookups search by exact name, and a group is any word that some command's name starts
// with, followed by a space. The same tables produce the general, group and command help, and the
// roff fragments that fill_manual puts into a manual page in place of "@USAGE name@" and "@OPTIONS
// name@" lines.
std::optional<std::array<bool, 2>> parse_increase(const QString& text) {
    std::array<bool, 2> out{false, false};
    // "none" and "0" leave both false. Otherwise each comma-separated part must be exactly "1"
    // (out[0]) or "2" (out[1]). "1,2" sets both, "2,2" sets only out[1], and "1,3", "1,,2" or an
    // empty text are refused.
    if (text == "none" || text == "0") return out;
    for (const QString& part : text.split(',')) {
        if (part == "1") out[0] = true;
        else if (part == "2") out[1] = true;
        else return std::nullopt;
    }
    return out;
}

/// A switch: sets a flag of the invocation.
std::function<Why(Invocation&, const Values&)> sets(bool Invocation::*flag) {
    // Values are ignored, so giving the switch several times still just sets the flag to true.
    return [flag](Invocation& in, const Values&) -> Why {
        in.*flag = true;
        return std::nullopt;
    };
}

/// An option with one value: the last one given.
std::function<Why(Invocation&, const Values&)> keeps(QString Invocation::*field) {
    // The list is never empty here, because run calls a take function only for an option that is
    // set.
    return [field](Invocation& in, const Values& v) -> Why {
        in.*field = v.last();
        return std::nullopt;
    };
}

/// Plan rows by their number in the spreadsheet.
std::function<Why(Invocation&, const Values&)> rows_into(QList<int> Invocation::*rows, const char* option) {
    // Every occurrence is appended, duplicates included. For example, "--give-up 7 --give-up 9"
    // adds 7 then 9, while "--give-up 1" names the header and is refused.
    return [rows, option](Invocation& in, const Values& v) -> Why {
        for (const QString& row : v) {
            bool ok = false;
            const int n = row.toInt(&ok);
            if (!ok || n < 2) return QString("%1 takes a plan row's number (the header is row 1)").arg(option);
            (in.*rows) << n;
        }
        return std::nullopt;
    };
}

/// A whole number of at least `least`, or an address in hexadecimal (0x200).
std::function<Why(Invocation&, const Values&)> sim_number(int least, const char* option, int& (*field)(Invocation&)) {
    return [least, option, field](Invocation& in, const Values& v) -> Why {
        bool ok = false;
        const QString text = v.last();
        // "0x200" gives 512 and "0X1f" gives 31, but "200" is read as decimal 200. A negative text
        // such as "-1" parses but falls below every least in use.
        const int n = text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
        if (!ok || n < least) return QString("%1 takes a number of at least %2").arg(option).arg(least);
        // field returns a reference to a member of in.sim, and the number is written through it.
        field(in) = n;
        return std::nullopt;
    };
}

// Each entry gives the name, short name, value name (null for a switch), help text and take
// function, then optionally the option it needs (goes_with) and the one it excludes (not_with).
// --increase needs --repeat, --plan needs --db, and --results and --redo refuse --db.
const std::vector<OptionEntry>& option_table() {
    // In the order the help lists them.
    static const std::vector<OptionEntry> options = {
        {"port", 0, "P", "the programmer's port: a system name (ttyUSB0), a device path, SIM, or a box's name",
         [](Invocation& in, const Values& v) -> Why {
             // All --port values are kept in the order given. Duplicates are refused later, in
             // run.
             in.ports = v;
             return std::nullopt;
         }},
        {"simulator", 0, nullptr, "make SIM, the simulated programmer with a pager on it, available",
         [](Invocation& in, const Values&) -> Why {
             in.link_options.simulator = true;
             return std::nullopt;
         }},
        {"simulators", 0, "N", "make SIM1 ... SIMN available: N simulated boxes, each with its pager",
         [](Invocation& in, const Values& v) -> Why {
             bool ok = false;
             // The number is stored before the range check, but a refusal makes run stop with a
             // usage error. "0", "65" and "abc" are refused.
             in.link_options.simulators = v.last().toInt(&ok);
             if (!ok || in.link_options.simulators < 1 || in.link_options.simulators > 64)
                 return QString("--simulators takes a number of boxes, 1 to 64");
             return std::nullopt;
         }},
        {"output", 'o', "F", "the file to write", keeps(&Invocation::output)},
        {"json", 0, nullptr, "JSON instead of lines", sets(&Invocation::json)},
        {"yes", 0, nullptr, "answer Yes to the operation's questions when no one can be asked", sets(&Invocation::yes)},
        {"repeat", 0, nullptr, "write pager after pager until q or the end of the input", sets(&Invocation::repeat)},
        {"increase", 0, "L", "the capcodes raised after each write: 1, 2, 1,2 or none",
         [](Invocation& in, const Values& v) -> Why {
             const auto inc = parse_increase(v.last());
             if (!inc) return QString("--increase takes 1, 2, 1,2 or none");
             in.increase = *inc;
             return std::nullopt;
         },
         "repeat"},
        {"quiet", 0, nullptr, "no progress bar", sets(&Invocation::quiet)},
        {"backup-pager", 0, nullptr, "keep what the pager held before the write as a backup",
         sets(&Invocation::backup_pager)},
        {"no-wait", 0, nullptr, "start each row as soon as its box is free", sets(&Invocation::no_wait)},
        {"results", 0, "F", "the results file (default: PLAN.results.csv beside the plan)", keeps(&Invocation::results),
         nullptr, "db"},
        {"allow-repeats", 0, nullptr, "lift every capcode check (scripts of old; --shared names one capcode)",
         sets(&Invocation::allow_repeats)},
        {"shared", 0, "COLUMN", "a capcode meant for every pager (capcode.3.address): its repeats are accepted",
         [](Invocation& in, const Values& v) -> Why {
             for (const QString& name : v) {
                 // The pattern is compiled once and anchored at both ends. "capcode.9.address" and
                 // "capcode.1.address.x" are refused, and so is the whole line when any one name
                 // fails.
                 static const QRegularExpression address(R"(^capcode\.[1-8]\.address$)");
                 if (!address.match(name).hasMatch())
                     return "--shared takes a capcode setting (capcode.1.address ... capcode.8.address), not '" +
                            name + "'";
                 in.shared << name;
             }
             return std::nullopt;
         }},
        {"keep-column", 0, "COLUMN", "a column of the plan that is no setting (Room): kept, and copied into the results",
         [](Invocation& in, const Values& v) -> Why {
             // Column names are appended as given, without any check.
             in.keep_columns << v;
             return std::nullopt;
         }},
        {"give-up", 0, "ROW", "the pager of plan row ROW, in doubt, was set aside: the row goes to the next pager",
         rows_into(&Invocation::give_up, "--give-up")},
        {"redo", 0, "ROW", "plan row ROW, done, goes to a replacement pager; the record marks the first one replaced",
         rows_into(&Invocation::redo, "--redo"), nullptr, "db"},
        {"verify-again", 0, nullptr, "verify each pager after its write (which has read both banks back already)",
         sets(&Invocation::verify_again)},
        {"reuse-capcodes", 0, nullptr, "give capcodes that the programming log shows given to pagers before",
         sets(&Invocation::reuse_capcodes)},
        {"paced", 0, nullptr, "answer at the line's real speed, erasing as a real box takes",
         [](Invocation& in, const Values&) -> Why {
             in.sim.paced = true;
             return std::nullopt;
         }},
        {"silent-after", 0, "N", "answer N requests, then nothing (a pulled cable)",
         sim_number(0, "--silent-after", [](Invocation& in) -> int& { return in.sim.silent_after; })},
        {"nak-write", 0, "N", "refuse the first N blocks written (N pagers' writes fail)",
         sim_number(1, "--nak-write", [](Invocation& in) -> int& { return in.sim.nak_write; })},
        {"bad-byte", 0, "ADDR", "a pager cell at ADDR (0x200) that never holds what was written: read-backs fail",
         sim_number(0, "--bad-byte", [](Invocation& in) -> int& { return in.sim.bad_byte; })},
        {"db", 0, "CONNINFO",
         "the plan server: a libpq connection string (postgresql://USER@HOST/DB, key=value pairs, or "
         "service=NAME); never a password in it: libpq reads ~/.pgpass (or PGPASSFILE)",
         keeps(&Invocation::db)},
        {"plan", 0, "NAME", "the plan's name on the server", keeps(&Invocation::plan_name), "db"},
        {"name", 0, "NAME", "the name the plan gets on the server (a name is used once)", keeps(&Invocation::plan_name)},
        {"lease", 0, "SECONDS", "how long a box holds a row without renewing it (default 120)",
         [](Invocation& in, const Values& v) -> Why {
             bool ok = false;
             // 86400 seconds is one day, the largest lease accepted.
             in.lease_seconds = v.last().toInt(&ok);
             if (!ok || in.lease_seconds < 1 || in.lease_seconds > 86400)
                 return QString("--lease takes seconds, 1 to 86400");
             return std::nullopt;
         }},
        {"row", 0, "N", "the plan row: its row in the spreadsheet (the header is row 1)",
         [](Invocation& in, const Values& v) -> Why {
             bool ok = false;
             // Any row from 1 up is accepted here, unlike rows_into, which starts at 2.
             in.row = v.last().toInt(&ok);
             if (!ok || in.row < 1) return QString("--row takes a plan row's number");
             return std::nullopt;
         }},
        {"as", 0, "HOW",
         "done (its pager holds it, as seen there), release (back to the queue) or skip (no pager gets it)",
         [](Invocation& in, const Values& v) -> Why {
             // Only exact, lower-case matches are accepted: "Done" is refused.
             if (v.last() != "done" && v.last() != "release" && v.last() != "skip")
                 return QString("--as takes done, release or skip");
             in.settle_as = v.last();
             return std::nullopt;
         }},
        {"watch", 0, nullptr, "follow the plan as it changes, until every row is done or failed (Ctrl+C ends)",
         sets(&Invocation::watch)},
    };
    // Built on first use and returned by reference, so pointers from find_option stay valid for
    // the program's lifetime.
    return options;
}

}  // namespace

// Searches by exact name in table order and returns null for an unknown name.
const OptionEntry* find_option(const QString& name) {
    for (const OptionEntry& o : option_table())
        if (name == o.name) return &o;
    return nullptr;
}

// Positional entries give the name, usage, summary, details, options, minimum and maximum
// arguments and run function, then several_ports, needs_output, args_given_by and other_usage.
// info takes several ports, read needs -o, and batch's arguments are given by --db, with a second
// usage line. The order of the options list is the order in which run takes them, while the help
// follows the option table's order.
const std::vector<CommandEntry>& command_table() {
    static const std::vector<CommandEntry> commands = {
        {"ports", "[--simulator]", "List the serial ports the programmer box can be on.",
         "One line per port: the name to pass to --port, its description, and the USB vendor and "
         "product id when known. A Prolific USB-to-serial adapter (vendor 067b), the kind the "
         "VX800 comes with, is marked. Then the adapter's serial number and the port's stable name "
         "under /dev/serial/by-id where the system has them, and the name given to the box in the "
         "window's Program From List (--port takes it too). With --simulator the simulated "
         "programmer SIM is listed, with --simulators N the simulated boxes SIM1 ... SIMN.",
         {"simulator", "simulators"}, 0, 0, ports},
        {"info", "--port P [--port P2 ...]", "Test the link and read the pager's type and firmware texts.",
         "Prints the type text, the firmware text and the firmware version, as Help > Check "
         "Firmware reads them; with several --port options, of each box, all at once.",
         {"port", "simulator", "simulators", "quiet"}, 0, 0, info, true},
        {"read", "--port P -o FILE.tbl", "Read the pager into a table file.",
         "Reads bank 0, falls back to bank 1 when bank 0 fails its sum (and rewrites bank 0 from "
         "it), checks the model, and saves what the pager holds as a 4106-byte table (prompt "
         "texts in PC characters); -o - writes it to standard output.",
         {"port", "simulator", "simulators", "output", "yes", "quiet"}, 0, 0, read, false, true},
        {"write", "FILE.tbl --port P [--port P2 ...] [--repeat [--increase 1,2]] [--backup-pager]",
         "Write a table file to the pager.",
         "Opens the file as File > Open does, then writes both banks in the safe order and reads "
         "each back, adapting the image to the pager's firmware. With --repeat it writes pager "
         "after pager, raising the capcodes named by --increase (default 1) by one after each. "
         "Each write keeps the image as written as a backup; with --backup-pager it also reads "
         "bank 0 before the first erase and keeps what the pager held (a before-write backup). "
         "With several --port options (not with --repeat) the pagers on all the boxes are "
         "written at once.",
         {"port", "simulator", "simulators", "yes", "repeat", "increase", "quiet", "backup-pager"}, 1, 1, write,
         true},
        {"verify", "FILE.tbl --port P [--port P2 ...]", "Compare the pager's bank 0 with a table file.",
         "Passes when the pager holds the file as it is or as a write adapts it to the pager's "
         "firmware, and says which. On a difference, lists every differing setting by name with "
         "the file's and the pager's value. With several --port options, every box at once.",
         {"port", "simulator", "simulators", "quiet"}, 1, 1, verify, true},
        {"batch",
         "BASE.tbl PLAN.csv --port P [--port P2 ...] [--no-wait] [--results FILE] [--allow-repeats] "
         "[--backup-pager] [--shared COLUMN] [--keep-column COLUMN] [--give-up ROW] [--redo ROW] "
         "[--verify-again] [--reuse-capcodes]",
         "Program pagers from a list, on one or several boxes at once.",
         "PLAN.csv has one row per pager: an optional label column and settings by name "
         "(capcode.1.address, ...; 'vx420 fields' lists them) with values as 'vx420 show' prints "
         "them; an empty cell keeps BASE.tbl's value. The whole plan is checked first, on each row as "
         "the pager will hold it: an unknown column, a setting the write computes, a value a setting "
         "cannot hold, a capcode on a slot that is switched off, and a capcode that two pagers would "
         "hold refuse it (--shared names a capcode meant for every pager). Each box takes the next row not done, says which, and "
         "waits for its number key (Enter after it when the input is no terminal; q stops); "
         "--no-wait starts each row at once. Every pager is written as the window writes it and "
         "verified; a failed row goes to the next pager, and the box's pager is to be set aside. "
         "Every attempt goes into PLAN.results.csv (or --results FILE), saved after each; run "
         "again, the batch goes on where it stopped. One run at a time holds a plan's results: a "
         "second is refused. A row whose write began and whose end was never recorded (the run was "
         "killed) is in doubt: it goes to no other pager until the box it was on reads that pager back "
         "(it is written again onto it when it holds the row's capcodes, else the row goes to the "
         "next pager), or --give-up ROW says that pager was set aside. Exit status 0 when every row "
         "is done, 5 when rows are left, 3 when rows are left because no box answers, 6 for a "
         "refused plan or results that cannot be kept. With --db and --plan, the plan is one pushed to a plan "
         "server (vx420 plan push), shared with other stations: this station's boxes take its rows there, the "
         "record and the programming log are kept there, and the backups here; a box without a row waits while "
         "rows are in work elsewhere. Exit status 3 too when the server cannot be reached, 6 when it refuses "
         "the login.",
         {"port", "simulator", "simulators", "quiet", "yes", "backup-pager", "no-wait", "results", "allow-repeats",
          "shared", "keep-column", "give-up", "redo", "verify-again", "reuse-capcodes", "db", "plan"},
         2, 2, batch, true, false, "db",
         "--db CONNINFO --plan NAME --port P [--port P2 ...] [--no-wait] [--backup-pager] [--give-up ROW] "
         "[--verify-again]"},
        {"show", "FILE.tbl [--json]", "Show every setting of a table file by name.", "", {"json"}, 1, 1, show},
        {"diff", "A.tbl B.tbl [--json]", "Show the settings that differ between two table files.",
         "Bytes that no setting covers are listed by address.", {"json"}, 2, 2, diff},
        {"export", "FILE.tbl [-o FILE.json]", "Write a table file's settings as JSON.",
         "Every setting by name, and every byte that no setting covers, so that import gives the "
         "table back byte for byte. Without -o (or with -o -) the JSON goes to standard output.",
         {"output"}, 1, 1, export_settings},
        {"import", "FILE.json -o FILE.tbl", "Make a table file from a settings file.",
         "Every value is checked against what its setting can hold; a bad file is refused with a "
         "message naming the setting, and nothing is written. FILE.json may be - for standard "
         "input.",
         {"output"}, 1, 1, import_settings, false, true},
        {"fields", "", "List the settings: name, address, bits and values.", "", {}, 0, 0, fields},
        {"simulate", "[--paced] [--silent-after N] [--nak-write N] [--bad-byte ADDR]",
         "Serve a simulated box with a pager on a pseudo-terminal, to rehearse on the serial path.",
         "Prints the device path to give --port, and serves until Ctrl+C or SIGTERM. --paced answers "
         "at the line's real speed; --silent-after, --nak-write and --bad-byte make the box fail on "
         "purpose (a pulled cable, refused writes, a pager cell that fails every read-back). What is "
         "programmed on it is a rehearsal: its capcodes never count as given to a pager.",
         {"paced", "silent-after", "nak-write", "bad-byte"}, 0, 0, simulate},
        {.name = "db init",
         .usage = "--db CONNINFO",
         .summary = "Set up or upgrade the plan schema on a plan server.",
         .details = "Creates the schema vx420 in the database (or brings an older one up to this program's "
                    "version; a newer one is refused) and the group roles vx420_station and vx420_supervisor. "
                    "A login made a member of vx420_station is a station, of vx420_supervisor a supervisor. Run "
                    "by the database's owner (a superuser the first time, to create the roles).",
         .options = {"db"},
         .min_args = 0,
         .max_args = 0,
         .run = db_init,
         .required = {"db"}},
        {.name = "plan check",
         .usage = "BASE.tbl PLAN.csv [--results FILE] [--shared COLUMN ...] [--keep-column COLUMN ...] "
                  "[--reuse-capcodes]",
         .summary = "Check a plan as batch would, without boxes.",
         .details = "Every check of batch: the plan's columns and values, its capcodes as the pagers would "
                    "hold them, the capcodes the programming log shows given to pagers before, and its "
                    "results beside it (or --results FILE), read but not kept. Exit status 0 when the plan "
                    "can be programmed, 6 when it is refused.",
         .options = {"results", "shared", "keep-column", "allow-repeats", "reuse-capcodes"},
         .min_args = 2,
         .max_args = 2,
         .run = plan_check},
        {.name = "plan report",
         .usage = "RESULTS.csv [-o FILE]",
         .summary = "List each pager a plan programmed, for the customer.",
         .details = "One CSV line per pager that went out (written and read back, not replaced since): its "
                    "label, capcodes, date, box and result. Without -o (or with -o -) the report goes to "
                    "standard output.",
         .options = {"output"},
         .min_args = 1,
         .max_args = 1,
         .run = plan_report},
        {.name = "plan push",
         .usage = "BASE.tbl PLAN.csv --db CONNINFO --name NAME [--lease SECONDS] [--shared COLUMN ...] "
                  "[--keep-column COLUMN ...] [--reuse-capcodes]",
         .summary = "Put a plan on a plan server for several stations.",
         .details = "The plan is checked as batch checks it, the capcodes given to pagers before (the server's "
                    "programming log) included, and stored with its base table, both their hashes and its rows. "
                    "A name already in use is refused. A supervisor's login.",
         .options = {"db", "name", "lease", "shared", "keep-column", "allow-repeats", "reuse-capcodes"},
         .min_args = 2,
         .max_args = 2,
         .run = plan_push,
         .required = {"db", "name"}},
        {.name = "plan status",
         .usage = "--db CONNINFO --plan NAME [--watch]",
         .summary = "Show how far a plan on a plan server is.",
         .details = "The rows by state, what each box of each station is doing, the first-attempt and final "
                    "yield, the pagers per hour and the time left, and the rows in doubt with the box their "
                    "pagers are on. With --watch it follows the plan as the server tells its changes. A "
                    "supervisor's login (a station's shows the rows only).",
         .options = {"db", "plan", "watch"},
         .min_args = 0,
         .max_args = 0,
         .run = plan_status,
         .required = {"db", "plan"}},
        {.name = "plan settle",
         .usage = "--db CONNINFO --plan NAME --row N --as done|release|skip",
         .summary = "Settle a row of a plan on a plan server by hand.",
         .details = "done: its pager holds it (seen there); release: back to the front of the queue, its "
                    "failed pagers forgotten; skip: left failed, no pager gets it. A row done stays done, and a "
                    "row being written is settled once its end is recorded or its lease ran out. A "
                    "supervisor's login.",
         .options = {"db", "plan", "row", "as"},
         .min_args = 0,
         .max_args = 0,
         .run = plan_settle,
         .required = {"db", "plan", "row", "as"}},
        {.name = "plan export",
         .usage = "--db CONNINFO --plan NAME -o FILE",
         .summary = "Write a plan's record on a plan server as a results file.",
         .details = "One line per attempt, with the columns of a results file beside a plan and the station "
                    "that made it; -o - writes to standard output. A supervisor's login.",
         .options = {"db", "plan", "output"},
         .min_args = 0,
         .max_args = 0,
         .run = plan_export,
         .needs_output = true,
         .required = {"db", "plan"}},
    };
    return commands;
}

// Only the exact name matches, so "plan" alone or "plan  push" with two spaces finds nothing.
const CommandEntry* find_command(const QString& name) {
    for (const CommandEntry& c : command_table())
        if (name == c.name) return &c;
    return nullptr;
}

// "plan" and "db" are groups because "plan check" and "db init" start with them followed by a
// space. "pl" is not, and neither is a full name such as "show".
bool is_group(const QString& word) { return !group_commands(word).empty(); }

std::vector<const CommandEntry*> group_commands(const QString& group) {
    std::vector<const CommandEntry*> out;
    for (const CommandEntry& c : command_table())
        if (QString(c.name).startsWith(group + " ")) out.push_back(&c);
    return out;
}

QString group_help(const QString& group) {
    QString t = QString("Usage: vx420 %1 COMMAND [options]\n\nCommands:\n").arg(group);
    for (const CommandEntry* c : group_commands(group))
        t += QString("  %1 %2\n").arg(QString(c->name).leftJustified(14)).arg(c->summary);
    t += QString("\n'vx420 help %1 COMMAND' or 'vx420 %1 COMMAND --help' describes a command.\n").arg(group);
    return t;
}

namespace {

// Compares by name, so a command offers an option only when its options list spells the option's
// name exactly.
bool offers(const CommandEntry& c, const OptionEntry& o) {
    return std::find_if(c.options.begin(), c.options.end(), [&](const char* n) { return QString(n) == o.name; }) !=
           c.options.end();
}

/// "-o, --output F".
QString spelling(const OptionEntry& o) {
    // Gives "-o, --output F" for output, "--port P" for port and "--json" for a switch.
    return (o.short_name ? QString("-%1, ").arg(o.short_name) : QString()) + "--" + o.name +
           (o.value ? QString(" ") + o.value : QString());
}

}  // namespace

QString general_help() {
    QString t =
        "Usage: vx420 [--simulator] [--port PATH]...     the window\n"
        "       vx420 COMMAND [options]                  without a window\n\n"
        "Commands:\n";
    // Every entry is listed, two-word names such as "plan settle" included, in table order. The
    // width of 12 fits the longest name, which is 11 characters.
    for (const CommandEntry& c : command_table())
        t += QString("  %1 %2\n").arg(QString(c.name).leftJustified(12)).arg(c.summary);
    t += "\n'vx420 help COMMAND' or 'vx420 COMMAND --help' describes a command.\n"
         "Exit status: 0 success, 1 differences, 2 usage error, 3 no programmer (or no\n"
         "plan server), 4 pager refused, 5 transfer failed, 6 file failed (or the plan\n"
         "server refused), 130 or 143 interrupted (Ctrl+C or SIGTERM: the operation\n"
         "stops safely and the port is closed).\n";
    return t;
}

QString command_help(const CommandEntry& c) {
    // *c.usage tests the first character, so an empty usage such as that of fields gives "Usage:
    // vx420 fields" with no trailing space. The usage must never be null.
    QString t = QString("Usage: vx420 %1%2\n").arg(c.name).arg(*c.usage ? QString(" ") + c.usage : QString());
    // other_usage is null for every command except batch, whose second line is the --db form.
    if (c.other_usage) t += QString("       vx420 %1 %2\n").arg(c.name).arg(c.other_usage);
    t += QString("%1\n").arg(c.summary);
    // show and fields have empty details, so that paragraph is left out for them.
    if (*c.details) t += QString("\n%1\n").arg(c.details);
    t += "\nOptions:\n";
    // Only offered options are listed, in the option table's order. A --yes that run adds to a
    // command that does not list it never appears.
    for (const OptionEntry& o : option_table())
        if (offers(c, o)) t += QString("  %1 %2\n").arg(spelling(o).leftJustified(15)).arg(o.help);
    t += "  -h, --help      this help\n";
    return t;
}

namespace {

// Backslashes are doubled first, so the backslashes added before hyphens are not doubled in turn.
QString roff_escape(QString text) { return text.replace('\\', "\\\\").replace('-', "\\-"); }

/// A usage text in the manual's fonts: literal words bold, the words to
/// replace (in capitals: FILE, P2) italic, brackets and ellipses roman.
QString roff_fonts(const QString& usage) {
    // Group 1 matches capital words (FILE, P2), group 2 matches brackets or "...", and group 3
    // matches everything else: runs free of capitals, brackets, dots and spaces, a lone dot, or
    // whitespace.
    static const QRegularExpression parts(R"(([A-Z][A-Z0-9]*)|([\[\]]|\.\.\.)|([^A-Z\[\]. ]+|\.|\s+))");
    QString out;
    QString font = "B";
    // A font escape is written only when the font changes, starting from bold, the font the .B
    // line already sets.
    auto to = [&](const char* f) {
        if (font != f) out += QString("\\f") + f;
        font = f;
    };
    for (auto it = parts.globalMatch(usage); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1)) to("I");
        else if (m.capturedLength(2)) to("R");
        else if (!m.captured(3).trimmed().isEmpty()) to("B");
        out += roff_escape(m.captured(0));
    }
    // The text ends in roman, so the text that follows it is not left bold or italic.
    to("R");
    return out;
}

}  // namespace

QString roff_usage(const CommandEntry& c) {
    // "show" gives ".B show \fIFILE\fB.tbl \fR[\fB\-\-json\fR]". The command name itself is not
    // passed through the font or escape steps.
    QString t = QString(".B %1%2\n").arg(c.name).arg(*c.usage ? " " + roff_fonts(c.usage) : QString());
    // .br breaks the line so the second usage starts on its own line.
    if (c.other_usage) t += QString(".br\n.B %1 %2\n").arg(c.name).arg(roff_fonts(c.other_usage));
    return t;
}

QString roff_options(const CommandEntry& c) {
    QString t;
    for (const OptionEntry& o : option_table())
        if (offers(c, o)) t += ".TP\n.B " + roff_fonts(spelling(o)) + "\n" + roff_escape(o.help) + "\n";
    // The .RS and .RE indent is added only when there are options, so fields gets an empty text.
    return t.isEmpty() ? t : ".RS\n" + t + ".RE\n";
}

// Index 0 holds the filled page and index 1 an error. Both alternatives are QString, so
// in_place_index is what chooses between them.
std::variant<QString, QString> fill_manual(const QString& page) {
    // Only a whole line holding one or two words between the markers matches, such as "@OPTIONS
    // plan push@". Any other line is copied unchanged.
    static const QRegularExpression marker(R"(^@(USAGE|OPTIONS) (\S+(?: \S+)?)@$)");
    QStringList out;
    for (const QString& line : page.split('\n')) {
        const auto m = marker.match(line);
        if (!m.hasMatch()) {
            out << line;
            continue;
        }
        const CommandEntry* c = find_command(m.captured(2));
        // One unknown command name refuses the whole page.
        if (!c) return std::variant<QString, QString>(std::in_place_index<1>, "no command '" + m.captured(2) + "'");
        QString text = m.captured(1) == "USAGE" ? roff_usage(*c) : roff_options(*c);
        // The trailing newline is dropped because join puts one back. An empty text leaves out the
        // marker line entirely.
        if (text.endsWith('\n')) text.chop(1);
        if (!text.isEmpty()) out << text;
    }
    return std::variant<QString, QString>(std::in_place_index<0>, out.join('\n'));
}

}  // namespace vx::cli

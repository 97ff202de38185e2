// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_options.h"

#include <QCommandLineParser>

#include "cli/cli.h"
#include "cli/option_values.h"

namespace vx {

namespace {

// Options that QApplication takes for itself; those marked take a value.
struct QtOption {
    const char* name;
    // True when the option takes a value, either as the next argument or after "="; false for
    // flags, which are dropped on their own.
    bool value;
};
// Each name is matched with one dash or two; any option not listed here reaches the parser below
// and is refused there as unknown.
constexpr QtOption qt_options[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},     {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"style", true},            {"stylesheet", true},
    {"session", true},    {"display", true},            {"geometry", true},
    {"reverse", false},   {"widgetcount", false},       {"nograb", false},
    {"dograb", false},    {"sync", false},
};

// The options that name the window system or its display: with one of
// them the program need not find a display in its environment.
bool names_the_window_system(const char* name) {
    // Compared by name, so these two must be spelled as they are in qt_options.
    return QString(name) == "platform" || QString(name) == "display";
}

struct WithoutQtOptions {
    QStringList arguments;
    // Set when -platform or -display was dropped, in either dash form.
    bool window_system_named = false;
};

// The arguments without Qt's own window options and their values.
WithoutQtOptions without_qt_options(const QStringList& arguments) {
    WithoutQtOptions out;
    // Index 0 is argv[0]; it matches no option and is kept, since the parser takes the first
    // argument as the program's name.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QtOption* skipped = nullptr;
        for (const QtOption& o : qt_options) {
            const QString single = QString("-") + o.name, dashed = QString("--") + o.name;
            if (a == single || a == dashed) {
                // "-style Fusion" drops both arguments; a value-taking option given last only
                // moves i past the end.
                if (o.value) ++i;
                skipped = &o;
                break;
            }
            // The joined form "-style=Fusion" is a single argument; flags never match it here, so
            // "-sync=1" is left for the parser to refuse.
            if (o.value && (a.startsWith(single + "=") || a.startsWith(dashed + "="))) {
                skipped = &o;
                break;
            }
        }
        if (!skipped) out.arguments << a;
        else if (names_the_window_system(skipped->name)) out.window_system_named = true;
    }
    return out;
}

WindowOptions usage_error(const QString& message) {
    WindowOptions o;
    o.action = WindowOptions::Action::Error;
    o.text = "vx420: " + message + "\nTry 'vx420 --help' for more information.\n";
    return o;
}

/// A command typed after an option ("vx420 --simulator read -o f.tbl") is
/// taken for the window's arguments; the likeliest slip is the order.
WindowOptions usage_error(const QString& message, const QStringList& arguments) {
    WindowOptions o = usage_error(message);
    // Starts at 1 so that argv[0] is never taken for a command; only the first command found is
    // named.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (cli::is_command(arguments[i])) {
            o.text += "A command comes first: vx420 " + arguments[i] + " [options]\n";
            break;
        }
    return o;
}

}  // namespace

QString version_line() { return QStringLiteral("vx420 " VX420_VERSION); }

WindowOptions parse_window_options(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads, edits, writes and verifies the configuration of VX420 pagers through a VX800 "
        "programmer box on a serial port.");
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the program's version and exit.");
    const QCommandLineOption simulator(
        "simulator",
        "Add the port SIM: a simulated programmer box with a pager on it, preselected in the "
        "connection dialog.");
    const QCommandLineOption simulators(
        "simulators",
        "Add the ports SIM1 ... SIMN: N simulated programmer boxes, each with a pager of its own.",
        "N");
    const QCommandLineOption port("port", "Add a serial device path to the port list (repeatable).",
                                  "PATH");
    parser.addOptions({help, version, simulator, simulators, port});

    const WithoutQtOptions ours = without_qt_options(arguments);
    // A parse error also points out a command typed after an option.
    if (!parser.parse(ours.arguments)) return usage_error(parser.errorText(), ours.arguments);
    const QString forgotten = cli::option_taken_as_value(ours.arguments, {port, simulators});
    if (!forgotten.isEmpty()) return usage_error(forgotten);
    // Positional arguments are never used by the window, so the first one is refused; a command
    // among them gets the same hint.
    if (!parser.positionalArguments().isEmpty())
        return usage_error("unexpected argument '" + parser.positionalArguments().first() + "'",
                           ours.arguments);
    WindowOptions o;
    // Help is checked before version and before --simulators is validated, so "--help --simulators
    // 0" still prints help.
    if (parser.isSet(help)) {
        o.action = WindowOptions::Action::Help;
        // The help text is made before any application object exists; the parser's placeholder for
        // the program's name is replaced with "vx420".
        o.text = parser.helpText().replace("<executable_name>", "vx420") +
                 "\nWith a command first (" + cli::command_names().join(", ") +
                 ")\nvx420 works without a window; 'vx420 help' describes them.\n";
        return o;
    }
    if (parser.isSet(version)) {
        o.action = WindowOptions::Action::Version;
        o.text = version_line() + "\n";
        return o;
    }
    // Copied only on the Run path, so callers can check missing_display without looking at the
    // action first.
    o.window_system_named = ours.window_system_named;
    o.simulator = parser.isSet(simulator);
    if (parser.isSet(simulators)) {
        bool ok = false;
        o.simulators = parser.value(simulators).toInt(&ok);
        // toInt fails on an empty or non-numeric value; "0" and "65" parse but fall outside 1 to
        // 64 and are refused.
        if (!ok || o.simulators < 1 || o.simulators > 64)
            return usage_error("--simulators takes a number of boxes, 1 to 64");
    }
    // One path for each --port, in the order given; empty when the option is absent.
    o.ports = parser.values(port);
    return o;
}

}  // namespace vx

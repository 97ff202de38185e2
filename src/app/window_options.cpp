// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_options.h"

#include <QCommandLineParser>

namespace vx {

namespace {

// Options that QApplication takes for itself; those marked take a value.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption qt_options[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},     {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"style", true},            {"stylesheet", true},
    {"session", true},    {"display", true},            {"geometry", true},
    {"reverse", false},   {"widgetcount", false},       {"nograb", false},
    {"dograb", false},    {"sync", false},
};

// The arguments without Qt's own window options and their values.
QStringList without_qt_options(const QStringList& arguments) {
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        bool skipped = false;
        for (const QtOption& o : qt_options) {
            const QString single = QString("-") + o.name, dashed = QString("--") + o.name;
            if (a == single || a == dashed) {
                if (o.value) ++i;
                skipped = true;
                break;
            }
            if (o.value && (a.startsWith(single + "=") || a.startsWith(dashed + "="))) {
                skipped = true;
                break;
            }
        }
        if (!skipped) out << a;
    }
    return out;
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
    const QCommandLineOption port("port", "Add a serial device path to the port list (repeatable).",
                                  "PATH");
    parser.addOptions({help, version, simulator, port});

    WindowOptions o;
    if (!parser.parse(without_qt_options(arguments))) {
        o.action = WindowOptions::Action::Error;
        o.text = "vx420: " + parser.errorText() + "\nTry 'vx420 --help' for more information.\n";
        return o;
    }
    if (!parser.positionalArguments().isEmpty()) {
        o.action = WindowOptions::Action::Error;
        o.text = "vx420: unexpected argument '" + parser.positionalArguments().first() +
                 "'\nTry 'vx420 --help' for more information.\n";
        return o;
    }
    if (parser.isSet(help)) {
        o.action = WindowOptions::Action::Help;
        o.text = parser.helpText().replace("<executable_name>", "vx420") +
                 "\nWith a command (ports, info, read, write, verify, show, diff, export, import,\n"
                 "fields) vx420 works without a window; 'vx420 help' describes them.\n";
        return o;
    }
    if (parser.isSet(version)) {
        o.action = WindowOptions::Action::Version;
        o.text = version_line() + "\n";
        return o;
    }
    o.simulator = parser.isSet(simulator);
    o.ports = parser.values(port);
    return o;
}

}  // namespace vx

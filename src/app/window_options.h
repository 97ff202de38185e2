// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's options, read before the window system starts, so that
// --help, --version and a wrong option answer on a terminal without a
// display (over SSH, in a container, in CI).

#include <QString>
#include <QStringList>

namespace vx {

struct WindowOptions {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    /// Qt's -platform or -display option was given: the window system or
    /// its display is named on the command line, not only in the environment.
    bool window_system_named = false;
    bool simulator = false;
    QStringList ports;
    /// The help text, the version line, or the error message, to print.
    QString text;
};

/// The program's name and version, as --version prints them.
QString version_line();

/// Reads the arguments (argv[0] first). Qt's own window options
/// (-platform, -style ...) are passed over: the window system takes them.
WindowOptions parse_window_options(const QStringList& arguments);

}  // namespace vx

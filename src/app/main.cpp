// SPDX-License-Identifier: GPL-3.0-or-later
// vx420: programs VX420 POCSAG pagers through a VX800 programmer box.

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "app/window_options.h"
#include "app/window_system.h"
#include "cli/cli.h"
#include "cli/terminal.h"
#include "core/files/data_folder.h"
#include "link/qt_pump.h"
#include "ui/context/app_state.h"
#include "ui/context/file_dialogs.h"
#include "ui/context/message_boxes.h"
#include "ui/widgets/program_look.h"
#include "ui/window/start_up.h"

namespace {

QStringList arguments_of(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void name_the_application() {
    QCoreApplication::setApplicationName("vx420");
    QCoreApplication::setOrganizationName("Tern Harbor");
    QCoreApplication::setApplicationVersion(VX420_VERSION);
}

/// A command runs without a window: no window system is asked for.
int run_command(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    name_the_application();
    vx::QtPump pump;
    vx::cli::StdTerminal terminal;
    vx::cli::Context context{terminal, pump, nullptr, vx::user_data_path()};
    return vx::cli::run(arguments_of(argc, argv).mid(1), context);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && vx::cli::is_command(QString::fromLocal8Bit(argv[1])))
        return run_command(argc, argv);
    // The options are read before the window system starts: help, the
    // version and a wrong option need no display.
    const vx::WindowOptions options = vx::parse_window_options(arguments_of(argc, argv));
    switch (options.action) {
        case vx::WindowOptions::Action::Help:
        case vx::WindowOptions::Action::Version:
            std::fputs(options.text.toLocal8Bit().constData(), stdout);
            return 0;
        case vx::WindowOptions::Action::Error:
            std::fputs(options.text.toLocal8Bit().constData(), stderr);
            return 2;
        case vx::WindowOptions::Action::Run: break;
    }

    // Without a display the window cannot be shown; the commands can.
    const QString no_display = vx::missing_display(options.window_system_named);
    if (!no_display.isEmpty()) {
        std::fputs(vx::no_display_text(no_display).toLocal8Bit().constData(), stderr);
        return vx::no_display_status;
    }
    vx::WindowSystemStart starting;
    QApplication app(argc, argv);
    starting.started();
    name_the_application();
    // Ties the window to its desktop entry (icon and name in task bars).
    QGuiApplication::setDesktopFileName("org.ternharbor.vx420");
    vx::apply_program_look();

    vx::AppState state = vx::window_state({options.simulator, options.ports, options.simulators});

    vx::MessageBoxes messages;
    vx::QtFileDialogs dialogs;
    vx::QtPump pump;

    vx::StartUp start(state, {messages, dialogs, pump});
    return app.exec();
}

// vx420: programs VX420 POCSAG pagers through a VX800 programmer box.

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QStyleFactory>

#include "link/programmer_panel.h"
#include "link/qt_pump.h"
#include "main_window/app_state.h"
#include "main_window/messages.h"
#include "main_window/start_up.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("vx420");
    QApplication::setOrganizationName("Tern Harbor");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads, edits, writes and verifies the configuration of VX420 pagers through a VX800 "
        "programmer box on a serial port.");
    parser.addHelpOption();
    QCommandLineOption simulator("simulator",
                                 "Add the port SIM: a simulated programmer box with a pager on "
                                 "it, preselected in the connection dialog.");
    QCommandLineOption port("port", "Add a serial device path to the port list (repeatable).",
                            "PATH");
    parser.addOption(simulator);
    parser.addOption(port);
    parser.process(app);

    vx::AppState state;
    state.link_options.simulator = parser.isSet(simulator);
    state.link_options.extra_ports = parser.values(port);

    vx::MessageBoxes messages;
    vx::QtFileDialogs dialogs;
    vx::QtPump pump;

    vx::StartUp start(state, {messages, dialogs, pump});
    // The simulated pager starts with the program's start image in both
    // banks, so that a read or verify right away agrees with the window.
    if (state.link_options.simulator) start.form().programmer().simulator();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up budget: the main window shown within 600 ms of launch (the
// splash's 500 ms timer included), and the peak resident size of the running
// program with every page built at most 80 MB.
//
// Run: build/bench/startup_bench [runs]   (needs a display, or QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <sys/resource.h>

#include "link/qt_pump.h"
#include "ui/context/message_boxes.h"
#include "ui/window/start_up.h"

namespace {

// Milliseconds since the kernel started this process.
double ms_since_process_start() {
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> f = stat.readAll().split(' ');
    QFile up("/proc/uptime");
    if (!up.open(QIODevice::ReadOnly) || f.size() < 22) return -1;
    const double uptime = up.readAll().split(' ').first().toDouble();
    const double started = f[21].toDouble() / double(sysconf(_SC_CLK_TCK));
    return (uptime - started) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QTemporaryDir dir;  // no default.tbl: the factory start

    vx::AppState state;
    state.app_path = dir.path();
    vx::MessageBoxes messages;
    vx::QtFileDialogs dialogs;
    vx::QtPump pump;
    const double before_splash = ms_since_process_start();
    vx::StartUp start(state, {messages, dialogs, pump});
    const double window_built = ms_since_process_start();
    double shown_at = 0;
    QObject::connect(&start, &vx::StartUp::shown, [&] {
        shown_at = ms_since_process_start();
        // Visit every page so that all of them have been laid out and painted.
        for (const char* page : {"picSet2", "picSet5", "picSet6", "picSet8", "picSet1"}) {
            start.form().select_page(page);
            QApplication::processEvents();
        }
        QTimer::singleShot(700, &app, &QApplication::quit);  // past the splash's close
    });
    app.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("splash started after %.0f ms, window built after %.0f ms\n", before_splash,
                window_built);
    std::printf("main window shown after %.0f ms (budget 600 ms)\n", shown_at);
    std::printf("peak resident size %.1f MB (budget 80 MB)\n", usage.ru_maxrss / 1024.0);
    return 0;
}

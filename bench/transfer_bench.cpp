// SPDX-License-Identifier: GPL-3.0-or-later
// Transfer budget: read, write and verify a pager through the program's real
// serial port, with the simulated programmer behind a pseudo-terminal paced
// at 19200 baud (about 1920 bytes a second each way) and a fixed erase time.
// Each operation should take at most 1.05 times what its bytes on the wire
// and the protocol's fixed waits need, use under 10% CPU, and let the window
// repaint at least every 20 ms while the box works (50 ms while the window
// takes the outcome and refreshes every control).
//
// For each operation it prints the measured time, the time the line needs
// (every request and answer byte at 19200 baud, the one-second pause after
// the link test's preamble and the box's erase time), their ratio, the CPU
// time of the program's thread (and of the whole process, which includes the
// thread serving the simulated box), and the longest gap between two turns
// of the window's event loop while the box worked and after its outcome came.
//
// Run: build/bench/transfer_bench [runs] [erase_ms]
// (offscreen unless a display is set)

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "line_time.h"
#include "loop_watch.h"
#include "link/frame.h"
#include "link/programmer.h"
#include "link/pty_server.h"
#include "link/qt_pump.h"
#include "link/simulated_programmer.h"
#include "ui/context/app_state.h"
#include "ui/window/form1.h"

namespace {

using vx::bench::LineTime;
using vx::bench::LoopWatch;
using vx::bench::replay;

/// Messages are printed, never waited for; questions are answered Yes.
class PrintedMessages : public vx::Messages {
  public:
    void show(const QString& text, vx::MsgIcon) override { shown << text; }
    bool ask_yes_no(const QString& text, vx::MsgIcon) override {
        shown << text;
        return true;
    }
    QStringList shown;
};

class NoFileDialogs : public vx::FileDialogs {
  public:
    QString open_file(const QString&, const QString&, const QString&) override { return {}; }
    QString save_file(const QString&, const QString&) override { return {}; }
};

double cpu_ms(int who) {
    rusage u{};
    getrusage(who, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int erase_ms = argc > 2 ? std::max(0, std::atoi(argv[2])) : 200;

    QTemporaryDir dir;
    vx::AppState state;
    state.app_path = dir.path();
    PrintedMessages messages;
    NoFileDialogs dialogs;
    vx::QtPump pump;
    vx::Form1 form(state, {messages, dialogs, pump});
    form.load();
    form.show();
    QApplication::processEvents();

    // The box and its twin start alike: the program's image in both banks.
    vx::SimulatedProgrammer box;
    box.load_pager(form.image());
    box.set_paced(true, erase_ms);
    vx::SimulatedProgrammer twin;
    twin.load_pager(form.image());
    vx::PtyProgrammerServer server(box);
    if (!server.start()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(server.error()));
        return 1;
    }
    state.link_options.extra_ports = {server.device_path()};
    state.link.com_port = server.device_path();
    form.set_pager_menu_enabled(true);
    form.ctl<QRadioButton>("WriteOpt")->setChecked(true);

    std::printf("19200 baud, erase %d ms, port %s, platform %s\n", erase_ms,
                qPrintable(server.device_path()), qPrintable(QGuiApplication::platformName()));
    std::printf("%-7s %9s %9s %6s %10s %10s %9s %9s %8s  %s\n", "", "measured", "line", "ratio",
                "cpu(prog)", "cpu(all)", "gap(box)", "gap(end)", "bytes", "message");
    struct Op {
        const char* name;
        vx::TransferKind kind;
    };
    const Op ops[] = {{"read", vx::TransferKind::Read},
                      {"write", vx::TransferKind::Write},
                      {"verify", vx::TransferKind::Verify}};
    // The box's part ends when its outcome is sent; what follows is the
    // window taking it (closing message, refreshing every control).
    LoopWatch watch;
    QObject::connect(&form.programmer().box(), &vx::Programmer::finished, &watch,
                     [&watch] { watch.mark(); }, Qt::DirectConnection);
    bool all_met = true;
    for (int run = 0; run < runs; ++run) {
        for (const Op& op : ops) {
            messages.shown.clear();
            // The box is idle between operations: its request log is only
            // read, never changed, while nothing is on the line.
            const size_t from = box.requests().size();
            QElapsedTimer wall;
            const double cpu0 = cpu_ms(RUSAGE_THREAD), all0 = cpu_ms(RUSAGE_SELF);
            watch.start();
            wall.start();
            form.run_pager_command(op.kind);
            const double measured = wall.nsecsElapsed() / 1e6;
            watch.stop_ms();
            const double gap = watch.before_mark_ms(), end_gap = watch.after_mark_ms();
            const double cpu = cpu_ms(RUSAGE_THREAD) - cpu0, all = cpu_ms(RUSAGE_SELF) - all0;
            const LineTime line = replay(twin, box.requests(), from);
            const double need = line.ms(erase_ms);
            const double ratio = measured / need;
            all_met = all_met && ratio <= 1.05 && cpu < 0.1 * measured && gap <= 20.0 && end_gap <= 50.0;
            std::printf(
                "%-7s %7.0fms %7.0fms %6.3f %7.0fms %2.0f%% %6.0fms %2.0f%% %7.1fms %7.1fms %8ld  %s\n",
                op.name, measured, need, ratio, cpu, 100.0 * cpu / measured, all,
                100.0 * all / measured, gap, end_gap, line.bytes_out + line.bytes_in,
                qPrintable(messages.shown.join(" / ")));
            std::fflush(stdout);
        }
    }
    server.stop();
    std::printf("goals (ratio <= 1.05, cpu < 10%%, gap while the box works <= 20 ms, taking the "
                "outcome <= 50 ms): %s\n",
                all_met ? "met" : "NOT met");
    return 0;
}

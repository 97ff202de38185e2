// SPDX-License-Identifier: GPL-3.0-or-later
// Several programmer boxes at once, each simulated behind its own
// pseudo-terminal and paced at 19200 baud with a fixed erase time, served
// by a child process so that the CPU time measured is the program's alone.
//
// 1. The same write on 1, 2 and 4 boxes at the same time: k boxes take at
//    most 1.1 times one box's write.
// 2. A plan of 12 pagers (write and verify each) with --no-wait on 1, 2 and
//    4 boxes: k boxes program at least 0.9 x k times the pagers per hour of
//    one.
// Throughout, the program's CPU stays under 5% of the wall time per running
// box, and the face's thread (the one that paints a window) turns at least
// every 20 ms.
//
// Run: build/bench/boxes_bench [erase_ms] [plan rows]

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/files/batch_plan.h"
#include "core/loading.h"
#include "link/boxes.h"
#include "link/plan_opening.h"
#include "link/programmer.h"
#include "link/pty_server.h"
#include "link/qt_pump.h"
#include "link/simulated_programmer.h"
#include "loop_watch.h"
#include "served_boxes.h"

namespace {

using vx::bench::LoopWatch;

double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

struct Run {
    double wall_ms, cpu_ms, gap_ms;
    int ok;
};

/// k paced boxes served by a child process, and their programmers.
struct Served {
    Served(int k, int erase_ms) : devices(k, erase_ms) {
        options.extra_ports = devices.devices;
        boxes = std::make_unique<vx::Boxes>(options, pump, data.path());
        for (const QString& d : devices.devices) all.push_back(&boxes->programmer(d));
    }
    ~Served() { boxes.reset(); }
    vx::bench::ServedDevices devices;
    vx::LinkOptions options;
    vx::QtPump pump;
    QTemporaryDir data;
    std::unique_ptr<vx::Boxes> boxes;
    std::vector<vx::Programmer*> all;
};

Run plan_on(int k, int erase_ms, int rows, bool verify_again) {
    Served served(k, erase_ms);
    QByteArray csv = "label,capcode.1.address\n";
    for (int i = 1; i <= rows; ++i) csv += QString("Pager %1,%2\n").arg(i).arg(1200300 + i).toUtf8();
    vx::PlanOpening opening;
    opening.plan_path = served.data.filePath("plan.csv");
    QFile file(opening.plan_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size()) std::exit(1);
    file.close();
    opening.base = vx::start_document();
    opening.boxes = served.all;
    opening.options.no_wait = true;
    opening.options.verify_again = verify_again;
    auto opened = vx::open_plan_run(opening);
    if (!std::holds_alternative<vx::OpenedPlan>(opened)) std::exit(1);
    vx::PlanRun& run = *std::get<vx::OpenedPlan>(opened).run;
    LoopWatch watch;
    watch.start();
    QEventLoop loop;
    QObject::connect(&run, &vx::PlanRun::run_finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    const double cpu_before = cpu_ms();
    clock.start();
    QTimer::singleShot(0, &loop, [&] { run.start(); });
    loop.exec();
    return {double(clock.elapsed()), cpu_ms() - cpu_before, watch.stop_ms(), run.done()};
}

Run write_on(int k, int erase_ms) {
    Served served(k, erase_ms);
    const vx::Document doc = vx::start_document();
    LoopWatch watch;
    watch.start();
    QElapsedTimer clock;
    const double cpu_before = cpu_ms();
    clock.start();
    const auto ends = vx::run_on(served.all, [&](vx::Programmer& p) { return p.write({doc, {}, false, {}}); });
    Run r{double(clock.elapsed()), cpu_ms() - cpu_before, watch.stop_ms(), 0};
    for (const auto& o : ends) r.ok += o.ok();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && QString(argv[1]) == "--serve") return vx::bench::serve(std::atoi(argv[2]), std::atoi(argv[3]));
    QCoreApplication app(argc, argv);
    const int erase_ms = argc > 1 ? std::max(0, std::atoi(argv[1])) : 200;
    const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    std::printf("write on k boxes at once, 19200 baud, erase %d ms\n", erase_ms);
    std::printf("%5s %10s %8s %12s %14s %10s %6s\n", "boxes", "wall", "ratio", "pagers/hour",
                "cpu per box", "max gap", "ok");
    bool met = true;
    double one = 0;
    for (int k : {1, 2, 4}) {
        const Run r = write_on(k, erase_ms);
        if (k == 1) one = r.wall_ms;
        const double ratio = r.wall_ms / one;
        const double per_hour = 3600000.0 * k / r.wall_ms;
        const double cpu_share = 100.0 * r.cpu_ms / r.wall_ms / k;
        std::printf("%5d %8.0fms %8.3f %12.0f %13.1f%% %8.1fms %4d/%d\n", k, r.wall_ms, ratio, per_hour,
                    cpu_share, r.gap_ms, r.ok, k);
        met = met && ratio <= 1.1 && cpu_share < 5.0 && r.gap_ms <= 20.0 && r.ok == k;
    }
    for (bool verify_again : {true, false}) {
        std::printf("\na plan of %d pagers, --no-wait, %s\n", rows,
                    verify_again ? "each written and verified (--verify-again)" : "each written and read back");
        std::printf("%5s %10s %12s %10s %14s %14s %10s %6s\n", "boxes", "wall", "pagers/hour", "x one box",
                    "per pager", "x one write", "cpu per box", "done");
        double one_rate = 0;
        for (int k : {1, 2, 4}) {
            const Run r = plan_on(k, erase_ms, rows, verify_again);
            const double rate = 3600000.0 * r.ok / r.wall_ms;
            if (k == 1) one_rate = rate;
            const double share = rate / one_rate;
            const double per_pager = r.wall_ms * k / std::max(1, r.ok);
            const double cpu_share = 100.0 * r.cpu_ms / r.wall_ms / k;
            std::printf("%5d %8.0fms %12.0f %10.2f %12.0fms %14.3f %13.1f%% %3d/%d\n", k, r.wall_ms, rate, share,
                        per_pager, per_pager / one, cpu_share, r.ok, rows);
            met = met && share >= 0.9 * k && cpu_share < 5.0 && r.ok == rows;
            // A box's pagers take at most 1.05 times one write each without the verify.
            if (!verify_again && k == 1) met = met && per_pager <= 1.05 * one;
        }
    }
    std::printf("goals (writes: ratio <= 1.1; plan: k boxes >= 0.9 x k pagers per hour, a pager at most 1.05 x "
                "one write on one box; cpu < 5%% per box; gap <= 20 ms): %s\n",
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}

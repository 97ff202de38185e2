// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line budget. The whole process of `vx420 show` and `vx420 diff`
// on table files, start-up included: the median of many runs should be at
// most 50 ms. And `vx420 read`, `write` and `verify` through a
// pseudo-terminal with the simulated programmer paced at 19200 baud: each
// within 1.05 times what its bytes on the wire and the protocol's fixed
// waits need (the same measure as the window's transfer benchmark).
//
// Run: build/bench/cli_bench [runs] [erase_ms]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/loading.h"
#include "line_time.h"
#include "link/pty_server.h"

namespace {

struct Run {
    double ms;
    int exit_code;
    QString err;
};

Run vx420(const QStringList& args) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(VX420_BINARY, args);
    p.waitForFinished(120000);
    return {t.nsecsElapsed() / 1e6, p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void write_table(const QString& path, const vx::ConfigImage& image) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(image.bytes().data()), vx::image_size);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int erase_ms = argc > 2 ? std::max(0, std::atoi(argv[2])) : 200;
    QTemporaryDir dir;
    // The program's backups and log of these runs stay in the benchmark's
    // own folder, out of the user's real programming log.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    const QString a = dir.filePath("a.tbl"), b = dir.filePath("b.tbl");
    vx::ConfigImage image = vx::start_document().image;
    write_table(a, image);
    image[0x02E] = 20;
    image.set_be32(0x68, 4540125);
    image[0xD8B] = 0xFE;  // a table of a pager in bandwidth mode: read back, it verifies
    write_table(b, image);

    bool met = true;
    std::printf("%-8s %9s  (median of %d runs, whole process)\n", "", "ms", runs);
    const std::pair<const char*, QStringList> file_commands[] = {
        {"show", {"show", a}}, {"diff", {"diff", a, b}}, {"fields", {"fields"}}};
    for (const auto& [name, args] : file_commands) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(vx420(args).ms);
        const double m = median(times);
        const bool ok = std::string(name) == "fields" || m <= 50.0;
        met = met && ok;
        std::printf("%-8s %9.1f  %s\n", name, m, ok ? "" : "over 50 ms");
    }

    // The box and its twin start alike: the start image in both banks.
    vx::SimulatedProgrammer box, twin;
    box.load_pager(vx::start_document().image);
    twin.load_pager(vx::start_document().image);
    box.set_paced(true, erase_ms);
    vx::PtyProgrammerServer server(box);
    if (!server.start()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QString port = server.device_path();
    const QString read_to = dir.filePath("read.tbl");
    std::printf("\n19200 baud, erase %d ms\n%-8s %9s %9s %6s  %s\n", erase_ms, "", "measured",
                "line", "ratio", "message");
    const std::pair<const char*, QStringList> transfers[] = {
        {"write", {"write", b, "--port", port, "--quiet"}},
        {"read", {"read", "--port", port, "-o", read_to, "--quiet"}},
        {"verify", {"verify", read_to, "--port", port, "--quiet"}}};
    for (const auto& [name, args] : transfers) {
        // The box is idle between operations: its request log is only read,
        // never changed, while nothing is on the line.
        const size_t from = box.requests().size();
        const Run r = vx420(args);
        const vx::bench::LineTime line = vx::bench::replay(twin, box.requests(), from);
        const double need = line.ms(erase_ms);
        const double ratio = r.ms / need;
        met = met && ratio <= 1.05 && r.exit_code == 0;
        std::printf("%-8s %9.0f %9.0f %6.3f  %s", name, r.ms, need, ratio,
                    qPrintable(r.err.trimmed().replace('\n', " | ")));
        std::printf("\n");
    }
    std::printf("\n%s\n", met ? "all budgets met" : "a budget was missed");
    return met ? 0 : 1;
}

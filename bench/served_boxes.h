// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paced simulated boxes behind pseudo-terminals, served by a child process
// of the benchmark itself (run with --serve N ERASE_MS), so that the boxes'
// work is not counted in the benchmark's own CPU time and the programmers
// talk to them over a real serial line.

#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "link/pty_server.h"
#include "link/simulated_programmer.h"

namespace vx::bench {

/// The child: serves n paced boxes and prints their devices, one a line,
/// until its standard input closes.
inline int serve(int n, int erase_ms) {
    std::vector<std::unique_ptr<SimulatedProgrammer>> boxes;
    std::vector<std::unique_ptr<PtyProgrammerServer>> servers;
    for (int i = 0; i < n; ++i) {
        boxes.push_back(std::make_unique<SimulatedProgrammer>());
        boxes.back()->set_paced(true, erase_ms);
        servers.push_back(std::make_unique<PtyProgrammerServer>(*boxes.back()));
        if (!servers.back()->start()) return 1;
        std::printf("%s\n", qPrintable(servers.back()->device_path()));
    }
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    for (auto& s : servers) s->stop();
    return 0;
}

/// k paced boxes served by a child process: their devices.
struct ServedDevices {
    ServedDevices(int k, int erase_ms) {
        child.start(QCoreApplication::applicationFilePath(), {"--serve", QString::number(k), QString::number(erase_ms)});
        while (devices.size() < k && child.waitForReadyRead(5000))
            while (child.canReadLine()) devices << QString::fromLocal8Bit(child.readLine()).trimmed();
        if (devices.size() < k) {
            std::fprintf(stderr, "no pseudo-terminals\n");
            std::exit(1);
        }
    }
    ~ServedDevices() {
        child.closeWriteChannel();
        child.waitForFinished(5000);
    }
    QProcess child;
    QStringList devices;
};

}  // namespace vx::bench

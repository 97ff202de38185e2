// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programmer link keeps between exchanges for the whole run.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx {

struct LinkState {
    /// The chosen port's system name ("ttyUSB0", a device path, or "SIM").
    QString com_port;
    /// Sequence number of the last frame sent; 0 before the first.
    uint8_t frame_seq = 0;
};

/// How the program was started: the simulated programmers and extra ports.
struct LinkOptions {
    /// "SIM", the simulated programmer.
    bool simulator = false;
    QStringList extra_ports;
    /// "SIM1" ... "SIMn": that many more simulated boxes, each with its own pager.
    int simulators = 0;

    /// The simulated boxes' port names, in order.
    QStringList simulated_ports() const;
};

}  // namespace vx

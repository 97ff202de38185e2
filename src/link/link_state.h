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

/// How the program was started: the simulated programmer and extra ports.
struct LinkOptions {
    bool simulator = false;
    QStringList extra_ports;
};

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pseudo-terminals on which `vx420 simulate` serves a simulated box,
// known to every program of the user while it serves them: what is
// programmed there is a rehearsal, and never counts as capcodes given to a
// pager. Each is marked by a small file in the user's runtime folder that
// names the serving process; a mark whose process is gone counts for
// nothing.

#include <QString>

namespace vx {

/// Marks a device as a simulated box's for as long as this object lives.
class SimulatedPortMark {
public:
    explicit SimulatedPortMark(const QString& device);
    ~SimulatedPortMark();
    SimulatedPortMark(const SimulatedPortMark&) = delete;
    SimulatedPortMark& operator=(const SimulatedPortMark&) = delete;

private:
    QString mark_;
};

/// Whether a running `vx420 simulate` serves the device.
bool is_simulated_port(const QString& device);

}  // namespace vx

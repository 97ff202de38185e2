// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ports the program can talk through, by the name com_port holds. A real
// port is one QtSerialLink per name for the whole run, so that a port left
// open by one operation is the same port the next one opens. "SIM" is one
// simulated programmer for the whole run, so its banks keep what a write
// stored.

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "link/port_list.h"

namespace vx {

class Pump;
class SerialLink;
class SimulatedProgrammer;

class LinkPorts {
public:
    /// created is called once when the simulated programmer comes into being
    /// (to put the pager's content on it).
    LinkPorts(const LinkOptions& options, Pump& pump,
              std::function<void(SimulatedProgrammer&)> created = {});
    ~LinkPorts();

    /// The port list for the connection dialog.
    PortList list_com_ports() const;
    /// The port named name: "SIM" is the simulated programmer, anything else
    /// a serial port of that system name or path.
    SerialLink& port(const QString& name);
    /// The simulated programmer, made on first use; it runs on the pump's clock.
    SimulatedProgrammer& simulator();
    bool has_simulator() const { return simulator_ != nullptr; }

private:
    const LinkOptions& options_;
    Pump& pump_;
    std::function<void(SimulatedProgrammer&)> created_;
    std::unique_ptr<SimulatedProgrammer> simulator_;
    std::map<QString, std::unique_ptr<SerialLink>> ports_;
};

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_ports.h"

#include "link/pump.h"
#include "link/qt_serial_link.h"
#include "link/simulated_programmer.h"

namespace vx {

LinkPorts::LinkPorts(const LinkOptions& options, Pump& pump,
                     std::function<void(SimulatedProgrammer&)> created)
    : options_(options), pump_(pump), created_(std::move(created)) {}

LinkPorts::~LinkPorts() = default;

PortList LinkPorts::list_com_ports() const { return build_port_list(system_ports(), options_); }

SerialLink& LinkPorts::port(const QString& name) {
    // The simulator's name is checked before the map, so "SIM" never gets a serial link in ports_
    // and always gives the one simulated programmer.
    if (name == simulator_port_name) return simulator();
    auto& slot = ports_[name];
    // operator[] adds an empty slot on the first lookup of a name; the link is made then and kept,
    // so every later call with that name returns the same object.
    if (!slot) slot = std::make_unique<QtSerialLink>(name);
    return *slot;
}

SimulatedProgrammer& LinkPorts::simulator() {
    if (!simulator_) {
        simulator_ = std::make_unique<SimulatedProgrammer>();
        // The clock asks pump_ on each call, through the captured this.
        simulator_->set_clock([this] { return double(pump_.now_ms()); });
        // created_ runs only here, so at most once per run.
        if (created_) created_(*simulator_);
    }
    return *simulator_;
}

}  // namespace vx

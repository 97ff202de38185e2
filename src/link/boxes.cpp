// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boxes.h"

#include "link/programmer.h"
#include "link/pump.h"
#include "link/qt_serial_link.h"
#include "link/simulated_ports.h"
#include "link/simulated_programmer.h"

namespace vx {

namespace {

/// A simulated box as the port of its programmer: the box itself stays
/// with the registry, where the program and its tests reach its pager.
class SimulatedPort : public SerialLink {
public:
    explicit SimulatedPort(SimulatedProgrammer& box) : box_(box) {}
    int open() override { return box_.open(); }
    int set_line() override { return box_.set_line(); }
    void close() override { box_.close(); }
    void flush() override { box_.flush(); }
    void write(std::span<const uint8_t> bytes) override { box_.write(bytes); }
    int status() override { return box_.status(); }
    int bytes_waiting() override { return box_.bytes_waiting(); }
    int next_byte() override { return box_.next_byte(); }
    bool wait_for_bytes(int ms) override { return box_.wait_for_bytes(ms); }
    QString open_error() const override { return box_.open_error(); }

private:
    SimulatedProgrammer& box_;
};

}  // namespace

Boxes::Boxes(const LinkOptions& options, Pump& pump, QString data_path,
             std::function<void(SimulatedProgrammer&)> created)
    : options_(options),
      pump_(pump),
      data_path_(std::move(data_path)),
      created_(std::move(created)) {}

// The programmers go first: their threads may still use a simulated box.
Boxes::~Boxes() { programmers_.clear(); }

PortList Boxes::list_com_ports() const { return build_port_list(system_ports(), options_); }

bool Boxes::is_simulated(const QString& name) const {
    return options_.simulated_ports().contains(name);
}

SimulatedProgrammer& Boxes::simulator(const QString& name) {
    auto& slot = simulators_[name];
    if (!slot) {
        slot = std::make_unique<SimulatedProgrammer>();
        slot->set_clock([this] { return double(pump_.now_ms()); });
        if (created_) created_(*slot);
    }
    return *slot;
}

Programmer& Boxes::programmer(const QString& name) {
    auto& slot = programmers_[name];
    if (!slot) {
        Programmer::PortMaker make;
        if (is_simulated(name)) {
            SimulatedProgrammer* box = &simulator(name);
            make = [box] { return std::make_unique<SimulatedPort>(*box); };
        } else {
            make = [name] { return std::make_unique<QtSerialLink>(name); };
        }
        slot = std::make_unique<Programmer>(name, std::move(make), pump_, data_path_);
        // A simulated box programs no pager: a rehearsal.
        slot->set_rehearsal(is_simulated(name) || is_simulated_port(name));
    }
    return *slot;
}

}  // namespace vx

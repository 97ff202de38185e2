// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programmer boxes a face can use, by port name: one Programmer per
// port for the whole run (its frame sequence and its port go on from one
// operation to the next), made when the port is first used. The simulated
// boxes "SIM" and "SIM1" ... "SIMn" are made with their programmers; each
// holds a pager of its own that keeps what a write stored.

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "link/port_list.h"

namespace vx {

class Programmer;
class Pump;
class SimulatedProgrammer;

class Boxes {
public:
    /// options: read whenever a port is named (it must outlive the boxes).
    /// pump: the clock and sleeps of the boxes' waits (each box on its own
    /// thread). data_path: the user's data folder (none when empty). created
    /// is called once for each simulated box when it comes into being (to
    /// put a pager on it). The programmers live on the thread that makes
    /// this object.
    Boxes(const LinkOptions& options, Pump& pump, QString data_path,
          std::function<void(SimulatedProgrammer&)> created = {});
    ~Boxes();

    /// The port list for the connection dialog.
    PortList list_com_ports() const;
    /// The box on the port: a simulated one's name, or a system port name
    /// or device path.
    Programmer& programmer(const QString& name);
    /// Whether the name is one of the simulated boxes the options ask for.
    bool is_simulated(const QString& name) const;
    /// The simulated box of that name, made on first use.
    SimulatedProgrammer& simulator(const QString& name = simulator_port_name);

private:
    const LinkOptions& options_;
    Pump& pump_;
    QString data_path_;
    std::function<void(SimulatedProgrammer&)> created_;
    std::map<QString, std::unique_ptr<SimulatedProgrammer>> simulators_;
    std::map<QString, std::unique_ptr<Programmer>> programmers_;
};

}  // namespace vx

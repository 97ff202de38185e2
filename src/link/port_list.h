// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ports offered in the connection dialog: the system's serial ports, the
// device paths given on the command line and, when asked for, the simulated
// programmer "SIM". Each port is listed once, ordered by name with the
// numbers in names compared as numbers (ttyS2 before ttyS10).

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "link/link_state.h"

namespace vx {

/// USB vendor id of Prolific, whose USB-to-serial adapter the VX800 ships with.
inline constexpr uint16_t prolific_vendor_id = 0x067B;
/// The port name of the simulated programmer.
inline const QString simulator_port_name = QStringLiteral("SIM");

/// A serial port as the system reports it.
struct SystemPort {
    QString name;      ///< "ttyUSB0"
    QString location;  ///< "/dev/ttyUSB0"
    std::optional<uint16_t> vendor_id;
    std::optional<uint16_t> product_id;
    QString description;  ///< "USB-Serial Controller", as the system names the device
    /// The USB adapter's serial number, where it has one: it names the box
    /// whichever socket it is plugged into.
    QString serial_number;
    /// The port's stable name under /dev/serial/by-id, where the system
    /// makes one ("/dev/serial/by-id/usb-Prolific_..._A1B2-if00-port0").
    QString by_id;
};

struct PortEntry {
    QString label;  ///< what the list shows
    QString name;   ///< what com_port takes: the system name, a path, or "SIM"
    /// The adapter's serial number and the stable by-id name, where the
    /// system reports them.
    QString serial_number, by_id;
};

struct PortList {
    std::vector<PortEntry> entries;
    /// The entry to preselect, -1 for none.
    int selected = -1;
};

/// Orders names as a technician reads them: digit runs by their value.
bool natural_less(const QString& a, const QString& b);

/// The list from what the system reports and the command-line options. The
/// simulator is preselected when present, else the first Prolific adapter,
/// else the first entry.
PortList build_port_list(const std::vector<SystemPort>& system, const LinkOptions& options);

/// The system's serial ports now.
std::vector<SystemPort> system_ports();

/// The stable names of the serial ports: each link in folder (the
/// system's /dev/serial/by-id) by the device it leads to.
std::map<QString, QString> stable_port_names(const QString& folder = "/dev/serial/by-id");

}  // namespace vx

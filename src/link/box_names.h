// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The technician's own names for the boxes on the bench ("Bench 2 left"),
// kept in the user's settings by what tells a box whichever socket it is
// plugged into: its USB adapter's serial number, or its port where the
// adapter has none (and for the simulated boxes). The boxes last ticked
// for Program From List are kept the same way. A name stands for its box
// wherever a port is asked for (--port "Bench 2 left").

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "link/port_list.h"

namespace vx {

/// What a box is remembered by: "serial:A1B2" for an adapter with a serial
/// number, else "port:ttyUSB0".
QString box_key(const QString& port, const QString& serial_number);
QString box_key(const PortEntry& entry);

class BoxNames {
public:
    /// The box's name, or nothing.
    QString name_of(const QString& key) const;
    /// Names the box; an empty name forgets its name. Two boxes never share
    /// a name: the box that had it loses it.
    void set_name(const QString& key, const QString& name);
    /// The key of the box with this name (case as typed, blanks around
    /// left out).
    std::optional<QString> key_named(const QString& name) const;

    /// The boxes ticked the last time, or nothing before the first time.
    std::optional<QStringList> ticked() const;
    void set_ticked(const QStringList& keys);
};

/// What a --port value stands for: a port as it is, or a box's name.
struct PortChoice {
    QString port;
    /// Why the named box cannot be used now, or nothing.
    QString problem;
};

/// The port a --port value stands for among the ports there are (the
/// system's, the device paths given, the simulated boxes).
PortChoice port_for(const QString& given, const std::vector<SystemPort>& system, const LinkOptions& options);

/// "Bench 2 left (ttyUSB0)", or the port alone for a box without a name.
QString box_label(const QString& port, const QString& name);

}  // namespace vx

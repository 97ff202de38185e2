// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace vx {

namespace {

bool is_digit(QChar c) { return c >= '0' && c <= '9'; }

/// The run of digits or of other characters starting at i.
QStringView run_at(const QString& s, qsizetype i) {
    // Precondition: i < s.size(). The run has the same kind as s[i]. For "ttyS10" at 0 it is
    // "ttyS"; at 4 it is "10".
    const bool digits = is_digit(s[i]);
    qsizetype j = i;
    while (j < s.size() && is_digit(s[j]) == digits) ++j;
    return QStringView(s).mid(i, j - i);
}

/// Compares two digit runs by value; -1, 0 or 1.
int compare_numbers(QStringView a, QStringView b) {
    // Leading zeros go, but one digit always stays: "007" becomes "7" and "000" becomes "0". A
    // longer stripped run is then the larger number, so "9" sorts before "10".
    auto strip = [](QStringView v) {
        while (v.size() > 1 && v.front() == '0') v = v.mid(1);
        return v;
    };
    const QStringView x = strip(a), y = strip(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

}  // namespace

bool natural_less(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView x = run_at(a, i), y = run_at(b, j);
        int c = 0;
        // Digit runs are compared by value, and other runs as text with case ignored. For "ttyS2"
        // against "ttyS10", the runs "ttyS" tie and then 2 < 10, so the result is true.
        if (is_digit(x.front()) && is_digit(y.front()))
            c = compare_numbers(x, y);
        else
            c = x.compare(y, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        i += x.size();
        j += y.size();
    }
    // If one name ran out first, the shorter remainder sorts first. Names that read alike, such as
    // "ttyS02" and "ttyS2", fall to the plain comparison, so the order never depends on input
    // order.
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;  // equal by reading: keep a fixed order
}

PortList build_port_list(const std::vector<SystemPort>& system, const LinkOptions& options) {
    struct Candidate {
        PortEntry entry;
        bool prolific;
    };
    std::vector<Candidate> all;
    QStringList seen;  // names and device paths already listed
    for (const SystemPort& p : system) {
        if (p.name.isEmpty() || seen.contains(p.name)) continue;
        seen << p.name;
        // The device path is marked seen too, so an extra port given as "/dev/ttyUSB0" is not
        // listed a second time beside "ttyUSB0".
        if (!p.location.isEmpty()) seen << p.location;
        all.push_back({{p.name, p.name, p.serial_number, p.by_id}, p.vendor_id == prolific_vendor_id});
    }
    for (const QString& path : options.extra_ports) {
        if (path.isEmpty() || seen.contains(path)) continue;
        seen << path;
        all.push_back({{path, path, {}, {}}, false});
    }
    for (const QString& sim : options.simulated_ports())
        if (!seen.contains(sim)) all.push_back({{sim, sim, {}, {}}, false});

    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return natural_less(a.entry.label, b.entry.label);
    });

    PortList list;
    for (const Candidate& c : all) list.entries.push_back(c.entry);
    auto index_of = [&](auto pred) {
        const auto it = std::find_if(all.begin(), all.end(), pred);
        return it == all.end() ? -1 : int(it - all.begin());
    };
    // A simulated box is preselected when there is one: SIM, else SIM1.
    const QStringList simulated = options.simulated_ports();
    if (!simulated.isEmpty())
        list.selected = index_of([&](const Candidate& c) { return c.entry.name == simulated.first(); });
    // The simulator is searched first. Failing that, the first Prolific adapter in sorted order is
    // taken, not the first one the system reported.
    if (list.selected < 0) list.selected = index_of([](const Candidate& c) { return c.prolific; });
    // An empty list keeps -1.
    if (list.selected < 0 && !all.empty()) list.selected = 0;
    return list;
}

QStringList LinkOptions::simulated_ports() const {
    QStringList names;
    if (simulator) names << simulator_port_name;
    // The two options add up: simulator alone gives "SIM", and simulators = 2 adds "SIM1" and
    // "SIM2".
    for (int i = 1; i <= simulators; ++i) names << simulator_port_name + QString::number(i);
    return names;
}

std::vector<SystemPort> system_ports() {
    const std::map<QString, QString> stable = stable_port_names();
    std::vector<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SystemPort p{info.portName(), info.systemLocation(), std::nullopt, std::nullopt,
                     info.description(), info.serialNumber(), {}};
        if (info.hasVendorIdentifier()) p.vendor_id = info.vendorIdentifier();
        if (info.hasProductIdentifier()) p.product_id = info.productIdentifier();
        // The by-id map is keyed by canonical device path, so the system location is resolved the
        // same way before lookup.
        const auto link = stable.find(QFileInfo(info.systemLocation()).canonicalFilePath());
        if (link != stable.end()) p.by_id = link->second;
        ports.push_back(p);
    }
    return ports;
}

std::map<QString, QString> stable_port_names(const QString& folder) {
    std::map<QString, QString> out;
    const QDir dir(folder);
    // QDir::Name sorts the links, so the first name per device is fixed, and emplace never
    // replaces an existing one.
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!link.isSymLink()) continue;
        // A link whose target does not exist resolves to an empty path and is skipped.
        const QString device = QFileInfo(link.absoluteFilePath()).canonicalFilePath();
        // One device may have several names (one per interface): the first
        // in name order stays, the same every time.
        if (!device.isEmpty()) out.emplace(device, link.absoluteFilePath());
    }
    return out;
}

}  // namespace vx

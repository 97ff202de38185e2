// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/box_names.h"

#include <QSettings>
#include <QVariantMap>

namespace vx {

namespace {
// Both lists live under these keys in the application's default QSettings, which each call opens
// afresh.
const char* const names_key = "boxes/names";
const char* const ticked_key = "boxes/ticked";

// The whole map from key to name, read anew on each call; it is empty when nothing is stored.
QVariantMap names() { return QSettings().value(names_key).toMap(); }
}  // namespace

QString box_key(const QString& port, const QString& serial_number) {
    // A serial number wins over the port: "ttyUSB0" with serial "A1B2" gives "serial:A1B2", and
    // without a serial it gives "port:ttyUSB0".
    return serial_number.isEmpty() ? "port:" + port : "serial:" + serial_number;
}

QString box_key(const PortEntry& entry) { return box_key(entry.name, entry.serial_number); }

QString BoxNames::name_of(const QString& key) const { return names().value(key).toString(); }

void BoxNames::set_name(const QString& key, const QString& name) {
    QVariantMap all = names();
    const QString kept = name.trimmed();
    // Whichever box holds the name loses it first; when that is this same box, the insert below
    // gives it back.
    if (const auto other = key_named(kept)) all.remove(*other);
    // An empty name finds no holder above, so it only removes this box's entry.
    if (kept.isEmpty()) all.remove(key);
    else all.insert(key, kept);
    QSettings().setValue(names_key, all);
}

std::optional<QString> BoxNames::key_named(const QString& name) const {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    const QVariantMap all = names();
    // A linear search with an exact, case-sensitive match against the stored names.
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.value().toString() == wanted) return it.key();
    return std::nullopt;
}

std::optional<QStringList> BoxNames::ticked() const {
    const QSettings settings;
    // A missing key gives nothing, while a stored empty list gives an empty list, so the first run
    // can be told apart.
    if (!settings.contains(ticked_key)) return std::nullopt;
    return settings.value(ticked_key).toStringList();
}

void BoxNames::set_ticked(const QStringList& keys) { QSettings().setValue(ticked_key, keys); }

PortChoice port_for(const QString& given, const std::vector<SystemPort>& system, const LinkOptions& options) {
    // A port by its own name is always that port, whatever box is named so.
    for (const SystemPort& p : system)
        if (p.name == given || p.location == given || p.by_id == given) return {given, {}};
    // Device paths that were given and simulated boxes also stand for themselves, before any name
    // is looked up.
    if (options.extra_ports.contains(given) || options.simulated_ports().contains(given)) return {given, {}};
    const auto key = BoxNames().key_named(given);
    // A value that is neither a known port nor a name passes through unchanged, with no problem,
    // to be tried as a port.
    if (!key) return {given, {}};
    // mid(5) and mid(7) cut the "port:" and "serial:" prefixes off the key.
    if (key->startsWith("port:")) return {key->mid(5), {}};
    const QString serial = key->mid(7);
    // A serial-keyed box is found wherever it is plugged in now: at the first system port with
    // that serial number.
    for (const SystemPort& p : system)
        if (p.serial_number == serial) return {p.name, {}};
    return {given, "the box named \"" + given.trimmed() + "\" (adapter serial number " + serial +
                       ") is not plugged in"};
}

QString box_label(const QString& port, const QString& name) {
    return name.isEmpty() ? port : name + " (" + port + ")";
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field's value in the words a person reads and writes: shown in a list
// ("454.0000 MHz", "1234567", "Music 1", "on", "\"MESSAGE AREA\""), and as
// the JSON value of an exported settings file, which reads back to exactly
// the same bits. Values no entry or form names (erased memory, odd images)
// go out as numbers or raw bytes, so that every image survives the trip.

#include <QJsonValue>
#include <optional>
#include <string>

#include "core/catalogue/field_catalogue.h"

namespace vx {

/// The value as a person reads it.
std::string show_value(const Field& f, const ConfigImage& image);

/// The value for a settings file.
QJsonValue export_value(const Field& f, const ConfigImage& image);

/// Stores a settings file's value into the field; on a value the field
/// cannot hold, the image is left as it was and the reason is returned
/// ("value 300 does not fit 8 bits").
std::optional<std::string> import_value(const Field& f, const QJsonValue& value,
                                        ConfigImage& image);

/// Stores a value written as show prints it ("454.0125 MHz", "1234567",
/// "Music 4", "\"MESSAGE AREA\"", "Zoom In/Out, Set Scroll") into the
/// field; on a value the field cannot hold, the image is left as it was and
/// the reason is returned.
std::optional<std::string> store_shown_value(const Field& f, const QString& text, ConfigImage& image);

/// What the values mean, for the catalogue's list: the list entries, or the
/// range and unit of a number ("0..255 x 0.25 KB"), or the form of a text.
std::string value_help(const Field& f);

}  // namespace vx

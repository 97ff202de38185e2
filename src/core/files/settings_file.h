// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A configuration as a settings file a person can read, keep under version
// control and edit: every setting by its catalogue name in the words a
// person reads, and every byte that no setting covers by its address, so
// that reading the file back gives the image byte for byte.
//
//   {
//     "format": "vx420-settings",
//     "version": 1,
//     "model": "VX420   V01.08",
//     "settings": { "alerts.tone": "Music 1", "capcode.1.address": "1234567", ... },
//     "other_bytes": { "0x070": "56", ... }
//   }

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <variant>

#include "core/image/config_image.h"

namespace vx {

inline constexpr const char* settings_format = "vx420-settings";
inline constexpr int settings_version = 1;

/// The settings of an image.
QJsonObject export_settings(const ConfigImage& image);
/// The JSON text of a settings file (keys in a stable order, indented).
QByteArray settings_text(const ConfigImage& image);

/// Why a settings file was refused: the setting (or part) at fault and why.
struct SettingsError {
    QString message;
};

/// The image a settings file describes. Every value is checked against
/// what its field can hold; the first that does not fit refuses the file.
std::variant<ConfigImage, SettingsError> import_settings(const QByteArray& json);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a file whole, so that a failed save never spoils what was there:
// the bytes go to a temporary file in the same folder, which replaces the
// target only once all of them are written. Only a regular file is ever
// replaced: renaming over a device, a folder, a socket or a pipe would
// destroy it (a table "saved" to /dev/full would turn it into a file).

#include <QByteArray>
#include <QString>
#include <optional>

namespace vx {

/// Why a path cannot take a saved file (it exists and is not a regular
/// file), or nothing.
std::optional<QString> not_replaceable(const QString& path);

/// Writes bytes to path whole; the message that says why it could not be
/// written ("The file [path] could not be saved: ..."), or nothing.
std::optional<QString> save_whole(const QString& path, const QByteArray& bytes);

}  // namespace vx

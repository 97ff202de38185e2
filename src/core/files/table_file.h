// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table files: a whole configuration image on disk, byte for byte (4106
// bytes, no header). The model text at 0x3E1 tells a VX420 table ("VX420",
// as this program stamps it) or one written by the VX800 box's own software
// ("VX800"); nothing else is accepted.

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

#include "core/image/config_image.h"

namespace vx {

/// Bytes of a table file.
inline constexpr int table_file_size = image_size;

/// The image a file's bytes give: taken from the start, a shorter file
/// leaves the rest 0x00 and a longer file's excess is ignored.
ConfigImage image_from_table_bytes(const QByteArray& bytes);

/// True when 0x3E1..0x3E5 read "VX420" or "VX800".
bool has_table_model(const ConfigImage& image);

/// "The [path] is not correct format, the file will discard !"
QString wrong_model_message(const QString& path);

/// Reads at most table_file_size bytes of a file, or the message that says
/// why it could not be read.
struct ReadFailure {
    QString message;
};
std::variant<QByteArray, ReadFailure> read_table_file(const QString& path);

/// Writes the image's 4106 bytes. The bytes go to a temporary file in the
/// same folder that replaces the target only once all of them are written,
/// so a failed save never spoils the file that was there. Returns the
/// message that says why the file could not be written, or nothing.
std::optional<QString> write_table_file(const QString& path, const ConfigImage& image);

/// A name typed without an extension gets ".tbl", as file dialogs add their
/// filter's extension, so that the file shows up in Open's list.
QString with_table_extension(const QString& path);

/// The window caption naming a table file: the text up to and including the
/// first "[" followed by path and "]", or the caption + " - [" + path + "]"
/// when it names none yet.
QString caption_with_path(const QString& caption, const QString& path);

}  // namespace vx

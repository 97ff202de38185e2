// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/table_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/files/safe_save.h"

namespace vx {

ConfigImage image_from_table_bytes(const QByteArray& bytes) {
    ConfigImage image;
    std::span<uint8_t> out = image.bytes();
    // A fresh image is 0xFF throughout, so it is cleared first: a 4000-byte file gives 0x00, not
    // 0xFF, at 4000..4105.
    std::fill(out.begin(), out.end(), uint8_t{0x00});
    // Only the first 4106 bytes count, and an empty file gives an image of zeros.
    const int n = std::min<int>(int(bytes.size()), table_file_size);
    for (int i = 0; i < n; ++i) out[size_t(i)] = static_cast<uint8_t>(bytes[i]);
    return image;
}

bool has_table_model(const ConfigImage& image) {
    // Reads 0x3E1..0x3E5; a file too short to reach them leaves zeros there and fails the test.
    const std::string model = image.text(0x3E1, 5);
    return model == "VX420" || model == "VX800";
}

QString wrong_model_message(const QString& path) {
    return "The [" + path + "] is not correct format, the file will discard !";
}

std::variant<QByteArray, ReadFailure> read_table_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadFailure{"The file [" + path + "] could not be read: " + file.errorString()};
    QByteArray bytes = file.read(table_file_size);
    // The device's error is checked after the read, since read gives back an array either way.
    if (file.error() != QFileDevice::NoError)
        return ReadFailure{"The file [" + path + "] could not be read: " + file.errorString()};
    return bytes;
}

std::optional<QString> write_table_file(const QString& path, const ConfigImage& image) {
    const auto bytes = image.bytes();
    return save_whole(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                       qsizetype(bytes.size())));
}

QString with_table_extension(const QString& path) {
    // Only the file name's suffix counts: "a.b/tone" gains ".tbl" while "tone.bin" stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + ".tbl" : path;
}

QString caption_with_path(const QString& caption, const QString& path) {
    const int bracket = caption.indexOf('[');
    // "Editor [old]" becomes "Editor [new]", dropping whatever followed the first bracket;
    // "Editor" becomes "Editor - [new]".
    if (bracket >= 0) return caption.left(bracket + 1) + path + "]";
    return caption + " - [" + path + "]";
}

}  // namespace vx

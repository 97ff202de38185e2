// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files a test puts in place and reads back.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "core/image/config_image.h"

namespace vx::test {

/// The image's bytes as a table file holds them.
inline QByteArray bytes_of(const ConfigImage& image) {
    const auto b = image.bytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

inline void put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

/// The file's bytes, or nothing when it cannot be read.
inline QByteArray file_content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vx::test

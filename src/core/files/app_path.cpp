// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/app_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vx {

namespace {
// Permission bits do not tell the whole story (read-only mounts, ACLs, a
// superuser): try it.
bool can_create_files_in(const QString& dir) {
    if (!QDir(dir).exists()) return false;
    QTemporaryFile probe(QDir(dir).filePath(".vx420-probe-XXXXXX"));
    return probe.open();
}
}  // namespace

QString choose_app_path(const QString& program_dir, const QString& data_dir) {
    if (can_create_files_in(program_dir)) return program_dir;
    QDir().mkpath(data_dir);
    return data_dir;
}

QString default_app_path() {
    return choose_app_path(QCoreApplication::applicationDirPath(),
                           QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

}  // namespace vx

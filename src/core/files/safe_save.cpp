// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/safe_save.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

namespace vx {

namespace {

QString could_not_save(const QString& path, const QString& why) {
    return "The file [" + path + "] could not be saved: " + why;
}

}  // namespace

std::optional<QString> not_replaceable(const QString& path) {
    // stat follows links, so a link to a regular file is accepted and the file it names is
    // replaced.
    struct stat st {};
    // The file a link names is what a save replaces.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return QString("it is a folder");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QString("it is a device, not a file");
    // This covers sockets, pipes and any other kind of file.
    return QString("it is not a regular file");
}

std::optional<QString> save_whole(const QString& path, const QByteArray& bytes) {
    if (const auto why = not_replaceable(path)) return could_not_save(path, *why);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit.
    if (!file.open(QIODevice::WriteOnly)) return could_not_save(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString message = could_not_save(path, file.errorString());
        // Once writing is cancelled, commit never replaces the target. The message is taken first
        // because cancelling may change errorString.
        file.cancelWriting();
        return message;
    }
    // If commit fails, the target keeps its earlier contents.
    if (!file.commit()) return could_not_save(path, file.errorString());
    return std::nullopt;
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/file_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vx {

namespace {

/// An open-file-description lock on the whole file: released when the last
/// descriptor of this open goes, which the process's end closes.
bool lock_whole(int fd, bool& held_by_another) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    held_by_another = errno == EAGAIN || errno == EACCES;
    return false;
}

FileLock::Held read_holder(int fd) {
    FileLock::Held held;
    char buffer[512] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return held;
    const QStringList words = QString::fromUtf8(buffer, int(n)).trimmed().split(' ', Qt::SkipEmptyParts);
    if (!words.isEmpty()) held.pid = words[0].toLongLong();
    if (words.size() > 1) held.host = words.mid(1).join(' ');
    return held;
}

}  // namespace

std::variant<std::unique_ptr<FileLock>, FileLock::Refused> FileLock::take(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Refused{std::nullopt, QString::fromLocal8Bit(std::strerror(errno))};
    bool held = false;
    if (!lock_whole(fd, held)) {
        Refused r;
        if (held) r.holder = read_holder(fd);
        else r.error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return r;
    }
    // Who holds it, for whoever is refused next.
    const QByteArray who =
        QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, who.constData(), size_t(who.size()), 0) != who.size()) {
        // The lock stands even when its note cannot be written.
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/read_only_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

namespace vx::test {

namespace {

// Returns true only when a file named ".probe" can be created in the folder, and removes it again,
// so the probe leaves nothing behind; a failed open counts as "cannot create".
bool can_create_file(const QString& dir) {
    const QByteArray probe = QDir(dir).filePath(".probe").toLocal8Bit();
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// Reads the folder's inode flags and writes them back with only the immutable bit changed, so
// other flags are kept; returns false when the folder cannot be opened or either ioctl is refused.
bool set_immutable(const QString& dir, bool on) {
    const int fd = ::open(dir.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

// The immutable mark is tried only when the 0555 mode did not already stop creation; ok_ comes
// from a final probe, whichever way stopped it.
ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path) {
    ::chmod(path.toLocal8Bit().constData(), 0555);
    if (can_create_file(path)) immutable_ = set_immutable(path, true);
    ok_ = !can_create_file(path);
}

// The immutable mark is cleared first, because an immutable folder also refuses the chmod back to
// 0755.
ReadOnlyFolder::~ReadOnlyFolder() {
    if (immutable_) set_immutable(path_, false);
    ::chmod(path_.toLocal8Bit().constData(), 0755);
}

}  // namespace vx::test

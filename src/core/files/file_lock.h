// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exclusive advisory lock on a lock file, held while this object lives.
// The system releases it when the process ends, however it ends (a kill, a
// crash, the power gone with the machine), so a lock is never left stale;
// the file itself stays and only names the last holder. The lock belongs
// to this open file, not to the process: a second lock on the same file
// in the same process is refused as it is in another.

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace vx {

class FileLock {
public:
    /// Who holds a lock that was refused, as its file names them.
    struct Held {
        qint64 pid = 0;
        QString host;
    };
    /// Why a lock could not be taken: another holds it, or the file could
    /// not be made or locked at all (the system's words).
    struct Refused {
        std::optional<Held> holder;
        QString error;
    };

    /// Takes the lock on path (made when missing) and writes this process
    /// and host into it.
    static std::variant<std::unique_ptr<FileLock>, Refused> take(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace vx

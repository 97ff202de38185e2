// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test program's own user folders. The program keeps backups and its
// programming log in the user's data folder and its recent files in the
// user's settings: a test run must never leave invented pagers in a
// technician's real log. Made before the application object, so that the
// first path anybody asks for is already the private one; programs the test
// starts (the vx420 binary) inherit it.

#include <QByteArray>
#include <QTemporaryDir>

namespace vx::test {

class PrivateUserFolders {
public:
    PrivateUserFolders() {
        // Where the real folders are, for a test that proves them untouched.
        qputenv("VX420_TEST_REAL_HOME", qgetenv("HOME"));
        qputenv("VX420_TEST_REAL_DATA_HOME", qgetenv("XDG_DATA_HOME"));
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(name, (dir_.path() + "/" + QByteArray(name).toLower()).toLocal8Bit());
        // Qt's runtime folder must belong to the user alone (0700): the
        // temporary folder itself is.
        qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace vx::test

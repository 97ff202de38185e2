// SPDX-License-Identifier: GPL-3.0-or-later
// A test run leaves the technician's own data folder as it found it: the
// program started by a test keeps its backups and log rows in the test's
// private folder.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

namespace vx::test {
namespace {

/// Every file under the folder with its size and a hash of its content.
QStringList snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << path + " " +
                   QCryptographicHash::hash(file_content(path), QCryptographicHash::Sha1).toHex();
    }
    out.sort();
    return out;
}

TEST(PrivateFolders, AProgramATestStartsLeavesTheRealDataFolderUntouched) {
    const QString real_data_home = qEnvironmentVariableIsEmpty("VX420_TEST_REAL_DATA_HOME")
                                       ? qEnvironmentVariable("VX420_TEST_REAL_HOME") + "/.local/share"
                                       : qEnvironmentVariable("VX420_TEST_REAL_DATA_HOME");
    const QString real = real_data_home + "/Tern Harbor/vx420";
    const QString own = qEnvironmentVariable("XDG_DATA_HOME") + "/Tern Harbor/vx420";
    ASSERT_NE(QDir::cleanPath(real), QDir::cleanPath(own));
    const QStringList before = snapshot(real);

    QTemporaryDir dir;
    QProcess p;
    p.start(VX420_BINARY, {"read", "--simulator", "--port", "SIM", "--quiet", "-o",
                           dir.filePath("pager.tbl")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    EXPECT_EQ(snapshot(real), before);
    EXPECT_TRUE(file_content(own + "/programming-log.csv").contains(",read,SIM,"));
    EXPECT_FALSE(QDir(own + "/backups").entryList({"*_read_*.tbl"}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace vx::test

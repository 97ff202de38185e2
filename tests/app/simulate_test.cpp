// SPDX-License-Identifier: GPL-3.0-or-later
// vx420 simulate: a simulated box on a pseudo-terminal, for rehearsals and
// for a box that fails on purpose, used by the program as a real box.

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/loading.h"
#include "link/simulated_ports.h"
#include "support/files.h"

namespace vx::test {
namespace {

TEST(Simulate, AServedBoxIsARehearsalThatFailsAsAsked) {
    QTemporaryDir dir;
    put_file(dir.filePath("t.tbl"), bytes_of(start_document().image));
    QProcess box;
    box.start(VX420_BINARY, {"simulate", "--nak-write", "1"});
    ASSERT_TRUE(box.waitForReadyRead(20000));
    const QString port = QString::fromLocal8Bit(box.readLine()).trimmed();
    ASSERT_TRUE(port.startsWith("/dev/")) << port.toStdString();
    EXPECT_TRUE(is_simulated_port(port));
    auto vx420 = [](const QStringList& args) {
        QProcess p;
        p.start(VX420_BINARY, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
    };
    // The first write's blocks are refused; the next one goes through.
    EXPECT_EQ(vx420({"write", dir.filePath("t.tbl"), "--port", port}), std::make_pair(5, QString("Transmit Error!\n")));
    EXPECT_EQ(vx420({"write", dir.filePath("t.tbl"), "--port", port}), std::make_pair(0, QString("Transmit Success!\n")));
    const QByteArray log = file_content(qEnvironmentVariable("XDG_DATA_HOME") + "/Tern Harbor/vx420/programming-log.csv");
    EXPECT_TRUE(log.trimmed().split('\n').last().trimmed().endsWith(",yes")) << log.toStdString();
    box.terminate();
    ASSERT_TRUE(box.waitForFinished(10000));
    EXPECT_EQ(box.exitCode(), 0);
    EXPECT_FALSE(is_simulated_port(port));
}

}  // namespace
}  // namespace vx::test

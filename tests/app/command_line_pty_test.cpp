// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line end to end: the vx420 binary reads, writes and
// verifies a pager through a pseudo-terminal with the real serial layer,
// the simulated programmer answering on the other side.

#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/loading.h"
#include "link/pty_server.h"
#include "link/simulated_programmer.h"
#include "support/files.h"

namespace vx::test {
namespace {

struct Outcome {
    int exit_code;
    QString out, err;
};

Outcome vx420(const QStringList& args) {
    QProcess p;
    p.start(VX420_BINARY, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(CommandLineOverAPseudoTerminal, WriteVerifyReadAndInfo) {
    QTemporaryDir dir;
    SimulatedProgrammer box;  // outlives the server
    PtyProgrammerServer server(box);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString port = server.device_path();

    ConfigImage file = start_document().image;
    file[0xD8B] = 0xFE;               // a table of a pager in bandwidth mode
    store_capcode(file, 0, 1200001);
    const QString table = dir.filePath("batch.tbl");
    put_file(table, bytes_of(file));

    const Outcome w = vx420({"write", table, "--port", port});
    EXPECT_EQ(w.exit_code, 0) << w.err.toStdString();
    EXPECT_EQ(w.err, "Transmit Success!\n");
    const QString back = dir.filePath("back.tbl");
    const Outcome r = vx420({"read", "--port", port, "-o", back});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "Read Sucess!\n");
    // The pager holds what was read, as it is; and the table as written,
    // adapted to the pager's firmware by the write.
    const Outcome same = vx420({"verify", back, "--port", port});
    EXPECT_EQ(same.exit_code, 0) << same.err.toStdString();
    EXPECT_EQ(same.err, "Verify Success!\n");
    EXPECT_EQ(same.out, "The pager holds the file as it is.\n");
    const Outcome adapted = vx420({"verify", table, "--port", port});
    EXPECT_EQ(adapted.exit_code, 0) << adapted.err.toStdString();
    EXPECT_EQ(adapted.err, "Verify Success!\n");
    EXPECT_EQ(adapted.out, "The pager holds the file as a write adapts it to firmware 3.10.\n");
    const Outcome i = vx420({"info", "--port", port});
    EXPECT_EQ(i.exit_code, 0);
    EXPECT_TRUE(i.out.startsWith("type:     POCSAG")) << i.out.toStdString();
    server.stop();

    const QByteArray read_back = file_content(back);
    ASSERT_EQ(read_back.size(), 4106);
    ConfigImage got;
    got.copy_in(0, std::span(reinterpret_cast<const uint8_t*>(read_back.data()), 4106));
    EXPECT_EQ(capcode_in_slot(got, 0), 1200001u);
    EXPECT_TRUE(std::equal(box.bank(0).begin(), box.bank(0).end(), got.bytes().begin()));
}

// A write stopped by SIGTERM from outside (a shell's kill, a closed
// session): the program finishes what is on the line, closes the port,
// writes its log row and exits with 143.
TEST(CommandLineOverAPseudoTerminal, ATerminatedWriteStopsSafelyAndLeavesItsRow) {
    QTemporaryDir dir;
    SimulatedProgrammer box;
    box.set_paced(true);
    PtyProgrammerServer server(box);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    put_file(dir.filePath("t.tbl"), bytes_of(start_document().image));
    QProcess p;
    p.start(VX420_BINARY, {"write", dir.filePath("t.tbl"), "--port", server.device_path()});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(3000);  // past the link test, into the first bank
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 143);
    EXPECT_TRUE(p.readAllStandardError().contains("Interrupted"));
    server.stop();
    const QByteArray log =
        file_content(qEnvironmentVariable("XDG_DATA_HOME") + "/Tern Harbor/vx420/programming-log.csv");
    const QList<QByteArray> rows = log.trimmed().split('\n');
    EXPECT_TRUE(rows.last().contains(",write," + server.device_path().toLocal8Bit() + ",interrupted,"))
        << rows.last().toStdString();
}

TEST(CommandLineOverAPseudoTerminal, NoBoxOnThePort) {
    SimulatedProgrammer box;
    box.add_fault({SimAnswer::Silent});
    box.add_fault({SimAnswer::Silent});
    PtyProgrammerServer server(box);
    ASSERT_TRUE(server.start());
    const Outcome r = vx420({"info", "--port", server.device_path()});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.err, "The target board no response !\n");
    const Outcome missing = vx420({"info", "--port", "/dev/no-such-port"});
    EXPECT_EQ(missing.exit_code, 3);
}

}  // namespace
}  // namespace vx::test

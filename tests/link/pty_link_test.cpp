// SPDX-License-Identifier: GPL-3.0-or-later
// The frame protocol through the operating system: the program's real serial
// port (QtSerialLink) on a pseudo-terminal, with the simulated programmer on
// the other side. Real time: each link test waits its second.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/image/config_image.h"
#include "link/programmer_link.h"
#include "link/pty_server.h"
#include "link/qt_pump.h"
#include "link/qt_serial_link.h"
#include "link/simulated_programmer.h"
#include "support/recorders.h"

namespace vx::test {
namespace {

using Bytes = std::vector<uint8_t>;

struct OverPty : ::testing::Test {
    void SetUp() override {
        // Because 13 is odd it shares no factor with 256, so i * 13 + 5 taken modulo 256 runs
        // through all 256 byte values in each 256 consecutive indices. For example, i = 0 gives 5
        // and i = 1 gives 18.
        for (int i = 0; i < image_size; ++i) image[i] = uint8_t(i * 13 + 5);  // every byte value
        // The bank is copied before the server starts, so LinkTestAndBlockReads compares its read
        // against the box's starting content.
        expected_bank0.assign(box.bank(0).begin(), box.bank(0).end());
        // The port is built from device_path() only after start() has succeeded, and the link is
        // built over that port.
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        port = std::make_unique<QtSerialLink>(server.device_path());
        link = std::make_unique<ProgrammerLink>(*port, state, pump, messages);
    }
    void TearDown() override {
        // If an assertion in SetUp stopped it before the link was made, link is still null here.
        if (link) link->close_port();
        server.stop();
    }

    // Members are destroyed in reverse order, so the server is torn down before the box it serves.
    SimulatedProgrammer box;  // outlives the server
    PtyProgrammerServer server{box};
    std::unique_ptr<QtSerialLink> port;
    LinkState state;
    QtPump pump;
    RecordingMessages messages;
    ConfigImage image;
    // The link is declared after the port, state, pump and messages it is given, so it is
    // destroyed before any of them.
    std::unique_ptr<ProgrammerLink> link;
    Bytes expected_bank0;
};

TEST_F(OverPty, LinkTestAndBlockReads) {
    // link_programmer opens the port itself, so on failure the port's open error explains why.
    ASSERT_TRUE(link->link_programmer()) << port->open_error().toStdString();
    EXPECT_EQ(port->status(), 0);
    const ProgrammerLink::Reply type = link->read_block(type_text_at, 16);
    // Only the presence of "POCSAG" somewhere in the 16 bytes is checked, not its position or
    // padding.
    EXPECT_NE(std::string(type.data.begin(), type.data.end()).find("POCSAG"), std::string::npos);
    const ProgrammerLink::Reply bank = link->read_block(bank_base(0), 4096);
    EXPECT_EQ(bank.data, expected_bank0);
    EXPECT_FALSE(type.lost || bank.lost);
    EXPECT_TRUE(messages.shown.empty());
    link->close_port();
    // status() is 0 while the port is open and negative once it is closed.
    EXPECT_LT(port->status(), 0);
}

// Each half read back must equal the image bytes at the same offset. So the frame addressed at
// bank_base(1) + 2048 has to carry the image's second half, and the first frame must not spill
// into it.
TEST_F(OverPty, ABankWrittenInTwoFramesReadsBackInTwoHalves) {
    ASSERT_TRUE(link->link_programmer());
    EXPECT_TRUE(link->send_frame(erase_bank, bank_base(1), 0, 1));
    for (int offset : {0, 2048})
        EXPECT_TRUE(
            link->send_frame(write_block, bank_base(1) + offset, write_block_count, 1, &image));
    for (int offset : {0, 2048}) {
        const ProgrammerLink::Reply half = link->read_block(bank_base(1) + offset, 2048);
        const auto want = image.slice(offset, 2048);
        EXPECT_EQ(half.data, Bytes(want.begin(), want.end())) << offset;
        EXPECT_FALSE(half.lost);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OverPty, AnOpenPortIsRefusedUntilClosed) {
    ASSERT_EQ(port->open(), 0);
    EXPECT_EQ(port->set_line(), 0);
    // A second open of the same port object fails with a message naming the device, and it leaves
    // the open port untouched, since status stays 0.
    EXPECT_NE(port->open(), 0);
    EXPECT_EQ(port->open_error(), server.device_path() + " is already open.");
    EXPECT_EQ(port->status(), 0);
    port->close();
    EXPECT_LT(port->status(), 0);
    // After close the port opens again, and a successful open clears the earlier error text.
    EXPECT_EQ(port->open(), 0);
    EXPECT_TRUE(port->open_error().isEmpty());
}

// The error text starts with the path and a colon, followed by whatever reason the system gives.
TEST(SerialPort, AMissingDeviceGivesTheSystemsReason) {
    QtSerialLink port("/dev/vx420-no-such-port");
    EXPECT_NE(port.open(), 0);
    EXPECT_TRUE(port.open_error().startsWith("/dev/vx420-no-such-port: ")) <<
        port.open_error().toStdString();
    // Everything else is harmless on a port that is not open.
    EXPECT_LT(port.status(), 0);
    // On a port that is not open, set_line reports failure, while write, flush and close simply do
    // nothing that fails.
    EXPECT_NE(port.set_line(), 0);
    const uint8_t b[] = {0x0D};
    port.write(b);
    port.flush();
    EXPECT_EQ(port.bytes_waiting(), 0);
    port.close();
}

TEST(SerialPort, APermissionProblemNamesTheGroupToJoin) {
    // A root user bypasses file permission bits, so the open would not be refused.
    if (geteuid() == 0) GTEST_SKIP() << "root may open any device";
    QTemporaryDir dir;
    // describe_open_error receives the error kind directly, so this ordinary file only supplies a
    // path and an owning group.
    const QString device = dir.path() + "/ttyLOCKED";
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner);  // not writable by this user
    const QString group = QFileInfo(device).group();
    const QString text =
        describe_open_error(device, QSerialPort::PermissionError, "Permission denied");
    EXPECT_TRUE(text.startsWith(device + ": Permission denied. ")) << text.toStdString();
    // The group is checked only when there is one and it is not root, since naming root would not
    // be useful.
    if (!group.isEmpty() && group != "root") {
        EXPECT_TRUE(text.contains(group));
    }
}

}  // namespace
}  // namespace vx::test

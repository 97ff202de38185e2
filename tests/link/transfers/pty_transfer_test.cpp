// A write, a verify and a read through the program's real serial port on a
// pseudo-terminal, with the simulated programmer on the other side: the
// receive waits on the port, and still times out when the box falls silent.
// Real time: each link test waits its second, a lost reply its five.

#include <gtest/gtest.h>

#include "link/pty_server.h"
#include "link/qt_pump.h"
#include "link/qt_serial_link.h"
#include "transfer_fixture.h"

namespace vx::test {
namespace {

struct OverPty : ::testing::Test {
    void SetUp() override {
        box.load_pager(marked_image(0x80));
        state.image = marked_image(0x40);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        port = std::make_unique<QtSerialLink>(server.device_path());
        transfers = std::make_unique<PagerTransfers>(
            ProgrammerLink(*port, state.link, pump, messages, state.image), state.image,
            state.pager_rejected, messages, pump, display, window);
    }
    void TearDown() override {
        server.stop();
        EXPECT_LT(port->status(), 0);  // every operation closed the port
    }

    SimulatedProgrammer box;  // outlives the server
    PtyProgrammerServer server{box};
    std::unique_ptr<QtSerialLink> port;
    TransferState state;
    QtPump pump;
    RecordingMessages messages;
    RecordingDisplay display;
    RecordingWindow window;
    std::unique_ptr<PagerTransfers> transfers;
};

TEST_F(OverPty, WriteVerifyAndReadAPager) {
    transfers->lrcm_write();
    transfers->lrcm_verify();
    const ConfigImage written = state.image;
    state.image = marked_image(0x10);
    transfers->lrcm_read();
    EXPECT_EQ(messages.texts(),
              QStringList({"Transmit Success!", "Verify Success!", "Read Sucess!"}));
    server.stop();  // the box may be looked at now
    EXPECT_TRUE(bank_holds(box.bank(0), written));
    EXPECT_TRUE(bank_holds(box.bank(1), written));
    EXPECT_TRUE(std::equal(written.bytes().begin(), written.bytes().begin() + bank_size,
                           state.image.bytes().begin()));
}

TEST_F(OverPty, ABoxFallingSilentMidReplyStillTimesOut) {
    box.add_fault({SimAnswer::HalfReply, read_block.command});
    transfers->lrcm_verify();
    EXPECT_EQ(messages.texts(), QStringList({"Transmit Error !", "Verify Error"}));
}

}  // namespace
}  // namespace vx::test

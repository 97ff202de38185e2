// SPDX-License-Identifier: GPL-3.0-or-later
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
        doc.image = marked_image(0x40);
        doc.range = range_index_for_base_byte(doc.image[0x065]);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        port = std::make_unique<QtSerialLink>(server.device_path());
        link = std::make_unique<ProgrammerLink>(*port, link_state, pump, messages);
    }
    void TearDown() override {
        server.stop();
        EXPECT_LT(port->status(), 0);  // every operation closed the port
    }

    SimulatedProgrammer box;  // outlives the server
    PtyProgrammerServer server{box};
    std::unique_ptr<QtSerialLink> port;
    Document doc;
    LinkState link_state;
    QtPump pump;
    RecordingMessages messages;
    RecordingDisplay display;
    std::unique_ptr<ProgrammerLink> link;
};

TEST_F(OverPty, WriteVerifyAndReadAPager) {
    const WriteResult w = write_pager(*link, doc, display);
    verify_pager(*link, w.doc.image, display);
    const ConfigImage written = w.doc.image;
    const ReadResult r = read_pager(*link, display, marked_image(0x10));
    EXPECT_EQ(messages.texts(),
              QStringList({"Transmit Success!", "Verify Success!", "Read Sucess!"}));
    server.stop();  // the box may be looked at now
    EXPECT_TRUE(bank_holds(box.bank(0), written));
    EXPECT_TRUE(bank_holds(box.bank(1), written));
    EXPECT_TRUE(std::equal(written.bytes().begin(), written.bytes().begin() + bank_size,
                           r.bank.begin()));
}

TEST_F(OverPty, ABoxFallingSilentMidReplyStillTimesOut) {
    box.add_fault({SimAnswer::HalfReply, read_block.command});
    verify_pager(*link, doc.image, display);
    EXPECT_EQ(messages.texts(), QStringList({"Transmit Error !", "Verify Error"}));
}

}  // namespace
}  // namespace vx::test

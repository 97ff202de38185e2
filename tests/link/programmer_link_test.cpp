// SPDX-License-Identifier: GPL-3.0-or-later
// The link test, the receive time-outs and the read exchange against the
// simulated programmer, on the virtual clock.

#include <gtest/gtest.h>

#include "core/image/default_tables.h"
#include "core/codings/bank_trailer.h"
#include "link_fixture.h"

namespace vx::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(LinkProgrammer, AnAcknowledgedLinkTestLeavesThePortOpen) {
    SimLink l;
    ASSERT_TRUE(l.link.link_programmer());
    EXPECT_TRUE(l.port.is_open());
    EXPECT_TRUE(l.messages.shown.empty());
    ASSERT_EQ(l.port.requests().size(), 1u);
    const SimRequest& r = l.port.requests()[0];
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.request.kind.command, link_test.command);
    EXPECT_EQ(r.request.kind.subcommand, link_test.subcommand);
    EXPECT_EQ(r.request.seq, 1);
    // The box is given a second after the preamble.
    EXPECT_GE(l.pump.now_ms(), preamble_wait_ms);
}

TEST(LinkProgrammer, EachFaultFailsQuietlyAndClosesThePort) {
    struct Case {
        const char* what;
        SimAnswer answer;
    };
    const Case cases[] = {{"no answer", SimAnswer::Silent},
                          {"wrong acknowledgement", SimAnswer::WrongAck},
                          {"answer stops half-way", SimAnswer::HalfReply}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLink l;
        l.port.add_fault({c.answer});
        EXPECT_FALSE(l.link.link_programmer());
        EXPECT_FALSE(l.port.is_open());
        EXPECT_TRUE(l.messages.shown.empty());
        // The next exchange polls at the normal pace again and tells its loss.
        ASSERT_TRUE(l.link.open_port());
        l.port.add_fault({SimAnswer::Silent});
        const int64_t before = l.pump.now_ms();
        EXPECT_TRUE(l.link.read_block(type_text_at, 16).lost);
        EXPECT_EQ(l.pump.now_ms() - before, byte_polls * poll_interval_ms);
        EXPECT_EQ(l.messages.texts(), QStringList{"Transmit Error !"});
    }
}

TEST(LinkProgrammer, APortThatWillNotOpenFailsWithoutAFrame) {
    SimLink l;
    l.port.set_open_error("Permission denied");
    EXPECT_FALSE(l.link.link_programmer());
    EXPECT_TRUE(l.port.requests().empty());
    EXPECT_EQ(l.port.open_error(), "Permission denied");

    // A port left open is refused once, closed, and opens on the next try.
    SimLink again;
    ASSERT_TRUE(again.link.open_port());
    EXPECT_FALSE(again.link.open_port());
    EXPECT_FALSE(again.port.is_open());
    EXPECT_TRUE(again.link.link_programmer());
}

TEST(LinkProgrammer, ALeftoverHalfFrameIsClearedByThePreamble) {
    SimLink l;
    ASSERT_TRUE(l.link.open_port());
    // An earlier exchange broke off in the middle of a frame.
    const uint8_t half[] = {STX, 0x05, 0x0A, 0x00, 24};
    l.port.write(half);
    EXPECT_TRUE(l.link.test_link());
}

TEST(ReceiveTimeOut, PollsOneHundredAndOneTimesAndTellsTheUserUnlessInALinkTest) {
    {
        ScriptedLink l;
        l.port.queue({0x02, 0x06});  // two of four bytes, then nothing
        Bytes got;
        EXPECT_FALSE(l.link.read_bytes(got, 4));
        EXPECT_EQ(l.pump.now_ms(), byte_polls * poll_interval_ms);
        EXPECT_EQ(l.messages.texts(), QStringList{"Transmit Error !"});
        EXPECT_EQ(l.port.flushes, 1);
    }
    {
        // A link test's acknowledgement is awaited quickly and silently:
        // the connection dialog tries thirty times.
        ScriptedLink l;
        EXPECT_FALSE(l.link.test_link());
        EXPECT_EQ(l.pump.now_ms(), preamble_wait_ms + byte_polls * quiet_poll_interval_ms);
        EXPECT_TRUE(l.messages.shown.empty());
        EXPECT_EQ(l.port.flushes, 2);  // after the preamble, and after the time-out
    }
}

TEST(ReceiveTimeOut, EachByteHasItsOwnPolls) {
    // A byte every 49 polls never times out, however long the whole takes.
    ScriptedLink l;
    int polls = 0;
    l.pump.on_events = [&] {
        if (++polls % 49 == 0) l.port.queue({0x41});
    };
    Bytes got;
    EXPECT_TRUE(l.link.read_bytes(got, 5));
    EXPECT_EQ(got, Bytes(5, 0x41));
    EXPECT_TRUE(l.messages.shown.empty());
}

TEST(ReceiveTimeOut, AReplyAlwaysPollsAtFiftyMillisecondsAndAlwaysTells) {
    ScriptedLink l;
    Bytes got;
    int count = -1;
    EXPECT_FALSE(l.link.read_reply(got, count, 51));
    EXPECT_EQ(l.pump.now_ms(), byte_polls * poll_interval_ms);
    EXPECT_EQ(l.messages.texts(), QStringList{"Transmit Error !"});
    EXPECT_EQ(count, -1);
}

TEST(ReceiveTimeOut, AClosedPortFailsAtOnceWithoutAMessage) {
    ScriptedLink l;
    l.port.opened = false;
    Bytes got;
    int count = -1;
    EXPECT_FALSE(l.link.read_bytes(got, 4));
    EXPECT_FALSE(l.link.read_reply(got, count, 51));
    EXPECT_EQ(l.pump.now_ms(), 0);
    EXPECT_TRUE(l.messages.shown.empty());
    // A request on a closed port still fails: its acknowledgement is missing.
    EXPECT_FALSE(l.link.send_frame(link_test, 0, 0, 0));
}

TEST(ReadExchange, ReadsThePagersTextsAndBanks) {
    SimLink l;
    ASSERT_TRUE(l.link.link_programmer());
    bool lost = false;
    auto read = [&](int32_t address, uint16_t count) {
        ProgrammerLink::Reply r = l.link.read_block(address, count);
        lost = lost || r.lost;
        return r.data;
    };
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    EXPECT_NE(text(read(type_text_at, 16)).find("POCSAG"), std::string::npos);
    EXPECT_EQ(text(read(firmware_text_at, 16)).substr(0, 5), "V3.10");
    EXPECT_EQ(text(read(bank_base(1) + 0x3E1, 6)).substr(0, 5), model_name);
    for (int b = 0; b < 2; ++b) {
        const Bytes bank = read(bank_base(b), 4096);
        ASSERT_EQ(bank.size(), 4096u);
        EXPECT_TRUE(std::equal(bank.begin(), bank.end(), l.port.bank(b).begin()));
        EXPECT_EQ(image_sum(bank), stored_sum(bank));
        EXPECT_TRUE(trailer_valid(std::span(bank).subspan(trailer_start)));
    }
    const Bytes trailer = read(bank_base(0) + trailer_start, 6);
    EXPECT_TRUE(trailer_valid(trailer));
    EXPECT_FALSE(lost);
    EXPECT_TRUE(l.messages.shown.empty());
}

TEST(ReadExchange, AStrayEndByteBeforeTheReplyDoesNoHarm) {
    SimLink l;
    l.port.set_noise({ETX, ETX});
    ASSERT_TRUE(l.link.link_programmer());
    const ProgrammerLink::Reply r = l.link.read_block(bank_base(0), 4096);
    EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), l.port.bank(0).begin()));
    EXPECT_FALSE(r.lost);
}

TEST(ReadExchange, LineNoiseBeforeTheReplyShiftsItsData) {
    // The receive takes every byte up to the end byte as the reply: noise is
    // not recognised, the bank's sum is what catches it.
    SimLink l;
    l.port.set_noise({0x0D, 0x0A});
    ASSERT_TRUE(l.link.link_programmer());
    const Bytes bank = l.link.read_block(bank_base(0), 4096).data;
    ASSERT_EQ(bank.size(), 4096u);
    EXPECT_NE(image_sum(bank), stored_sum(bank));
}

TEST(ReadExchange, ALostReplyIsReportedWithWhatArrived) {
    struct Case {
        const char* what;
        SimAnswer answer;
        bool some_data;
    };
    const Case cases[] = {{"no answer", SimAnswer::Silent, false},
                          {"stops half-way", SimAnswer::HalfReply, true},
                          {"refused", SimAnswer::WrongAck, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLink l;
        l.port.add_fault({c.answer, read_block.command});
        ASSERT_TRUE(l.link.link_programmer());
        const ProgrammerLink::Reply r = l.link.read_block(bank_base(0), 4096);
        EXPECT_TRUE(r.lost);
        EXPECT_EQ(l.messages.texts(), QStringList{"Transmit Error !"});
        EXPECT_LT(r.data.size(), 4096u);
        EXPECT_EQ(!r.data.empty(), c.some_data);
    }
}

TEST(ReadExchange, APortClosedUnderneathFailsTheExchangeSilently) {
    // The receive gives up at once on a closed port, and the exchange got
    // nothing: the caller must not read an empty bank as data.
    SimLink l;
    ASSERT_TRUE(l.link.link_programmer());
    l.port.close();
    const ProgrammerLink::Reply r = l.link.read_block(type_text_at, 16);
    EXPECT_TRUE(r.data.empty());
    EXPECT_TRUE(r.lost);
    EXPECT_TRUE(l.messages.shown.empty());
}

TEST(ProgressSteps, OncePerByteOnTheWire) {
    SimLink l;
    int steps = 0;
    l.link.set_progress([&] { ++steps; });
    ASSERT_TRUE(l.link.open_port());
    l.link.send_frame(erase_bank, bank_base(0), 0, 0);
    EXPECT_EQ(steps, 27);  // 26 plain bytes and the end byte
    steps = 0;
    l.image[0] = ETX;  // one more byte on the wire
    l.link.send_frame(write_block, bank_base(0), write_block_count, 0, &l.image);
    EXPECT_EQ(steps, 24 + write_block_count + 2 + 1 + 1);
}

}  // namespace
}  // namespace vx::test

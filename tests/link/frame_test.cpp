// SPDX-License-Identifier: GPL-3.0-or-later
// The request frames as they go on the wire, and the receiving rules.

#include <gtest/gtest.h>

#include "link/frame.h"
#include "link_fixture.h"

namespace vx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the frame_id constant into a vector so it can be joined with other byte runs.
Bytes id_bytes() { return Bytes(frame_id.begin(), frame_id.end()); }

// Joins the parts in the given order into one byte vector.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Frame layout: STX, sequence, length low/high (count + 10), two kind bytes, the id, address bytes
// 0-23, their complements, count low/high, and a 16-bit checksum low/high. The read frame's sum
// exceeds the link test's by 0x10 (length) + 0x08 (address) - 0x08 (complement) + 0x10 (count) =
// 0x20, giving 0x0820 against 0x0800.
TEST(FrameBytes, LinkTestAndWholeBankReadAreTwentySixBytesWithoutData) {
    struct Case {
        const char* what;
        RequestKind kind;
        int32_t address;
        uint16_t count;
        Bytes expected;
    };
    const Case cases[] = {
        {"link test", link_test, 0, 0,
         concat({{0x02, 0x01, 0x0A, 0x00, 24, 231},
                 id_bytes(),
                 {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x08}})},
        {"read of bank 0", read_block, 0x80000, 4096,
         concat({{0x02, 0x01, 0x0A, 0x10, 18, 237},
                 id_bytes(),
                 {0x00, 0x00, 0x08, 0xFF, 0xFF, 0xF7, 0x00, 0x10, 0x20, 0x08}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLink l;
        // The reply is queued before sending so that send_frame finds its four acknowledgement
        // bytes, ACK being the second.
        l.port.queue({0x02, ACK, 0x01, 0x03});  // the link test waits for its acknowledgement
        EXPECT_TRUE(l.link.send_frame(c.kind, c.address, c.count, 0));
        ASSERT_EQ(c.expected.size(), 26u);
        Bytes wire = c.expected;
        // Neither frame holds a 0x03 or 0x1B, so the wire is the 26 bytes plus one closing ETX.
        wire.push_back(ETX);
        EXPECT_EQ(l.port.written, wire);
        // The sequence counter starts at 0 and the first frame carries 1.
        EXPECT_EQ(l.state.frame_seq, 1);
    }
}

// Each case forces a single 0x03 or 0x1B into one field. For example, a count of 17 gives a length
// of 27 = 0x1B. An address low byte of 0xFC complements to 0x03. A write frame is 26 + count
// bytes, so count 19 puts the checksum high byte at offset 44.
TEST(FrameBytes, EndAndEscapeBytesGoOutAsTwoBytesInEveryField) {
    struct Case {
        const char* field;
        uint8_t seq_before;
        RequestKind kind;
        int32_t address;
        uint16_t count;
        int data_at;     // image byte to set, -1 for none
        uint8_t value;   // the byte that must be escaped
        int offset;      // where it sits in the frame before stuffing
        size_t frame_size;
    };
    // Each case has exactly one byte to escape; the rest of its frame is plain.
    const Case cases[] = {
        {"sequence 0x03", 0x02, read_block, 0x80000, 16, -1, 0x03, 1, 26},
        {"sequence 0x1B", 0x1A, read_block, 0x80000, 16, -1, 0x1B, 1, 26},
        {"length low 0x1B", 0, read_block, 0x80000, 17, -1, 0x1B, 2, 26},
        {"count low 0x03", 0, read_block, 0x80000, 3, -1, 0x03, 22, 26},
        {"address bits 0-7", 0, read_block, 0x80003, 16, -1, 0x03, 16, 26},
        {"address bits 8-15", 0, read_block, 0x81B00, 16, -1, 0x1B, 17, 26},
        {"address bits 16-23", 0, read_block, 0x030000, 16, -1, 0x03, 18, 26},
        {"complement 0x03", 0, read_block, 0x800FC, 16, -1, 0x03, 19, 26},
        {"complement 0x1B", 0, read_block, 0x800E4, 16, -1, 0x1B, 19, 26},
        {"data 0x03", 0, write_block, 0x80000, 16, 5, 0x03, 29, 42},
        {"data 0x1B", 0, write_block, 0x80000, 16, 5, 0x1B, 29, 42},
        {"checksum low 0x03", 227, read_block, 0x80000, 16, -1, 0x03, 24, 26},
        {"checksum low 0x1B", 251, read_block, 0x80000, 16, -1, 0x1B, 24, 26},
        {"checksum high 0x03", 0, write_block, 0x80000, 252, -1, 0x03, 277, 278},
        {"checksum high 0x1B", 0, write_block, 0x80000, 19, -1, 0x1B, 44, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ScriptedLink l;
        // The frame carries the next sequence, so seeding 0x02 makes it carry 0x03.
        l.state.frame_seq = c.seq_before;
        if (c.data_at >= 0) l.image[c.data_at] = c.value;
        l.port.queue({0x02, ACK, 0x00, 0x00});
        l.link.send_frame(c.kind, c.address, c.count, 0, &l.image);
        const Bytes& wire = l.port.written;
        // The single escape adds one byte to the frame, and the closing ETX adds another.
        ASSERT_EQ(wire.size(), c.frame_size + 2);  // one escape byte and the end byte
        EXPECT_EQ(wire[c.offset], ESC);
        // The escaped byte goes out as its XOR with 0xFF: 0x03 becomes 0xFC and 0x1B becomes 0xE4.
        EXPECT_EQ(wire[c.offset + 1], uint8_t(c.value ^ 0xFF));
        EXPECT_EQ(wire.back(), ETX);
        // After stuffing, the closing ETX is the only 0x03 on the wire.
        EXPECT_EQ(std::count(wire.begin(), wire.end(), ETX), 1);
        // The checksum covers the bytes before stuffing.
        Bytes plain = wire;
        plain.pop_back();
        unstuff_reply(plain, int(plain.size()));
        ASSERT_EQ(plain.size(), c.frame_size);
        uint16_t sum = 0;
        // The uint16_t cast wraps the sum at 16 bits, as the frame's checksum does.
        for (size_t i = 0; i + 2 < plain.size(); ++i) sum = uint16_t(sum + plain[i]);
        EXPECT_EQ(plain[plain.size() - 2] | (plain.back() << 8), sum);
    }
}

// Writing eight bytes at bank_base(1) + 2048 sends image bytes 2048 to 2055, the offset within the
// bank. They follow the 24 header bytes on the wire.
TEST(FrameBytes, WriteDataComesFromTheImageAtTheBankOffset) {
    ScriptedLink l;
    for (int i = 0; i < 8; ++i) l.image[2048 + i] = uint8_t(0x40 + i);
    l.port.queue({0x02, ACK, 0x01, 0x03});
    l.link.send_frame(write_block, bank_base(1) + 2048, 8, 1, &l.image);
    const Bytes data(l.port.written.begin() + 24, l.port.written.begin() + 32);
    EXPECT_EQ(data, (Bytes{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}));
    EXPECT_EQ(l.port.written[22], 8);  // count low
    EXPECT_EQ(l.port.written[2], 18);  // length = count + 10
}

// Sequences count 1 to 254, then cycle through 128 to 254. A stored 255 also goes to 128, so 255
// never appears on the wire.
TEST(FrameSequence, StartsAtOneWrapsFrom254To128AndNeverCarries255) {
    const std::pair<uint8_t, uint8_t> steps[] = {{0, 1}, {1, 2}, {127, 128}, {253, 254},
                                                 {254, 128}, {255, 128}};
    for (auto [before, after] : steps) EXPECT_EQ(next_frame_seq(before), after) << int(before);

    ScriptedLink l;
    std::vector<int> carried;
    // Each frame goes out with no acknowledgement queued; only its sequence byte is read. When the
    // sequence is 0x03 or 0x1B it went out escaped and is undone here.
    for (int i = 0; i < 600; ++i) {
        l.port.written.clear();
        l.link.send_frame(read_block, 0x80000, 16, 0);
        carried.push_back(l.port.written[1] == ESC ? l.port.written[2] ^ 0xFF
                                                   : l.port.written[1]);
    }
    EXPECT_EQ(carried[0], 1);
    EXPECT_EQ(carried[253], 254);
    EXPECT_EQ(carried[254], 128);
    // 128 to 254 is 127 values, so the wrap back to 128 recurs 127 frames after index 254.
    EXPECT_EQ(carried[254 + 127], 128);
    EXPECT_EQ(std::count(carried.begin(), carried.end(), 255), 0);
}

// Unstuffing turns every ESC pair into the following byte XOR 0xFF, shrinks the buffer and returns
// its new length.
TEST(Unstuffing, EscapePairsGiveTheByteXorFF) {
    struct Case {
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {{0x1B, 0xFC}, {0x03}},
        {{0x1B, 0xE4}, {0x1B}},
        {{0x10, 0x1B, 0xFC, 0x1B, 0xE4, 0x20}, {0x10, 0x03, 0x1B, 0x20}},
        {{0x1B, 0xFD}, {0x02}},  // any byte after the escape
        {{0x02, 0x06}, {0x02, 0x06}},
    };
    for (const Case& c : cases) {
        Bytes b = c.in;
        EXPECT_EQ(unstuff_reply(b, int(b.size())), int(c.out.size()));
        EXPECT_EQ(b, c.out);
    }
    // stuff_frame escapes 0x03 and 0x1B but leaves the leading 0x02 and other bytes alone.
    Bytes mixed = {0x02, 0x03, 0x1B, 0x7F};
    stuff_frame(mixed);
    EXPECT_EQ(mixed, (Bytes{0x02, 0x1B, 0xFC, 0x1B, 0xE4, 0x7F}));
}

// All four answer bytes are read, but only an ACK (0x06) in the second position makes the exchange
// good. An ACK elsewhere fails, and so does the second byte's complement.
TEST(Acknowledgement, OnlyTheSecondByteCounts) {
    struct Case {
        std::initializer_list<uint8_t> answer;
        bool good;
    };
    const Case cases[] = {
        {{0x02, 0x06, 0x01, 0x03}, true},
        {{0x00, 0x06, 0x00, 0x00}, true},
        {{0x02, 0x15, 0x01, 0x03}, false},
        {{0x06, 0x02, 0x01, 0x03}, false},
        {{0x06, 0x06 ^ 0xFF, 0x06, 0x06}, false},
    };
    for (const Case& c : cases) {
        ScriptedLink l;
        l.port.queue(c.answer);
        EXPECT_EQ(l.link.send_frame(link_test, 0, 0, 0), c.good);
        EXPECT_TRUE(l.messages.shown.empty());  // all four bytes came: no time-out
    }
}

// An ETX arriving while fewer than 15 bytes are stored is thrown away. From 15 stored bytes on, it
// ends the reply.
TEST(ReplyCollection, AnEndByteBeforeTheHeaderIsCompleteIsDropped) {
    struct Case {
        const char* what;
        int etx_after;  // stored bytes when a stray 0x03 comes
        int count;      // stored bytes when the reply is taken as complete
    };
    // 20 bytes of reply, then the closing 0x03.
    const Case cases[] = {
        {"at the start", 0, 20},
        {"after 14 bytes", 14, 20},
        {"after 15 bytes it closes the frame", 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLink l;
        for (int i = 0; i < 20; ++i) {
            // Queuing the stray ETX before byte i means exactly etx_after bytes are stored when it
            // arrives.
            if (i == c.etx_after) l.port.queue({ETX});
            l.port.queue({uint8_t(0x40 + i)});
        }
        l.port.queue({ETX});
        Bytes reply;
        int count = -1;
        ASSERT_TRUE(l.link.read_reply(reply, count, reply_capacity(16)));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(reply.front(), 0x40);
        // The reply runs 0x40 upward without a gap, so the dropped ETX was not stored.
        EXPECT_EQ(reply.back(), 0x40 + c.count - 1);
    }
}

// One hundred bytes with no ETX overflow a 51-byte buffer. The call fails and leaves count at -1.
TEST(ReplyCollection, AReplyLongerThanItsBufferIsAFailure) {
    ScriptedLink l;
    for (int i = 0; i < 100; ++i) l.port.queue({0x41});
    Bytes reply;
    int count = -1;
    EXPECT_FALSE(l.link.read_reply(reply, count, 51));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(l.messages.texts(), QStringList{"Transmit Error !"});
    // ScriptedPort's flush clears the incoming queue, so the unread bytes were discarded rather
    // than read.
    EXPECT_TRUE(l.port.incoming.empty());  // both queues flushed
}

}  // namespace
}  // namespace vx::test

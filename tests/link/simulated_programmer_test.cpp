// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated programmer box: what it accepts, what it stores, what it
// answers, and its faults.

#include <gtest/gtest.h>

#include "core/image/default_tables.h"
#include "core/codings/bank_trailer.h"
#include "link_fixture.h"

namespace vx::test {
namespace {

using Bytes = std::vector<uint8_t>;

/// Sends one frame (given before stuffing) to an open box and returns its
/// whole answer.
Bytes answer_to(SimulatedProgrammer& box, Bytes frame) {
    stuff_frame(frame);
    frame.push_back(ETX);
    box.write(frame);
    Bytes answer;
    while (box.bytes_waiting() > 0) answer.push_back(uint8_t(box.next_byte()));
    return answer;
}

struct OpenBox : ::testing::Test {
    void SetUp() override { ASSERT_EQ(box.open(), 0); }
    SimulatedProgrammer box;
};

TEST_F(OpenBox, RefusesARequestWithAnyBrokenPart) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"start byte", [](Bytes& f) { f[0] = 0x01; }},
        {"length", [](Bytes& f) { f[2] ^= 0x01; }},
        {"frame id", [](Bytes& f) { f[6] = 't'; }},
        {"address complement", [](Bytes& f) { f[19] ^= 0x01; }},
        {"checksum", [](Bytes& f) { f.back() ^= 0x01; }},
        {"cut short", [](Bytes& f) { f.erase(f.begin() + 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.clear_requests();
        Bytes f = build_frame(7, link_test, 0, 0);
        c.spoil(f);
        // A frame that no longer starts with 0x02 is not a frame at all.
        const Bytes answer = answer_to(box, f);
        if (f[0] == STX) {
            ASSERT_EQ(answer.size(), 4u);
            EXPECT_EQ(answer[1], NAK);
            ASSERT_EQ(box.requests().size(), 1u);
            EXPECT_FALSE(box.requests()[0].valid);
        } else {
            EXPECT_TRUE(answer.empty());
            EXPECT_TRUE(box.requests().empty());
        }
    }
    const Bytes good = answer_to(box, build_frame(7, link_test, 0, 0));
    ASSERT_EQ(good.size(), 4u);
    EXPECT_EQ(good[1], ACK);
}

TEST_F(OpenBox, ErasesAndStoresOnlyWhatFallsInsideTheBank) {
    ConfigImage image;
    for (int i = 0; i < image_size; ++i) image[i] = uint8_t(i * 7 + 1);
    const Bytes bank1_before(box.bank(1).begin(), box.bank(1).end());

    EXPECT_EQ(answer_to(box, build_frame(1, erase_bank, bank_base(0), 0))[1], ACK);
    EXPECT_TRUE(std::all_of(box.bank(0).begin(), box.bank(0).end(),
                            [](uint8_t b) { return b == 0xFF; }));
    for (int offset : {0, 2048}) {
        const auto data = image.slice(offset, write_block_count);
        EXPECT_EQ(answer_to(box, build_frame(2, write_block, bank_base(0) + offset,
                                             write_block_count, data))[1],
                  ACK);
    }
    EXPECT_TRUE(std::equal(box.bank(0).begin(), box.bank(0).end(), image.bytes().begin()));
    EXPECT_EQ(Bytes(box.bank(1).begin(), box.bank(1).end()), bank1_before);

    // Programming without an erase can only clear bits.
    const Bytes zeros(4, 0x00), ones(4, 0xF0);
    answer_to(box, build_frame(3, write_block, bank_base(1), 4, zeros));
    answer_to(box, build_frame(4, write_block, bank_base(1), 4, ones));
    EXPECT_EQ(box.bank(1)[0], 0x00);
}

TEST(SimulatedPager, IsAValidPocsagPagerByDefault) {
    SimLink l;
    ASSERT_TRUE(l.link.open_port());
    for (int b = 0; b < 2; ++b) {
        const auto& bank = l.port.bank(b);
        EXPECT_EQ(image_sum(bank), stored_sum(bank));
        EXPECT_TRUE(trailer_valid(std::span(bank).subspan(trailer_start)));
        EXPECT_TRUE(std::equal(model_name.begin(), model_name.end(), bank.begin() + 0x3E1));
    }
    auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    EXPECT_EQ(text(l.link.read_block(type_text_at, 16).data), default_type_text);
    EXPECT_EQ(text(l.link.read_block(firmware_text_at, 16).data), default_firmware_text);
    // Outside the banks and the texts the pager reads as erased memory.
    EXPECT_EQ(l.link.read_block(0xA0000, 4).data, Bytes(4, 0xFF));
}

TEST(SimulatedPager, LoadsAnImageIntoBothBanksWithACorrectTrailer) {
    ConfigImage image;
    image[0x10] = 0x42;
    SimulatedProgrammer box(image);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(box.bank(b)[0x10], 0x42);
        EXPECT_EQ(image_sum(box.bank(b)), stored_sum(box.bank(b)));
        EXPECT_TRUE(trailer_valid(std::span(box.bank(b)).subspan(trailer_start)));
    }
}

TEST(SimulatedPager, FaultsOfTheContent) {
    SimLink l;
    l.port.corrupt_sum(0);
    l.port.set_model("VX800", 1);  // recomputes the trailer: before breaking it
    l.port.corrupt_trailer(1);
    l.port.set_type_text("FLEX");
    l.port.set_firmware_text("V2.99");
    l.port.differ_on_read(1, 0x200);
    ASSERT_TRUE(l.link.open_port());
    const Bytes b0 = l.link.read_block(bank_base(0), 4096).data;
    const Bytes b1 = l.link.read_block(bank_base(1), 4096).data;
    ASSERT_EQ(b0.size(), 4096u);
    ASSERT_EQ(b1.size(), 4096u);
    // Bank 0: its trailer agrees with itself but not with the bytes.
    EXPECT_TRUE(trailer_valid(std::span(b0).subspan(trailer_start)));
    EXPECT_NE(image_sum(b0), stored_sum(b0));
    // Bank 1: the sum word is right, the trailer is not.
    EXPECT_FALSE(trailer_valid(std::span(b1).subspan(trailer_start)));
    EXPECT_EQ(std::string(b1.begin() + 0x3E1, b1.begin() + 0x3E6), "VX800");
    EXPECT_EQ(b1[0x200], l.port.bank(1)[0x200] ^ 0x01);
    EXPECT_EQ(l.link.read_block(type_text_at, 16).data, Bytes({'F', 'L', 'E', 'X', ' ', ' ', ' ', ' ',
                                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    const Bytes fw = l.link.read_block(firmware_text_at, 16).data;
    EXPECT_EQ(std::string(fw.begin(), fw.begin() + 5), "V2.99");
}

TEST(SimulatedPager, AFaultHitsTheChosenRequestsOnly) {
    SimLink l;
    // The second and third link tests go unanswered; reads are not touched.
    l.port.add_fault({SimAnswer::Silent, link_test.command, 1, 2});
    const bool expected[] = {true, false, false, true, true};
    for (bool e : expected) {
        EXPECT_EQ(l.link.link_programmer(), e);
        EXPECT_EQ(l.link.read_block(firmware_text_at, 16).data.size(), e ? 16u : 0u);
        l.link.close_port();
        l.messages.clear();
    }
}

TEST(SimulatedPager, PacedAnswersTakeTheirTimeOnTheLine) {
    SimLink l;
    l.port.set_paced(true, 300);
    ASSERT_TRUE(l.link.open_port());
    auto send = [&](RequestKind k, int32_t address, uint16_t count) {
        l.port.write([&] {
            Bytes f = build_frame(1, k, address, count);
            stuff_frame(f);
            f.push_back(ETX);
            return f;
        }());
    };
    // A 26-byte request and a 4-byte acknowledgement: about 16 ms at 19200 baud.
    send(link_test, 0, 0);
    EXPECT_EQ(l.port.bytes_waiting(), 0);
    l.pump.sleep_ms(10);
    EXPECT_EQ(l.port.bytes_waiting(), 0);
    l.pump.sleep_ms(10);
    EXPECT_EQ(l.port.bytes_waiting(), 4);
    l.port.flush();

    // An erase answers only after the erase itself.
    send(erase_bank, bank_base(1), 0);
    l.pump.sleep_ms(250);
    EXPECT_EQ(l.port.bytes_waiting(), 0);
    l.pump.sleep_ms(100);
    EXPECT_EQ(l.port.bytes_waiting(), 4);
    l.port.flush();

    // A whole bank comes at about 1920 bytes a second.
    send(read_block, bank_base(0), 4096);
    l.pump.sleep_ms(1000);
    const int after_one_second = l.port.bytes_waiting();
    EXPECT_GT(after_one_second, 1800);
    EXPECT_LT(after_one_second, 1950);
    l.pump.sleep_ms(2000);
    std::vector<uint8_t> reply;
    int count = 0;
    ASSERT_TRUE(l.link.read_reply(reply, count, reply_capacity(4096)));
}

}  // namespace
}  // namespace vx::test

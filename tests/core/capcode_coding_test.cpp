// SPDX-License-Identifier: GPL-3.0-or-later
// Capcodes and function bits as bytes of the image.

#include <gtest/gtest.h>

#include "core/codings/capcode.h"
#include "core/codings/function_bits.h"

namespace vx {
namespace {

// A capcode takes the three bytes after the record's enable byte and keeps their top three bits
// (101, 0xA0). Its low three bits go to bits 2..4 of the first byte, and the rest, shifted down by
// three, fills bits 0..1 and the next two bytes. For 1234567, 1234567 & 7 = 7 gives 0x1C, and
// 154320 = 0x25AD0 gives 0x02, 0x5A, 0xD0, so the bytes are 0x1E 0x5A 0xD0.
TEST(CapcodeCoding, StoresFrameAndAddressAndKeepsTheTopBits) {
    const struct {
        uint32_t capcode;
        uint8_t b1, b2, b3;  // bytes 0x41..0x43 + 4c, top bits 101 kept
        const char* text;
    } cases[] = {
        {2097151, 0xA0 | 0x1F, 0xFF, 0xFF, "2097151"},
        {8, 0xA0 | 0x00, 0x00, 0x01, "0000008"},
        {7, 0xA0 | 0x1C, 0x00, 0x00, "0000007"},
        {1234567, 0xA0 | 0x1E, 0x5A, 0xD0, "1234567"},
        {0, 0xA0, 0x00, 0x00, "0000000"},
        {524288, 0xA0 | 0x01, 0x00, 0x00, "0524288"},  // address bit 16
    };
    for (const auto& c : cases) {
        // Slots 0, 3 and 7 check the first, a middle and the last record.
        for (int slot : {0, 3, 7}) {
            ConfigImage image;
            const int r = capcode_record(slot);
            image[r] = 0x5A;      // the enable byte is not the capcode's
            image[r + 1] = 0xBF;  // top bits 101, the rest to be replaced
            store_capcode(image, slot, c.capcode);
            EXPECT_EQ(image[r], 0x5A) << c.capcode;
            EXPECT_EQ(image[r + 1], c.b1) << c.capcode;
            EXPECT_EQ(image[r + 2], c.b2) << c.capcode;
            EXPECT_EQ(image[r + 3], c.b3) << c.capcode;
            EXPECT_EQ(capcode_in_slot(image, slot), c.capcode);
            EXPECT_EQ(capcode_text(capcode_in_slot(image, slot)), c.text);
            // The neighbouring record (slot 6 for slot 7) keeps its erased 0xFF, so the store
            // stays within its own four bytes.
            EXPECT_EQ(image[capcode_record(slot == 7 ? 6 : slot + 1) + 1], 0xFF) << "neighbour";
        }
    }
}

// Signs, exponents and decimals are read, and 2.5 rounds half to even, to 2. 2097151.4 is refused
// though it would round to 2097151, so the range is checked on the value before rounding. Leading
// spaces and &H hex are not numbers.
TEST(CapcodeCoding, EntryCheckAcceptsNumbersFromZeroTo2097151) {
    const struct {
        const char* text;
        EntryCheck::Kind kind;
        int32_t value;
        const char* message;
    } cases[] = {
        {"", EntryCheck::Kind::Empty, 0, nullptr},
        {"2097151", EntryCheck::Kind::Accepted, 2097151, nullptr},
        {"0", EntryCheck::Kind::Accepted, 0, nullptr},
        {"3", EntryCheck::Kind::Accepted, 3, nullptr},
        {"+7", EntryCheck::Kind::Accepted, 7, nullptr},
        {"1e3", EntryCheck::Kind::Accepted, 1000, nullptr},
        {"2.5", EntryCheck::Kind::Accepted, 2, nullptr},  // halves to even
        {"2097152", EntryCheck::Kind::Refused, 0,
         "Please insert a number between 0000007 to 2097151"},
        {"3000000", EntryCheck::Kind::Refused, 0,
         "Please insert a number between 0000007 to 2097151"},
        {"-1", EntryCheck::Kind::Refused, 0, "Please insert a number between 0000007 to 2097151"},
        {"2097151.4", EntryCheck::Kind::Refused, 0,
         "Please insert a number between 0000007 to 2097151"},
        {"12a", EntryCheck::Kind::Refused, 0, "Please insert a numeric!"},
        {"-", EntryCheck::Kind::Refused, 0, "Please insert a numeric!"},
        {" 12", EntryCheck::Kind::Refused, 0, "Please insert a numeric!"},
        {"&H10", EntryCheck::Kind::Refused, 0, "Please insert a numeric!"},
    };
    for (const auto& c : cases) {
        const EntryCheck check = check_capcode_entry(c.text);
        EXPECT_EQ(check.kind, c.kind) << c.text;
        if (check.is_accepted()) {
            EXPECT_EQ(check.value, c.value) << c.text;
        }
        if (check.is_refused()) {
            EXPECT_STREQ(check.message, c.message) << c.text;
        }
    }
}

// raise_capcode adds one and returns nothing on success. At 2097151 it returns a message naming
// the slot counted from 1 and leaves the image as it was. Going from 7 to 8 carries out of the
// three low bits into the rest.
TEST(CapcodeCoding, RaisingStopsAtTheLargestCapcode) {
    for (int slot : {0, 1}) {
        ConfigImage image;
        image[0x41 + 4 * slot] = 0xA0;  // kept bits
        store_capcode(image, slot, 2097150);
        EXPECT_FALSE(raise_capcode(image, slot));
        EXPECT_EQ(capcode_in_slot(image, slot), 2097151u);
        // The top three bits keep 101 through the raise.
        EXPECT_EQ(image[0x41 + 4 * slot] & 0xE0, 0xA0);
        const ConfigImage at_limit = image;
        EXPECT_EQ(raise_capcode(image, slot),
                  "Capcode " + std::to_string(slot + 1) + " > 2097151 so can not be increase!");
        EXPECT_EQ(image, at_limit);
        store_capcode(image, slot, 7);
        EXPECT_FALSE(raise_capcode(image, slot));
        EXPECT_EQ(capcode_in_slot(image, slot), 8u);
    }
}

// Slots pair up in each byte: slot s uses byte 0x32 + s / 2 for priority and 0xD8A - s / 2 for
// relay, at bit f for even slots and bit 4 + f for odd ones, so slot 3 function 1 is bit 5.
TEST(FunctionBits, PriorityAndRelayNibblesOfSharedBytes) {
    const struct {
        int slot, f;
        BitPlace priority, relay;
    } cases[] = {
        {0, 0, {0x32, 0}, {0xD8A, 0}}, {1, 3, {0x32, 7}, {0xD8A, 7}},
        {2, 0, {0x33, 0}, {0xD89, 0}}, {3, 1, {0x33, 5}, {0xD89, 5}},
        {6, 3, {0x35, 3}, {0xD87, 3}}, {7, 2, {0x35, 6}, {0xD87, 6}},
    };
    for (const auto& c : cases) {
        ConfigImage image;
        image.copy_in(0x32, std::array<uint8_t, 4>{});
        image.copy_in(0xD87, std::array<uint8_t, 4>{});
        set_bit(image, priority_place(c.slot, c.f), true);
        set_bit(image, relay_place(c.slot, c.f), true);
        EXPECT_EQ(image[c.priority.address], 1 << c.priority.bit) << c.slot << c.f;
        EXPECT_EQ(image[c.relay.address], 1 << c.relay.bit) << c.slot << c.f;
        // A row has four characters, with 'v' at each set function and '-' elsewhere.
        const std::string row = std::string(4, '-').replace(c.f, 1, "v");
        EXPECT_EQ(priority_row(image, c.slot), row);
        EXPECT_EQ(relay_row(image, c.slot), row);
        // The slot sharing the byte sees nothing.
        EXPECT_EQ(priority_row(image, c.slot ^ 1), "----");
        set_bit(image, priority_place(c.slot, c.f), false);
        EXPECT_EQ(image[c.priority.address], 0);
    }
}

// The summary byte is 0 when the four relay bytes 0xD87 to 0xD8A are all zero and 2 once any of
// them has a bit set, overwriting what was there.
TEST(FunctionBits, RelaySummaryFollowsAnyRelayByte) {
    for (int a = 0xD87; a <= 0xD8A; ++a) {
        ConfigImage image;
        image.copy_in(0xD87, std::array<uint8_t, 4>{});
        image[relay_summary_address] = 0xFF;
        update_relay_summary(image);
        EXPECT_EQ(image[relay_summary_address], 0);
        image[a] = 0x10;
        update_relay_summary(image);
        EXPECT_EQ(image[relay_summary_address], 2) << std::hex << a;
    }
}

TEST(FunctionBits, SummaryLettersAndListEntries) {
    ConfigImage image;
    const uint8_t display[] = {0, 1, 2, 3, 4, 5, 6, 0xFF};
    const uint8_t type[] = {0, 1, 15, 0xFF, 9, 0x10, 0xFE, 10};
    for (int i = 0; i < 8; ++i) {
        image[display_address(i / 4, i % 4)] = display[i];
        image[type_address(i / 4, i % 4)] = type[i];
    }
    EXPECT_EQ(display_row(image, 0), "NPAI");
    EXPECT_EQ(display_row(image, 1), "T---");
    EXPECT_EQ(type_row(image, 0), "P1FG");
    EXPECT_EQ(type_row(image, 1), "910FEA");

    const struct {
        uint8_t byte;
        int display, type;
    } lists[] = {{0, 0, 0}, {5, 5, 5}, {6, -1, 6}, {15, -1, 15}, {16, -1, -1}, {0xFE, -1, -1},
                 {0xFF, -1, 16}};
    // The list index equals the byte for display codes 0 to 5 and type codes 0 to 15. For type,
    // 0xFF is the extra entry 16, and the other bytes tried give -1.
    for (const auto& l : lists) {
        EXPECT_EQ(display_list_index(l.byte), l.display) << int(l.byte);
        EXPECT_EQ(type_list_index(l.byte), l.type) << int(l.byte);
    }
    EXPECT_EQ(type_byte_for_index(0), 0);
    EXPECT_EQ(type_byte_for_index(15), 15);
    EXPECT_EQ(type_byte_for_index(16), 0xFF);
}

}  // namespace
}  // namespace vx

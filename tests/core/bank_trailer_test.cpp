// SPDX-License-Identifier: GPL-3.0-or-later
// The bank check trailer: the sum it carries and the test of its three words.

#include <gtest/gtest.h>

#include "core/codings/bank_trailer.h"

namespace vx::test {
namespace {

using Trailer = std::array<uint8_t, 6>;

TEST(BankTrailer, CarriesTheSumAndItsTwoMasks) {
    const std::pair<uint16_t, Trailer> cases[] = {
        {0x0000, {0x00, 0x00, 0x55, 0x55, 0xAA, 0xAA}},
        {0x1234, {0x12, 0x34, 0x47, 0x61, 0xB8, 0x9E}},
        {0xFFFF, {0xFF, 0xFF, 0xAA, 0xAA, 0x55, 0x55}},
    };
    for (const auto& [sum, bytes] : cases) {
        EXPECT_EQ(bank_trailer(sum), bytes);
        EXPECT_TRUE(trailer_valid(bytes));
    }
}

TEST(BankTrailer, ValidOnlyWhenTheThreeWordsAgree) {
    const std::pair<Trailer, bool> cases[] = {
        {{0x12, 0x34, 0x47, 0x61, 0xB8, 0x9E}, true},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},  // erased bank
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {{0x12, 0x34, 0x47, 0x60, 0xB8, 0x9E}, false},  // second word off
        {{0x12, 0x34, 0x47, 0x61, 0xB9, 0x9E}, false},  // third word off
        {{0x12, 0x35, 0x47, 0x61, 0xB8, 0x9E}, false},  // first word off
    };
    for (const auto& [t, valid] : cases) EXPECT_EQ(trailer_valid(t), valid);
}

TEST(ImageSum, LeavesOutTheWriteMarkAndTheTrailer) {
    ConfigImage image;
    for (int i = 0; i < image_size; ++i) image[i] = 0;
    struct Case {
        int address;
        uint8_t value;
        uint16_t sum;
    };
    const Case cases[] = {
        {0x000, 0x10, 0x10},  {0xFF9, 0x20, 0x20}, {0x3E0, 0x55, 0x00},
        {0xFFA, 0x77, 0x00},  {0xFFF, 0x77, 0x00}, {0x1000, 0x77, 0x00},
    };
    for (const Case& c : cases) {
        ConfigImage one = image;
        one[c.address] = c.value;
        EXPECT_EQ(image_sum(one.bytes()), c.sum) << std::hex << c.address;
    }
    // The sum wraps at 65536: 0xFF9 bytes of 0xFF, less the write mark.
    ConfigImage full;
    EXPECT_EQ(image_sum(full.bytes()), uint16_t((0xFF9 * 0xFF) & 0xFFFF));
}

TEST(ImageSum, TheRecomputedTrailerMatchesTheImage) {
    ConfigImage image;
    image[0x123] = 0x45;
    image[0x3E0] = 1;
    set_bank_trailer(image);
    EXPECT_EQ(stored_sum(image.bytes()), image_sum(image.bytes()));
    EXPECT_TRUE(trailer_valid(image.slice(trailer_start, 6)));
}

}  // namespace
}  // namespace vx::test

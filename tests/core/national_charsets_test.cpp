// SPDX-License-Identifier: GPL-3.0-or-later
// The pager's national 7-bit sets and the conversion of the prompt regions
// around a write or verify.

#include <gtest/gtest.h>

#include <set>

#include "core/codings/national_charsets.h"
#include "core/image/default_image.h"

namespace vx::test {
namespace {

struct Pair {
    int code;
    uint8_t pc, pager;
};

// The national letters as the pager's fonts place them.
constexpr Pair listed_pairs[] = {
    // Spanish
    {5, 0xA1, 0x23}, {5, 0xC7, 0x5B}, {5, 0xD1, 0x5C}, {5, 0xBA, 0x5D}, {5, 0xAA, 0x5E},
    {5, 0xBF, 0x60}, {5, 0xE7, 0x7B}, {5, 0xF1, 0x7C}, {5, 0xDC, 0x7D}, {5, 0xFC, 0x7E},
    // French
    {6, 0xA3, 0x23}, {6, 0xE0, 0x40}, {6, 0xB0, 0x5B}, {6, 0xE7, 0x5C}, {6, 0xA7, 0x5D},
    {6, 0xE9, 0x7B}, {6, 0xF9, 0x7C}, {6, 0xE8, 0x7D}, {6, 0xAF, 0x7E},
    // German
    {8, 0xA7, 0x40}, {8, 0xC4, 0x5B}, {8, 0xD6, 0x5C}, {8, 0xDC, 0x5D}, {8, 0xE4, 0x7B},
    {8, 0xF6, 0x7C}, {8, 0xFC, 0x7D}, {8, 0xDF, 0x7E},
    // Danish
    {11, 0xA7, 0x40}, {11, 0xC6, 0x5B}, {11, 0xD8, 0x5C}, {11, 0xC5, 0x5D}, {11, 0xE6, 0x7B},
    {11, 0xF8, 0x7C}, {11, 0xE5, 0x7D}, {11, 0xAF, 0x7E},
    // Swedish
    {15, 0xA3, 0x23}, {15, 0xC8, 0x40}, {15, 0xC4, 0x5B}, {15, 0xD6, 0x5C}, {15, 0xC5, 0x5D},
    {15, 0xDC, 0x5E}, {15, 0xE9, 0x60}, {15, 0xE4, 0x7B}, {15, 0xF6, 0x7C}, {15, 0xE5, 0x7D},
    {15, 0xFC, 0x7E},
};

TEST(NationalChars, EachListedPairMapsBothWays) {
    for (const Pair& p : listed_pairs) {
        SCOPED_TRACE(testing::Message() << "set " << p.code << ", pc " << int(p.pc));
        EXPECT_EQ(int(to_pager_char(p.code, p.pc)), int(p.pager));
        EXPECT_EQ(int(to_pc_char(p.code, p.pager)), int(p.pc));
    }
}

TEST(NationalChars, EveryOtherCodePassesUnchanged) {
    // English (2), the codes of no language, and the five sets outside their pairs.
    for (int code = 0; code < 16; ++code) {
        std::set<int> pc, pager;
        for (const Pair& p : listed_pairs)
            if (p.code == code) {
                pc.insert(p.pc);
                pager.insert(p.pager);
            }
        EXPECT_EQ(national_pairs(code).size(), pc.size()) << code;
        for (int c = 0; c < 256; ++c) {
            if (!pc.count(c)) {
                EXPECT_EQ(to_pager_char(code, uint8_t(c)), c) << code << " " << c;
            }
            if (!pager.count(c)) {
                EXPECT_EQ(to_pc_char(code, uint8_t(c)), c) << code << " " << c;
            }
        }
    }
}

TEST(NationalChars, TheImageChoosesTheSetByTheLowNibbleOf03A) {
    ConfigImage image;
    image[0x03A] = 0xF8;  // the high bits belong to something else
    EXPECT_EQ(to_pager_char(image, 0xFC), 0x7D);
    EXPECT_EQ(to_pc_char(image, 0x7D), 0xFC);
    image[0x03A] = 0x42;  // English
    EXPECT_EQ(to_pager_char(image, 0xFC), 0xFC);
    EXPECT_EQ(to_pc_char(image, 0x7D), 0x7D);
}

// Whether address is a character byte of a record that travels in the
// pager's codes: bytes 2..19 of the records of 0x100..0x36B, 0x3B8..0x3DF
// and 0x540..0x7BF.
bool converted_character(int a) {
    for (auto [first, last] : {std::pair{0x100, 0x36B}, {0x3B8, 0x3DF}, {0x540, 0x7BF}})
        if (a >= first && a <= last) return (a - first) % 20 >= 2;
    return false;
}

struct Walk {
    const char* name;
    void (*convert)(ConfigImage&);
    uint8_t from, to;  // a national letter of German in one direction
};

class CharsetWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(CharsetWalk, ConvertsExactlyTheCharacterBytesOfTheThreeRanges) {
    const Walk& w = GetParam();
    // An image made wholly of one national letter: attribute and length
    // bytes, FLASH ONLY, CHARGING and every byte between the ranges too.
    ConfigImage image;
    for (uint8_t& b : image.bytes()) b = w.from;
    image[0x03A] = 0x08;
    w.convert(image);
    for (int a = 0; a < image_size; ++a) {
        const int expected = a == 0x03A ? 0x08 : converted_character(a) ? w.to : w.from;
        ASSERT_EQ(int(image[a]), expected) << "at 0x" << std::hex << a;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDirections, CharsetWalk,
                         ::testing::Values(Walk{"ToPager", to_pager_charset, 0xFC, 0x7D},
                                           Walk{"ToPc", to_pc_charset, 0x40, 0xA7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Charsets, GermanTextGoesToThePagerAndBack) {
    ConfigImage image = build_default_image_bytes();
    const std::string menu = "Men\xFC/zur\xFC" "ck";
    const uint8_t record[] = {0x45, 11};
    image.copy_in(0x128, record);
    image.copy_in(0x12A, {reinterpret_cast<const uint8_t*>(menu.data()), menu.size()});
    const ConfigImage pc = [&] {
        ConfigImage i = image;
        i.set_bits(0x03A, 0, 8, 4);
        return i;
    }();

    ConfigImage german = pc;
    to_pager_charset(german);
    EXPECT_EQ(german.text(0x12A, 11), "Men}/zur}ck");
    EXPECT_EQ(german[0x128], 0x45);
    EXPECT_EQ(german[0x129], 11);
    for (int a = 0x0A0; a <= 0x0B3; ++a) EXPECT_EQ(german[a], pc[a]);
    for (int a = 0x428; a <= 0x43B; ++a) EXPECT_EQ(german[a], pc[a]);
    to_pc_charset(german);
    EXPECT_EQ(german, pc);

    // English: the pager would get the PC codes as they stand.
    ConfigImage english = image;
    english.set_bits(0x03A, 0, 2, 4);
    const ConfigImage before = english;
    to_pager_charset(english);
    EXPECT_EQ(english, before);
    to_pc_charset(english);
    EXPECT_EQ(english, before);
}

}  // namespace
}  // namespace vx::test

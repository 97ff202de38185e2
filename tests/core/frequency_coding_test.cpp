// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesiser arithmetic: spacing choice, R, N and increments in both
// modes, the range bounds, and the panel texts, on the pager's own numbers.

#include <gtest/gtest.h>

#include <vector>

#include "core/codings/frequency.h"

namespace vx {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies a slice into a vector so that gtest can compare and print runs of bytes.
Bytes bytes_of(const ConfigImage& image, int address, int count) {
    const auto s = image.slice(address, count);
    return Bytes(s.begin(), s.end());
}

// An image with a range's factory registers, optionally another base
// frequency (100 Hz units), in the given synthesiser mode.
ConfigImage range_image(int range, bool bandwidth_mode, std::optional<uint32_t> base = {}) {
    // Factory registers are written first, then the optional base at 0x064, then the mode bytes.
    // The mode bytes are written as a file load would write them, not during a write.
    ConfigImage image;
    apply_range_defaults(image, range);
    if (base) Set_Freq(image, *base, 0x064);
    apply_mode_bytes(image, bandwidth_mode, false);
    return image;
}

// The expected state after a stored entry. Each frequency register is given as raw big-endian
// bytes, together with the texts the panel should show.
struct StoredCase {
    const char* what;
    int range;
    bool bandwidth_mode;
    ChannelChoice channel;
    std::optional<uint32_t> base;
    const char* entry;
    Bytes n, r, incd;     // 0x05..0x07, 0x08..0x0B, 0x0C..0x0D
    uint8_t khz, rest;    // 0x0E, 0x457
    Bytes base_and_freq;  // 0x64..0x6B
    PllTexts panel;
};

// These names let each table row read BW or CH in place of a bare true or false for the mode.
constexpr auto BW = true;
constexpr auto CH = false;
constexpr auto five = ChannelChoice::FiveKHz;
constexpr auto six = ChannelChoice::SixPointTwoFiveKHz;
constexpr auto automatic = ChannelChoice::Auto;

// The 8 bytes at 0x64 hold the base and then the frequency, each as a big-endian 32-bit count of
// 100 Hz. For example, 00 3D 09 00 is 4000000 and 00 45 46 60 is 4540000. Byte 0x0E holds the
// whole kHz of the spacing and byte 0x457 its hundredths: 12.5 kHz is 12 and 50, and 6.25 kHz is 6
// and 25. The panel shows N, R and the increment in hex without leading zeros.
TEST(FrequencyEntry, StoresTheFrequencyWithItsSynthesiserRegisters) {
    // clang-format off
    const StoredCase cases[] = {
        {"range 1 on the base raster", 1, BW, five, {}, "4540000",
         {0x01, 0xD9, 0x40}, {0x00, 0x00, 0x10, 0x03}, {0x00, 0x04}, 0x0C, 50,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x60},
         {"4000000", "1D940", "1003", "4", "12.5KHz"}},
        {"range 1, 5 kHz off the 12.5 kHz raster", 1, BW, five, {}, "4540050",
         {0x04, 0x9F, 0x20}, {0x00, 0x00, 0x28, 0x03}, {0x00, 0x04}, 0x05, 0,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x92},
         {"4000000", "49F20", "2803", "4", "5KHz"}},
        {"range 0, 2.5 kHz raster", 0, BW, five, {}, "1530025",
         {0x02, 0xA6, 0xC0}, {0x00, 0x00, 0x50, 0x03}, {0x00, 0x04}, 0x02, 50,
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0xA9},
         {"1300000", "2A6C0", "5003", "4", "2.5KHz"}},
        {"range 2, doubled reference", 2, BW, five, {}, "9310125",
         {0x04, 0x6D, 0x44}, {0x00, 0x00, 0x20, 0x03}, {0x00, 0x08}, 0x0C, 50,
         {0x00, 0x8D, 0x9A, 0x7D, 0x00, 0x8E, 0x0F, 0xAD},
         {"9280125", "46D44", "2003", "8", "12.5KHz"}},
        {"range 1, upper bound is inside", 1, BW, five, {}, "4990000",
         {0x01, 0xD9, 0x40}, {0x00, 0x00, 0x10, 0x03}, {0x00, 0x04}, 0x0C, 50,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x4C, 0x24, 0x30},
         {"4000000", "1D940", "1003", "4", "12.5KHz"}},
        {"range 1 written as an exponent", 1, BW, five, {}, "4.54e6",
         {0x01, 0xD9, 0x40}, {0x00, 0x00, 0x10, 0x03}, {0x00, 0x04}, 0x0C, 50,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x60},
         {"4000000", "1D940", "1003", "4", "12.5KHz"}},
        // N counts spacings from the base: a half spacing goes to the even count.
        {"10 kHz, 37860.5 spacings round down", 1, BW, five, 4000050, "4000150",
         {0x02, 0x4F, 0x90}, {0x00, 0x00, 0x14, 0x03}, {0x00, 0x04}, 0x0A, 0,
         {0x00, 0x3D, 0x09, 0x32, 0x00, 0x3D, 0x09, 0x96},
         {"4000050", "24F90", "1403", "4", "10KHz"}},
        {"10 kHz, 37861.5 spacings round up", 1, BW, five, 4000150, "4000250",
         {0x02, 0x4F, 0x98}, {0x00, 0x00, 0x14, 0x03}, {0x00, 0x04}, 0x0A, 0,
         {0x00, 0x3D, 0x09, 0x96, 0x00, 0x3D, 0x09, 0xFA},
         {"4000150", "24F98", "1403", "4", "10KHz"}},
        {"entry below the base: negative offset of 7.5 kHz", 1, BW, five, 4000075, "4000000",
         {0x09, 0x3E, 0x4C}, {0x00, 0x00, 0x50, 0x03}, {0x00, 0x04}, 0x02, 50,
         {0x00, 0x3D, 0x09, 0x4B, 0x00, 0x3D, 0x09, 0x00},
         {"4000075", "93E4C", "5003", "4", "2.5KHz"}},
        // Channel mode: fixed 130 MHz base, 16-bit R with 0x11, N in steps of 128.
        {"channel mode, 5KHz", 0, CH, five, {}, "1530000",
         {0x2A, 0x6C, 0x00}, {0x00, 0x05, 0x00, 0x11}, {0x00, 0x80}, 0x05, 0,
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0x90},
         {"1300000", "2A6C00", "50011", "80", "5KHz"}},
        {"channel mode, 6.25KHz", 0, CH, six, {}, "1530000",
         {0x21, 0xF0, 0x00}, {0x00, 0x04, 0x00, 0x11}, {0x00, 0x80}, 0x06, 25,
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0x90},
         {"1300000", "21F000", "40011", "80", "6.25KHz"}},
        {"channel mode, Auto falls to 2.5 kHz", 0, CH, automatic, {}, "1530025",
         {0x54, 0xD8, 0x00}, {0x00, 0x0A, 0x00, 0x11}, {0x00, 0x80}, 0x02, 50,
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0xA9},
         {"1300000", "54D800", "A0011", "80", "2.5KHz"}},
        {"channel mode ignores a stored base on range 0", 0, CH, five, 1400000, "1530000",
         {0x2A, 0x6C, 0x00}, {0x00, 0x05, 0x00, 0x11}, {0x00, 0x80}, 0x05, 0,
         {0x00, 0x13, 0xD6, 0x20, 0x00, 0x17, 0x58, 0x90},
         {"1300000", "2A6C00", "50011", "80", "5KHz"}},
        // Upper ranges in channel mode store the frequency and nothing else.
        {"channel mode, range 1", 1, CH, five, {}, "4540125",
         {0x01, 0xD9, 0x40}, {0x00, 0x00, 0x10, 0x03}, {0x00, 0x80}, 0x0C, 50,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0xDD},
         {"4000000", "1D940", "1003", "80", "12.5KHz"}},
        {"channel mode, range 1 default frequency", 1, CH, five, {}, "4540000",
         {0x01, 0xD9, 0x40}, {0x00, 0x00, 0x10, 0x03}, {0x00, 0x80}, 0x0C, 50,
         {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x60},
         {"4000000", "1D940", "1003", "80", "12.5KHz"}},
    };
    // clang-format on
    for (const StoredCase& c : cases) {
        // Each case starts from its own fresh image, so one case's stores cannot leak into the
        // next.
        SCOPED_TRACE(c.what);
        ConfigImage image = range_image(c.range, c.bandwidth_mode, c.base);
        // The expected image is the starting image with only the case's bytes laid over it. The
        // whole-image comparison below therefore proves that nothing else was written.
        ConfigImage expected = image;
        expected.copy_in(0x005, c.n);
        expected.copy_in(0x008, c.r);
        expected.copy_in(0x00C, c.incd);
        expected[0x00E] = c.khz;
        expected[0x457] = c.rest;
        expected.copy_in(0x064, c.base_and_freq);

        const EntryResult result =
            apply_frequency_entry(image, {c.entry, c.range, c.bandwidth_mode, c.channel});
        EXPECT_EQ(result.verdict, EntryVerdict::Stored);
        EXPECT_EQ(result.message, "");
        // Ten bytes cover N, R, the increment and the kHz byte, which sit next to each other from
        // 0x005 to 0x00E.
        EXPECT_EQ(bytes_of(image, 0x005, 10), bytes_of(expected, 0x005, 10));
        EXPECT_EQ(image[0x457], c.rest);
        EXPECT_EQ(bytes_of(image, 0x064, 8), c.base_and_freq);
        EXPECT_TRUE(image == expected) << "bytes outside the frequency fields changed";

        // The panel texts are derived from the image bytes alone, so they check that what was
        // stored reads back the same way.
        const PllTexts t = pll_texts(image);
        EXPECT_EQ(t.bfreq, c.panel.bfreq);
        EXPECT_EQ(t.plln, c.panel.plln);
        EXPECT_EQ(t.pllr, c.panel.pllr);
        EXPECT_EQ(t.incd, c.panel.incd);
        EXPECT_EQ(t.channel, c.panel.channel);
    }
}

// The messages give the range bounds in 100 Hz units. The upper bound is inclusive: 4990000 is
// stored above, while 4990001 is refused here.
TEST(FrequencyEntry, RefusedEntriesLeaveTheImageAlone) {
    const std::string range0 = "Frequency setting error(1300000 < = Frequency < =1800000 )";
    const std::string range1 = "Frequency setting error(4000000 < = Frequency < =4990000 )";
    const std::string range2 = "Frequency setting error(9290000 < = Frequency < =9320000 )";
    const std::string spacing = "Channel Spacing Error!";
    const std::string number = "Please insert a decimal numeric!";
    // With an erased base of 0xFFFFFFFF, 4540000 minus the base falls outside 32 signed bits. That
    // is reported as a spacing error, not as a range error. An empty entry gives its own verdict
    // with no message.
    const struct {
        int range;
        bool bandwidth_mode;
        ChannelChoice channel;
        std::optional<uint32_t> base;
        const char* entry;
        EntryVerdict verdict;
        std::string message;
    } cases[] = {
        {1, BW, five, {}, "4990001", EntryVerdict::OutOfRange, range1},
        {1, BW, five, {}, "3999999", EntryVerdict::OutOfRange, range1},
        {0, BW, five, {}, "1800001", EntryVerdict::OutOfRange, range0},
        {2, BW, five, {}, "9289999", EntryVerdict::OutOfRange, range2},
        {1, CH, five, {}, "4990001", EntryVerdict::OutOfRange, range1},
        // Beyond 32 bits is beyond every range.
        {1, BW, five, {}, "9.9e+99", EntryVerdict::OutOfRange, range1},
        {1, BW, five, {}, "-1e10", EntryVerdict::OutOfRange, range1},
        {1, BW, five, {}, "4540001", EntryVerdict::SpacingError, spacing},
        {0, CH, five, {}, "1530025", EntryVerdict::SpacingError, spacing},
        {0, CH, six, {}, "1530050", EntryVerdict::SpacingError, spacing},
        {0, CH, automatic, {}, "1530001", EntryVerdict::SpacingError, spacing},
        {1, CH, five, {}, "4540050", EntryVerdict::SpacingError, spacing},
        // Erased memory as base: the offset leaves the 32-bit range.
        {1, BW, five, 0xFFFFFFFF, "4540000", EntryVerdict::SpacingError, spacing},
        {1, CH, five, 0xFFFFFFFF, "4540000", EntryVerdict::SpacingError, spacing},
        {1, BW, five, {}, "45a", EntryVerdict::NotANumber, number},
        {1, BW, five, {}, "-", EntryVerdict::NotANumber, number},
        {1, BW, five, {}, "", EntryVerdict::Empty, ""},
    };
    // Each refusal is compared against a copy taken before the call, which proves that a refused
    // entry writes no partial bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ConfigImage image = range_image(c.range, c.bandwidth_mode, c.base);
        const ConfigImage before = image;
        const EntryResult result =
            apply_frequency_entry(image, {c.entry, c.range, c.bandwidth_mode, c.channel});
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(image == before);
    }
}

TEST(FrequencySpacing, WidestSpacingThatFitsTheOffset) {
    const struct {
        int32_t offset;
        std::optional<int> bandwidth, five_khz, six_khz, automatic;
    } cases[] = {
        {0, 12500, 5000, 6250, 5000}, {10000, 10000, 5000, {}, 5000},
        {5000, 5000, 5000, {}, 5000}, {7500, 2500, {}, {}, 2500},
        {6250, 6250, {}, 6250, 6250}, {-12500, 12500, {}, 6250, 6250},
        {-2500, 2500, {}, {}, 2500},  {100, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(choose_bandwidth_spacing(c.offset), c.bandwidth);
        EXPECT_EQ(choose_channel_spacing(c.offset, five), c.five_khz);
        EXPECT_EQ(choose_channel_spacing(c.offset, six), c.six_khz);
        EXPECT_EQ(choose_channel_spacing(c.offset, automatic), c.automatic);
    }
}

// Traced through the cases: channel mode clears bit 3 and sets bit 2, and bandwidth mode clears
// bit 2 while leaving bit 3 alone. During a write, bit 1 is set in channel mode and cleared in
// bandwidth mode. For example, 0x0E in bandwidth mode during a write becomes 0x08. Only channel
// mode overwrites the increment, with 0x0080.
TEST(FrequencyModes, SwitchWritesTheMarkerBitsAndTheChannelIncrement) {
    const struct {
        uint8_t d8b;
        bool bandwidth_mode, during_write;
        uint8_t d8b_after;
        Bytes incd_after;
    } cases[] = {
        {0xFF, CH, false, 0xF7, {0x00, 0x80}},  // bit 1 left alone by a file load
        {0x00, CH, false, 0x04, {0x00, 0x80}}, {0x00, CH, true, 0x06, {0x00, 0x80}},
        {0xFF, BW, false, 0xFB, {0x12, 0x34}}, {0xFF, BW, true, 0xF9, {0x12, 0x34}},
        {0x0E, BW, true, 0x08, {0x12, 0x34}},
    };
    for (const auto& c : cases) {
        ConfigImage image;
        image[0xD8B] = c.d8b;
        image[0x00C] = 0x12;
        image[0x00D] = 0x34;
        apply_mode_bytes(image, c.bandwidth_mode, c.during_write);
        EXPECT_EQ(int(image[0xD8B]), int(c.d8b_after)) << int(c.d8b);
        EXPECT_EQ(bytes_of(image, 0x00C, 2), c.incd_after) << int(c.d8b);
    }
}

// A fresh image reads as all 0xFF bytes, and every value is shown unsigned. The spacing text comes
// from 0xFF kHz plus 0xFF hundredths, that is 255 + 2.55 = 257.55 kHz. The stored 100 Hz count is
// multiplied by 100 to give Hz.
TEST(FrequencyPanelTexts, ErasedMemoryShowsUnsignedValues) {
    ConfigImage erased;
    const PllTexts t = pll_texts(erased);
    EXPECT_EQ(t.bfreq, "4294967295");
    EXPECT_EQ(t.plln, "FFFFFF");
    EXPECT_EQ(t.pllr, "FFFFFF");
    EXPECT_EQ(t.incd, "FFFF");
    EXPECT_EQ(t.channel, "257.55KHz");
    EXPECT_EQ(stored_frequency_text(erased), "4294967295");
    EXPECT_EQ(base_frequency_hz(erased), int64_t{4294967295} * 100);
}

// 12.5 kHz, which no channel choice accepts, maps to index 2 just as 2.5 kHz does.
TEST(FrequencyPanelTexts, ChannelListEntryForALoadedSpacing) {
    EXPECT_EQ(channel_index_for_spacing(5000), 0);
    EXPECT_EQ(channel_index_for_spacing(6250), 1);
    EXPECT_EQ(channel_index_for_spacing(2500), 2);
    EXPECT_EQ(channel_index_for_spacing(12500), 2);
}

// Byte 0x065 is the second byte of the big-endian base. Range 0's base 1300000 is 00 13 D6 20, so
// the byte is 0x13, which gives range 0. Range 1's base has 0x3D, and range 2's base of 9280125
// has 0x8D.
TEST(FrequencyRanges, BoundsAndRangeFromTheBaseByte) {
    EXPECT_EQ(range_bounds(0).low, 1300000);
    EXPECT_EQ(range_bounds(0).high, 1800000);
    EXPECT_EQ(range_bounds(2).low, 9290000);
    EXPECT_EQ(range_bounds(2).high, 9320000);
    const struct {
        uint8_t byte65;
        int index;
    } cases[] = {{0x0F, -1}, {0x10, 0},  {0x1F, 0}, {0x20, -1}, {0x2F, -1}, {0x30, 1},  {0x4F, 1},
                 {0x50, -1}, {0x7F, -1}, {0x80, 2}, {0x9F, 2},  {0xA0, -1}, {0x00, -1}, {0xFF, -1}};
    // Only 0x10–0x1F, 0x30–0x4F and 0x80–0x9F name a range. Every other byte, including erased
    // 0xFF, gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(range_index_for_base_byte(c.byte65), c.index) << int(c.byte65);
}

}  // namespace
}  // namespace vx

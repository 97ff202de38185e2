// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/image/config_image.h"
#include "core/image/default_image.h"
#include "core/image/default_tables.h"
#include "core/image/shift.h"

namespace vx {
namespace {

// Builds a fresh image and sets a single byte, so each test starts from one known value at the
// address it probes.
ConfigImage with_byte(int address, uint8_t v) {
    ConfigImage image;
    image[address] = v;
    return image;
}

// 0xA6 is 1010 0110, and get_bits(address, bit, width) reads width bits starting at bit: bit 7 is
// 1, bit 0 is 0, bits 1–2 are 11 (3), and bits 4–7 are 1010 (0xA).
TEST(BitFields, GetReadsFieldsInsideOneByte) {
    const ConfigImage image = with_byte(0x39, 0xA6);
    EXPECT_EQ(image.get_bits(0x39, 0, 8), 0xA6);
    EXPECT_EQ(image.get_bits(0x39, 7, 1), 1);
    EXPECT_EQ(image.get_bits(0x39, 0, 1), 0);
    EXPECT_EQ(image.get_bits(0x39, 1, 2), 3);
    EXPECT_EQ(image.get_bits(0x39, 4, 4), 0xA);
}

// One set_bits call: the byte before it, the field's lowest bit, the value, the field width, and
// the byte expected after it.
struct SetCase {
    uint8_t before;
    int bit;
    uint8_t value;
    int width;
    uint8_t after;
};

class SetBits : public ::testing::TestWithParam<SetCase> {};

// The field's bits are cleared and the value is shifted in at bit. For example, 0xFF with 2 in
// bits 3–4 becomes 0xE7 | 0x10 = 0xF7, and 0x00 with 5 at bit 4 becomes 0x50.
TEST_P(SetBits, KeepsTheOtherBits) {
    const SetCase c = GetParam();
    ConfigImage image = with_byte(0x100, c.before);
    image.set_bits(0x100, c.bit, c.value, c.width);
    EXPECT_EQ(image[0x100], c.after);
}

// The last two cases test the edges: a width of 8 replaces the whole byte, and a one-bit field at
// bit 7 sets only the top bit.
INSTANTIATE_TEST_SUITE_P(Cases, SetBits,
                         ::testing::Values(SetCase{0xFF, 3, 2, 2, 0xF7}, SetCase{0x00, 4, 5, 4, 0x50},
                                           // The value is not cut to the field's width.
                                           SetCase{0x00, 0, 3, 1, 0x03},
                                           SetCase{0xAA, 0, 0x55, 8, 0x55},
                                           SetCase{0x7F, 7, 1, 1, 0xFF}));

// Two separate limits are checked. 5 << 5 is 0xA0 and fits in a byte, yet bits 5..8 cross bit 7. A
// width of 2 at bit 6 fits, yet 4 << 6 is 0x100. Neither call writes anything.
TEST(BitFields, OverflowLeavesTheByteUnchanged) {
    ConfigImage image = with_byte(0x10, 0x5A);
    EXPECT_THROW(image.set_bits(0x10, 5, 5, 4), ImageOverflow);  // field crosses bit 7
    EXPECT_THROW(image.set_bits(0x10, 6, 4, 2), ImageOverflow);  // 4 << 6 > 0xFF
    EXPECT_EQ(image[0x10], 0x5A);
}

// The valid addresses are 0 through 0x1009, so the image is 0x100A bytes long. Both indexing and
// set_bits check the address, including negative ones.
TEST(BitFields, AddressOutsideTheImageIsAnError) {
    ConfigImage image;
    EXPECT_THROW(image[0x100A], std::out_of_range);
    EXPECT_THROW(image.set_bits(-1, 0, 0, 1), std::out_of_range);
    EXPECT_NO_THROW(image[0x1009]);
}

TEST(Shift, KeepsTheArithmeticOfEachWidth) {
    // Right shifts behave like division that truncates toward zero, not like a floor. So -5 >> 1
    // gives -2, and -7 >> 2 gives -1, where a floor would give -3 and -2.
    int32_t l = -5;
    shift_right_long(l, 1);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(shifted_right_long(-7, 2), -1);
    int16_t i = -32768;
    shift_right_int(i, 15);
    EXPECT_EQ(i, -1);

    // A left shift that pushes a set bit past the width throws, and leaves the variable unchanged.
    // 0x80 << 1 needs nine bits, but 0x40 << 1 gives 0x80 and is allowed.
    uint8_t b = 0x80;
    EXPECT_THROW(shift_left_byte(b, 1), ShiftOverflow);
    EXPECT_EQ(b, 0x80);
    b = 0x40;
    shift_left_byte(b, 1);
    EXPECT_EQ(b, 0x80);
    int16_t s = 0x4000;
    EXPECT_THROW(shift_left_int(s, 1), ShiftOverflow);
    // A left shift may land exactly on the type's minimum. -0x40000000 << 1 is INT32_MIN, and
    // shifting once more throws.
    int32_t big = -0x40000000;
    shift_left_long(big, 1);
    EXPECT_EQ(big, INT32_MIN);
    EXPECT_THROW(shift_left_long(big, 1), ShiftOverflow);
    // The double form has no width limit: 3 << 31 is 3 × 2^31 = 6442450944, and shifting right by
    // 31 restores 3 exactly.
    double any = 3;
    shift_left_any(any, 31);
    EXPECT_EQ(any, 6442450944.0);
    shift_right_any(any, 31);
    EXPECT_EQ(any, 3.0);
    double negative = -5;
    shift_right_any(negative, 1);
    EXPECT_EQ(negative, -2.0);
}

TEST(DefaultImage, HoldsTheTablesAndFixedBytes) {
    const ConfigImage image = build_default_image_bytes();
    // A few bytes of each table, read off the factory listing.
    EXPECT_EQ(image[0x000], 0xFF);
    EXPECT_EQ(image[0x036], 0x86);
    EXPECT_EQ(image.text(0x070, 7), "AIRPROG");
    EXPECT_EQ(image.text(0x0A2, 10), "FLASH ONLY");
    EXPECT_EQ(image[0x0FF], 0x42);
    EXPECT_EQ(image.text(0x102, 8), "HARBOR  ");
    EXPECT_EQ(image[0x358], 0x46);
    EXPECT_EQ(image.text(0x35A, 9), "CHIRP OFF");
    EXPECT_EQ(image[0x36C], 0x79);
    EXPECT_EQ(image.text(0x3BA, 11), "SET HISTORY");
    EXPECT_EQ(image.text(0x3CE, 11), "HISTORY SET");
    EXPECT_EQ(image[0x3E0], 0x0C);
    EXPECT_EQ(image[0x3FF], 0x0D);
    EXPECT_EQ(image.text(0x42A, 8), "CHARGING");
    EXPECT_EQ(image[0x432], 0xFF);
    EXPECT_EQ(image.text(0x532, 12), std::string(12, ' '));
    EXPECT_EQ(image[0x53E], 0x2B);
    EXPECT_EQ(image[0x53F], 0x00);
    EXPECT_EQ(image.text(0x542, 6), "NEWS 1");
    // The byte before the first news text holds 6, which is the length of "NEWS 1".
    EXPECT_EQ(image[0x541], 6);
    EXPECT_EQ(image.text(0x7AE, 7), "NEWS 32");
    EXPECT_EQ(image[0x7C0], 0x00);
    EXPECT_EQ(image[0x7E0], 0x01);
    EXPECT_EQ(image[0x7E4], 0x00);
    EXPECT_EQ(image[0x7FC], 0xCC);
    EXPECT_EQ(image[0x800], 0xFF);

    // Fixed bytes laid over the tables.
    const uint8_t ext[] = {4, 1, 2, 3, 4, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image[0x450 + i], ext[i]);
    EXPECT_EQ(image[0x456], 0x7F);
    EXPECT_EQ(image[0x520], 150);
    EXPECT_EQ(image[0x52C], 122);
    EXPECT_EQ(image[0x52D], 3);
    EXPECT_EQ(image[0x531], 0);
    EXPECT_EQ(image[0xD82], 12);
    for (int a : {0xD80, 0xD81, 0xD87, 0xD88, 0xD89, 0xD8A}) EXPECT_EQ(image[a], 0) << a;
    // These are the last ten bytes of the image, up to the 0x1009 bound checked above.
    for (int a = 0x1000; a <= 0x1009; ++a) EXPECT_EQ(image[a], 0xFF);
}

// The stamp covers only the 14 characters at 0x3E1..0x3EE. The bytes on either side keep the 0xFF
// of a fresh image.
TEST(DefaultImage, VersionStamp) {
    ConfigImage image;
    write_version_stamp(image);
    EXPECT_EQ(image.text(0x3E1, 14), "VX420   V01.08");
    EXPECT_EQ(image[0x3E0], 0xFF);
    EXPECT_EQ(image[0x3EF], 0xFF);
}

}  // namespace
}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/codings/numeric_entry.h"

namespace vx {
namespace {

// Each case pairs a text with the value parse_number must give, or none where it must refuse.
// Accepted texts are an optional sign, digits with at most one point, then an optional exponent
// that has its own digits. Blanks, commas, letters and "&H" are refused, and so is "1e400", which
// is too large for a double.
TEST(NumericEntry, AcceptsSignDigitsPointAndExponentOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0},        {"1530000", 1530000}, {"-3", -3},   {"+7", 7},     {"4.5", 4.5},
        {".5", 0.5},     {"5.", 5},            {"1e3", 1000}, {"2E-1", 0.2}, {"-1.5e+2", -150},
        {"", {}},        {"-", {}},            {".", {}},    {"1e", {}},    {"e5", {}},
        {" 12", {}},     {"12 ", {}},          {"&H10", {}}, {"1,000", {}}, {"12a", {}},
        {"1.2.3", {}},   {"--1", {}},          {"1e400", {}},
    };
    for (const auto& c : cases) {
        const auto v = parse_number(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. From 2147483648.0 upward no
// value is given rather than a clamped one.
TEST(NumericEntry, RoundsHalvesToEvenWithinSigned32Bits) {
    EXPECT_EQ(round_to_int32(2.5), 2);
    EXPECT_EQ(round_to_int32(3.5), 4);
    EXPECT_EQ(round_to_int32(-2.5), -2);
    EXPECT_EQ(round_to_int32(2.6), 3);
    EXPECT_EQ(round_to_int32(2147483647.0), 2147483647);
    EXPECT_EQ(round_to_int32(-2147483648.0), INT32_MIN);
    EXPECT_FALSE(round_to_int32(2147483648.0));
    EXPECT_FALSE(round_to_int32(1e300));
}

// Only a non-empty run of decimal digits passes, leading zeros included; a sign, point or exponent
// fails.
TEST(NumericEntry, PlainDigits) {
    EXPECT_TRUE(is_plain_digits("0042"));
    EXPECT_FALSE(is_plain_digits(""));
    EXPECT_FALSE(is_plain_digits("-1"));
    EXPECT_FALSE(is_plain_digits("1.0"));
    EXPECT_FALSE(is_plain_digits("1e2"));
}

}  // namespace
}  // namespace vx

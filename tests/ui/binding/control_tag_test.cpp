// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ui/pages/control_tag.h"
#include "core/image/default_image.h"

namespace vx {
namespace {

// Addresses with the &H prefix are hex and plain ones are decimal, so "1104" is 0x450. A fifth
// field such as the "#" record leaves the address and kind unchanged, and an unknown kind name
// becomes Other.
TEST(ControlTag, ParsesHexAndDecimalAddressesAndIgnoresTheLayoutRecord) {
    const auto a = parse_tag("&H39,3,1,chkN");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->address, 0x39);
    EXPECT_EQ(a->bit, 3);
    EXPECT_EQ(a->width, 1);
    EXPECT_EQ(a->kind, TagKind::ChkN);
    const auto b = parse_tag("&H39,3,1,chkN,#10#20#30#40#9#");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->address, a->address);
    EXPECT_EQ(b->kind, a->kind);
    const auto c = parse_tag("1104,0,8,cbo");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->address, 0x450);
    EXPECT_EQ(parse_tag("&H7C0,0,8,chkSource")->kind, TagKind::ChkSource);
    EXPECT_EQ(parse_tag("&H61,3,2,cboBaud")->kind, TagKind::CboBaud);
    EXPECT_EQ(parse_tag("&H3F,0,4,Lng")->kind, TagKind::Lng);
    EXPECT_EQ(parse_tag("&H3F,0,4,xyz")->kind, TagKind::Other);
}

// A tag needs four fields: address, bit, width and kind. "276,0,#1#2#3#4#9#" has only three
// fields, so it binds nothing, and neither does the empty string.
TEST(ControlTag, TagsWithFewerThanFourFieldsBindNothing) {
    for (const char* tag : {"276,0", "&H100,1", "0", "1", "", ",#1#2#3#4#9#", "276,0,#1#2#3#4#9#"})
        EXPECT_FALSE(parse_tag(tag)) << tag;
}

// 0x2A is 0b00101010: two bits from bit 3 give 0b01 = 1, and two bits from bit 0 give 0b10 = 2.
// The string form throws invalid_argument on a tag that does not parse.
TEST(ControlTag, TagValueReadsTheField) {
    ConfigImage image;
    image[0x61] = 0x2A;
    EXPECT_EQ(tag_value(image, "&H61,3,2,cboBaud"), 1);
    EXPECT_EQ(tag_value(image, "&H61,0,2,cboBaud,#1#"), 2);
    EXPECT_THROW(tag_value(image, "276,0"), std::invalid_argument);
}

// An inverted whole-byte switch shows checked only at 0 and stores 0 when checked and 1 when not.
// A plain switch shows checked at 1.
TEST(ControlTag, CheckStatesOfTheKinds) {
    const ControlTag chk = *parse_tag("&H39,6,1,chk");
    const ControlTag chk_n = *parse_tag("&H7F,0,8,chkN");
    const ControlTag source = *parse_tag("&H7C0,0,8,chkSource");
    EXPECT_TRUE(check_shows_checked(chk, 1));
    EXPECT_FALSE(check_shows_checked(chk, 0));
    // An inverted whole byte: 0x00 is checked, 0x01 and 0xFF are not.
    EXPECT_TRUE(check_shows_checked(chk_n, 0x00));
    EXPECT_FALSE(check_shows_checked(chk_n, 0x01));
    EXPECT_FALSE(check_shows_checked(chk_n, 0xFF));
    EXPECT_EQ(check_value_to_store(chk_n, true), 0);
    EXPECT_EQ(check_value_to_store(chk_n, false), 1);
    // A source switch is on only for exactly 1.
    EXPECT_TRUE(check_shows_checked(source, 1));
    EXPECT_FALSE(check_shows_checked(source, 0xFF));
}

}  // namespace
}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
// The field catalogue: every setting once, inside the image, no bit claimed
// twice, and the switches and lists that a load settles.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "core/catalogue/field_catalogue.h"
#include "core/image/default_image.h"

namespace vx {
namespace {

TEST(FieldCatalogue, NamesAreUniqueLowerCaseAndDotted) {
    const QRegularExpression form("^[a-z][a-z0-9_]*(\\.[a-z0-9_]+)+$");
    std::set<std::string> seen;
    for (const Field& f : field_catalogue()) {
        EXPECT_TRUE(form.match(QString::fromStdString(f.name)).hasMatch()) << f.name;
        EXPECT_TRUE(seen.insert(f.name).second) << f.name << " twice";
        EXPECT_EQ(find_field(f.name), &f);
    }
    EXPECT_EQ(find_field("no.such.field"), nullptr);
}

TEST(FieldCatalogue, NamesOrderAsPeopleCount) {
    const std::vector<std::pair<std::string, std::string>> before = {
        {"alerts.mail_drop.2.length", "alerts.mail_drop.10.enabled"},
        {"capcode.1.address", "capcode.1.enabled"},
        {"capcode.9", "capcode.09x"},
        {"capcode", "capcode.1"},
        {"a.02", "a.3"},
    };
    for (const auto& [a, b] : before) {
        EXPECT_TRUE(name_order(a, b)) << a << " before " << b;
        EXPECT_FALSE(name_order(b, a)) << b << " after " << a;
    }
    EXPECT_FALSE(name_order("alerts.volume", "alerts.volume"));
}

TEST(FieldCatalogue, EveryFieldLiesInsideTheImageAndNoBitIsClaimedTwice) {
    // Records and blocks claim as many bytes as their lengths say: the
    // start image, and one whose lengths are all at their largest.
    ConfigImage longest = build_default_image_bytes();
    for (const Field& f : field_catalogue()) {
        if (f.coding == Coding::PromptText) longest[f.address + 1] = 18;
        if (f.coding == Coding::Bytes && f.size == 30) longest[f.address - 1] = 30;
    }
    for (const ConfigImage& image : {build_default_image_bytes(), longest}) {
        std::vector<uint8_t> claimed(image_size, 0);
        for (const Field& f : field_catalogue()) {
            ASSERT_GE(f.address, 0) << f.name;
            ASSERT_LE(f.address + f.size, image_size) << f.name;
            if (f.size == 1) {
                EXPECT_LE(f.bit + f.width, 8) << f.name;
            }
            std::vector<uint8_t> mine(image_size, 0);
            mark_covered(f, image, mine);
            for (int a = 0; a < image_size; ++a) {
                EXPECT_EQ(claimed[a] & mine[a], 0) << f.name << " at 0x" << std::hex << a;
                claimed[a] |= mine[a];
            }
        }
    }
}

TEST(FieldCatalogue, ListValuesFitTheirBits) {
    for (const Field& f : field_catalogue())
        for (const Choice& c : f.choices) EXPECT_LE(uint64_t(c.value), f.capacity()) << f.name;
}

TEST(FieldCatalogue, SwitchesAndPositionListsAreTheSettingsALoadSettles) {
    // A switch is "on" then "off", one of them 0 and the other 1; a list by
    // position has each entry's position for its value. Opening a table and
    // reading a pager settle exactly these: the 41 switches and lists of
    // the window's generic binding and the 32 source-prompt switches.
    int settled = 0;
    for (const Field& f : field_catalogue()) {
        switch (f.settles) {
            case Settles::AsSwitch:
                ASSERT_EQ(f.choices.size(), 2u) << f.name;
                EXPECT_EQ(f.choices[0].text, "on") << f.name;
                EXPECT_EQ(f.choices[0].value + f.choices[1].value, 1) << f.name;
                EXPECT_EQ(f.size, 1) << f.name;
                break;
            case Settles::AsPosition:
                for (size_t i = 0; i < f.choices.size(); ++i)
                    EXPECT_EQ(f.choices[i].value, int(i)) << f.name;
                break;
            case Settles::AsHeld: continue;
        }
        ++settled;
    }
    EXPECT_EQ(settled, 41 + 32);
}

TEST(FieldCatalogue, UncoveredBitsAreTheOnesNoSettingNames) {
    const ConfigImage image = build_default_image_bytes();
    const std::vector<uint8_t> free = uncovered_bits(image);
    EXPECT_EQ(free[0x070], 0xFF);      // the text after the capcode records
    EXPECT_EQ(free[0x039], 0x04);      // bit 2 of the option byte
    EXPECT_EQ(free[0x041], 0x00);      // slot bits, frame, address
    EXPECT_EQ(free[0x089], 0x00);      // the contrast
    EXPECT_EQ(free[0x116 + 10], 0xFF);  // NO PAGES is 8 characters: the filler after it
    EXPECT_EQ(free[0x116 + 7], 0x00);
    EXPECT_EQ(free[0x1005], 0xFF);     // the file-only spare bytes
}

}  // namespace
}  // namespace vx

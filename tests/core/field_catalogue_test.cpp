// SPDX-License-Identifier: GPL-3.0-or-later
// The field catalogue: every setting once, inside the image, no bit claimed
// twice, and the bound controls' tags exactly as the window has always
// carried them.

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

TEST(FieldCatalogue, BoundControlsCarryTheirTags) {
    // The tags as the window's controls have always carried them.
    const std::pair<const char*, const char*> tags[] = {
        {"chkCtl(29)", "&H31,3,1,chkN"},  {"chkCtl(4)", "&H36,0,1,chkN"},
        {"chkCtl(5)", "&H36,1,1,chk"},    {"chkCtl(7)", "&H36,2,1,chk"},
        {"chkCtl(8)", "&H36,3,1,chk"},    {"chkCtl(18)", "&H36,5,1,chk"},
        {"chkCtl(19)", "&H36,6,1,chk"},   {"chkCtl(17)", "&H36,7,1,chk"},
        {"cboCtl(2)", "&H39,0,2,cbo"},    {"chkCtl(54)", "&H39,3,1,chkN"},
        {"chkCtl(2)", "&H39,4,1,chkN"},   {"chkCtl(20)", "&H39,5,1,chk"},
        {"chkCtl(6)", "&H39,6,1,chk"},    {"chkCtl(0)", "&H39,7,1,chk"},
        {"chkCtl(1)", "&H3B,2,1,chk"},    {"cboCtl(6)", "&H3B,3,1,cbo"},
        {"cboCtl(3)", "&H3B,4,1,cbo"},    {"cboCtl(4)", "&H3C,6,2,cbo"},
        {"chkCtl(16)", "&H3D,4,1,chkN"},  {"chkCtl(21)", "&H3D,6,1,chk"},
        {"chkCtl(3)", "&H3D,7,1,chk"},    {"cboLogo", "&H3F,0,4,Lng"},
        {"chkCtl(30)", "&H40,0,1,chk"},   {"chkCtl(31)", "&H44,0,1,chk"},
        {"chkCtl(32)", "&H48,0,1,chk"},   {"chkCtl(33)", "&H4C,0,1,chk"},
        {"chkCtl(34)", "&H50,0,1,chk"},   {"chkCtl(35)", "&H54,0,1,chk"},
        {"chkCtl(36)", "&H58,0,1,chk"},   {"chkCtl(37)", "&H5C,0,1,chk"},
        {"cboCtl(5)", "&H61,2,1,cbo"},    {"cboCtl(9)", "&H61,3,2,cboBaud"},
        {"chkCtl(15)", "&H7F,0,8,chkN"},  {"cboCtl(0)", "&H450,0,8,cbo"},
        {"chkCtl(109)", "&H456,1,1,chk"}, {"chkCtl(107)", "&H456,2,1,chkN"},
        {"chkCtl(11)", "&H7E0,0,8,chkN"}, {"chkCtl(12)", "&H7E1,0,8,chkN"},
        {"chkCtl(13)", "&H7E2,0,8,chkN"}, {"chkCtl(14)", "&H7E3,0,8,chkN"},
        {"chkCtl(9)", "&HD8B,2,1,chkN"},  {"cboCtl(1)", "&HD8B,3,1,cbo"},
        {"chkSource(33)", "&H7C0,0,8,chkSource"}, {"chkSource(64)", "&H7DF,0,8,chkSource"},
    };
    for (const auto& [control, tag] : tags) {
        const Field* f = field_of_control(control);
        ASSERT_NE(f, nullptr) << control;
        EXPECT_EQ(control_tag(*f), tag) << control;
    }
    int bound = 0;
    for (const Field& f : field_catalogue()) bound += f.tag != TagKind::Other;
    EXPECT_EQ(bound, 42 + 32);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The bound-field table the window is built from, and the table of the
// controls that show the catalogue's settings.

#include <gtest/gtest.h>

#include <set>

#include "ui/pages/control_tag.h"
#include "core/catalogue/field_catalogue.h"
#include "core/image/default_image.h"
#include "ui/pages/bound_fields.h"
#include "ui/pages/setting_controls.h"

namespace vx {
namespace {

// Walks every bound row: its tag must parse, its field must end within its byte, and the factory
// image must read back the row's start value. For "&H61,3,2,cboBaud", bit 3 plus width 2 gives 5,
// within 8; a whole-byte "&H7F,0,8" gives exactly 8.
TEST(BoundFields, EveryRowBindsAFieldInsideOneByteAndStartsAtItsFactoryValue) {
    const ConfigImage factory = build_default_image_bytes();
    int source_switches = 0;
    for (const auto& f : bound_fields()) {
        const auto t = parse_tag(f.tag);
        ASSERT_TRUE(t) << f.name;
        EXPECT_LE(t->bit + t->width, 8) << f.name;
        if (t->kind == TagKind::ChkSource) ++source_switches;
        // Only rows that have items and a kind other than Other are treated as lists. Their start
        // value must be an item index, so with three items it must be 0, 1 or 2.
        if (!f.items.empty() && t->kind != TagKind::Other) {
            EXPECT_LT(f.start_value, int(f.items.size())) << f.name;
        }
        EXPECT_EQ(tag_value(factory, *t), f.start_value) << f.name;
    }
    // The source switches are counted apart from the other rows, so the total below is the 42
    // other rows plus these 32.
    EXPECT_EQ(source_switches, 32);
    EXPECT_EQ(bound_fields().size(), 42u + 32u);
}

// Pins the exact tag text of the listed controls, then checks that the settings table has as many
// field-binding controls as the bound table has rows.
TEST(BoundFields, BoundControlsCarryTheirTags) {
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
    // Each control must be found by name; a null lookup stops that entry before its tag is read.
    for (const auto& [control, tag] : tags) {
        const BoundField* f = find_bound_field(control);
        ASSERT_NE(f, nullptr) << control;
        EXPECT_EQ(f->tag, tag) << control;
    }
    int bound = 0;
    // A control of kind Other binds no field, so only the remaining controls are counted against
    // the 74 bound rows.
    for (const SettingControl& c : setting_controls()) bound += c.kind != TagKind::Other;
    EXPECT_EQ(bound, 42 + 32);
}

TEST(SettingControls, EachControlNamesASettingAndBindsTheWayALoadSettlesIt) {
    // The command line opens a table as the window shows it: the settings a
    // load settles are exactly those of the generic switches and lists, and
    // each settles the way its control stores.
    std::set<std::string> settings;
    for (const SettingControl& c : setting_controls()) {
        const Field* f = find_field(c.setting);
        ASSERT_NE(f, nullptr) << c.setting;
        // insert returns false for a setting already seen, so a setting bound by two controls
        // fails here.
        EXPECT_TRUE(settings.insert(c.setting).second) << c.setting << " twice";
        // Lng and Other keep the AsHeld default; switches must settle as switches and lists by
        // position.
        Settles expected = Settles::AsHeld;
        switch (c.kind) {
            case TagKind::Chk:
            case TagKind::ChkSource:
                expected = Settles::AsSwitch;
                // For a plain or source switch, the catalogue's first choice must be the value 1
                // that a checked box means. For an inverted switch it must be 0.
                EXPECT_EQ(f->choices.front().value, 1) << c.setting << " is on at 1";
                break;
            case TagKind::ChkN:
                expected = Settles::AsSwitch;
                EXPECT_EQ(f->choices.front().value, 0) << c.setting << " is on at 0";
                break;
            case TagKind::Cbo:
            case TagKind::CboBaud: expected = Settles::AsPosition; break;
            case TagKind::Lng:
            case TagKind::Other: break;
        }
        EXPECT_EQ(f->settles, expected) << c.setting;
    }
    // This is the converse check: every catalogue field that settles other than AsHeld must be
    // named by one of the controls gathered above.
    for (const Field& f : field_catalogue()) {
        if (f.settles != Settles::AsHeld) {
            EXPECT_TRUE(settings.count(f.name)) << f.name << " settles but no control binds it";
        }
    }
}

}  // namespace
}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
// The generic change handlers store exactly the field of their tag, and
// init_ctl shows the image by the loading rules.

#include <gtest/gtest.h>

#include "ui/pages/bound_fields.h"
#include "ui/pages/control_tag.h"
#include "ui/pages/serial_out_panel.h"
#include "support/started_window.h"
#include "ui/widgets/eb_slider.h"

namespace vx::test {
namespace {

// Bytes other than the field itself that a handler legitimately writes.
std::vector<int> side_bytes(const std::string& name, TagKind kind) {
    if (name == "chkCtl(17)") return {0x35A};
    if (kind == TagKind::CboBaud) return {0x061, 0x062, 0x063};
    return {};
}

void expect_only_changed(const ConfigImage& before, const ConfigImage& after, int address,
                         const std::vector<int>& also, const std::string& who) {
    for (int a = 0; a < image_size; ++a) {
        if (a == address || std::find(also.begin(), also.end(), a) != also.end()) continue;
        ASSERT_EQ(int(before[a]), int(after[a])) << who << " changed 0x" << std::hex << a;
    }
}

TEST(GenericHandlers, EveryBoundControlStoresExactlyItsField) {
    StartedWindow w;
    for (const auto& f : bound_fields()) {
        const auto t = *parse_tag(f.tag);
        if (t.kind == TagKind::Lng) continue;  // cboLogo has its own handler
        QWidget* c = w.form().control(QString::fromStdString(f.name));
        if (auto* box = qobject_cast<QCheckBox*>(c)) {
            for (bool state : {true, false}) {
                box->setChecked(!state);
                // The field holds the opposite of what the box will store and
                // the rest of the byte is set, so that a spill would show.
                const uint8_t stored = check_value_to_store(t, state);
                w.image()[t.address] = 0xFF;
                w.image().set_bits(t.address, t.bit, stored ? 0 : 1, t.width);
                const ConfigImage before = w.image();
                box->setChecked(state);
                EXPECT_EQ(w.image().get_bits(t.address, t.bit, t.width), stored) << f.name;
                if (t.width < 8) {
                    EXPECT_EQ(w.image()[t.address] | (((1 << t.width) - 1) << t.bit), 0xFF)
                        << f.name << " spilled outside its field";
                }
                expect_only_changed(before, w.image(), t.address, side_bytes(f.name, t.kind), f.name);
            }
        } else {
            auto* list = qobject_cast<QComboBox*>(c);
            ASSERT_TRUE(list) << f.name;
            for (int i = list->count() - 1; i >= 0; --i) {
                w.image()[t.address] = 0x00;
                list->setCurrentIndex(-1);
                const ConfigImage before = w.image();
                list->setCurrentIndex(i);
                EXPECT_EQ(w.image().get_bits(t.address, t.bit, t.width), i) << f.name;
                expect_only_changed(before, w.image(), t.address, side_bytes(f.name, t.kind), f.name);
            }
        }
    }
}

TEST(GenericHandlers, SpecialCases) {
    StartedWindow w;
    // Push Key Lamp shows the RD key switches and sets the lamp character.
    w.check("chkCtl(17)")->setChecked(false);
    EXPECT_EQ(w.image()[0x35A], 32);
    EXPECT_TRUE(w.form().control("chkCtl(3)")->isHidden());
    EXPECT_TRUE(w.form().control("chkCtl(21)")->isHidden());
    w.check("chkCtl(17)")->setChecked(true);
    EXPECT_EQ(w.image()[0x35A], 16);
    EXPECT_FALSE(w.form().control("chkCtl(3)")->isHidden());

    // "Direct" paging display shows the direct-show lamp switch.
    EXPECT_TRUE(w.form().control("chkCtl(20)")->isHidden());  // "Page Count" at start
    w.list("cboCtl(3)")->setCurrentIndex(1);
    EXPECT_FALSE(w.form().control("chkCtl(20)")->isHidden());
    w.list("cboCtl(3)")->setCurrentIndex(0);
    EXPECT_TRUE(w.form().control("chkCtl(20)")->isHidden());

    // 1200 bps on erased bytes: only the rate's bits change.
    w.image()[0x061] = w.image()[0x062] = w.image()[0x063] = 0xFF;
    w.list("cboCtl(9)")->setCurrentIndex(0);
    w.image()[0x061] = w.image()[0x062] = w.image()[0x063] = 0xFF;
    w.list("cboCtl(9)")->setCurrentIndex(1);
    EXPECT_EQ(w.image()[0x061], 0xEE);
    EXPECT_EQ(w.image()[0x062], 0x41);
    EXPECT_EQ(w.image()[0x063], 0xBF);

    // A source switch stores 0 or 1 in its whole byte and enables its field.
    w.image()[0x7C5] = 0xFF;
    w.check("chkSource(38)")->setChecked(true);
    EXPECT_EQ(w.image()[0x7C5], 1);
    EXPECT_TRUE(w.form().control("txtPrompt(38)")->isEnabled());
    w.check("chkSource(38)")->setChecked(false);
    EXPECT_EQ(w.image()[0x7C5], 0);
    EXPECT_FALSE(w.form().control("txtPrompt(38)")->isEnabled());
}

TEST(InitCtl, ShowsTheImageByTheLoadingRules) {
    StartedWindow w;
    ConfigImage& image = w.image();
    image[0x036] &= 0x7F;         // Push Key Lamp off
    image.set_bits(0x03B, 4, 1, 1);  // "Direct"
    image[0x03C] = 0x49;          // lockout bit 3 with bits 0..1 = 1: "60 seconds"
    image[0x03D] = 0x0E;          // out of service bit 3 with bits 1..2 = 3: "10 min"
    image[0x03F] = 0x08;          // logo font German
    image[0x03E] = 0x0F;          // prompt language Swedish
    const uint8_t menu[] = {32, 32, 8, 9, 10, 12, 13};  // Zoom and Auto Sleep off
    image.copy_in(0x078, menu);
    image[0x520] = 149;
    image[0xD86] = 40;
    image[0x7C1] = 1;
    image[0x7C2] = 0xFF;
    w.form().init_ctl();

    EXPECT_TRUE(w.form().control("chkCtl(3)")->isHidden());
    EXPECT_TRUE(w.form().control("chkCtl(21)")->isHidden());
    EXPECT_FALSE(w.form().control("chkCtl(20)")->isHidden());
    EXPECT_EQ(w.list("cboSLC")->currentText(), "60 seconds");
    EXPECT_EQ(w.list("cboORC")->currentText(), "10 min");
    EXPECT_EQ(w.list("cboLogo")->currentText(), "German");
    EXPECT_EQ(w.list("cboLng")->currentText(), "Swedish");
    const bool off[] = {true, false, false, false, true, false, false};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(w.check(QString("chkMenu(%1)").arg(k))->isChecked(), off[k]) << k;
    EXPECT_FALSE(w.check("chkRchrg")->isChecked());
    EXPECT_FALSE(w.form().control("cboBatLev(1)")->isEnabled());
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 40);
    EXPECT_TRUE(w.check("chkSource(34)")->isChecked());
    EXPECT_FALSE(w.check("chkSource(35)")->isChecked());

    // Lockout bit 2 wins over bit 3; a logo code of no font keeps the list.
    image[0x03C] = 0x04;
    image[0x03F] = 0x03;
    image[0xD86] = 0;
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboSLC")->currentText(), "240 seconds");
    EXPECT_EQ(w.list("cboLogo")->currentText(), "German");
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 20);
    image[0x520] = 150;
    image[0xD86] = 0xFF;
    w.form().init_ctl();
    EXPECT_TRUE(w.check("chkRchrg")->isChecked());
    EXPECT_TRUE(w.form().control("cboBatLev(1)")->isEnabled());
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 20);
}

TEST(InitCtl, AnErasedImageLoadsToTheEndAndShowsNoValueItCannotHold) {
    StartedWindow w;
    w.image() = ConfigImage();  // 0xFF throughout
    w.form().init_ctl();
    // Values beyond a list leave it without a selection, and loading goes on.
    EXPECT_EQ(w.list("cboCtl(9)")->currentIndex(), -1);
    EXPECT_EQ(w.list("cboCtl(0)")->currentIndex(), -1);
    EXPECT_EQ(w.list("cboCtl(2)")->currentIndex(), 3);
    EXPECT_FALSE(w.check("chkCtl(107)")->isChecked());
    // Loading went on past the lists: every menu item shows as off, the
    // contrast is clamped, the serial-output defaults are laid in.
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(w.check(QString("chkMenu(%1)").arg(k))->isChecked());
    EXPECT_EQ(w.ctl<EBSlider>("Slider1")->Value(), 8);
    EXPECT_EQ(w.image()[0xD84], 0xA5);
    EXPECT_EQ(w.image()[0xD85], 25);
    EXPECT_FALSE(w.check("chkSource(40)")->isChecked());
    EXPECT_FALSE(w.form().control("txtPrompt(40)")->isEnabled());
}

TEST(InitCtl, ContrastAboveTheGreyRangeClampsTheColour) {
    StartedWindow w;
    w.image()[0x089] = 200;
    EXPECT_NO_THROW(w.form().init_ctl());
    EXPECT_EQ(w.ctl<EBSlider>("Slider1")->Value(), 8);
    EXPECT_TRUE(w.form().control("lblContrast")->styleSheet().contains("255"));
}

}  // namespace
}  // namespace vx::test

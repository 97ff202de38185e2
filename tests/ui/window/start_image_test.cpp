// SPDX-License-Identifier: GPL-3.0-or-later
// The image and the window as the program starts them.

#include <gtest/gtest.h>

#include "core/image/default_image.h"
#include "support/started_window.h"
#include "ui/pages/prompt_panel.h"

namespace vx::test {
namespace {

TEST(StartImage, HoldsTheFactoryTablesTheRangeDefaultsAndTheStamp) {
    StartedWindow w;
    ConfigImage& image = w.image();
    ConfigImage expected = build_default_image_bytes();
    // What the start-up adds to the factory image: the "400-499MHz" range
    // defaults, the bytes the loading handlers store, and the stamp.
    const uint8_t range1[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0xD9, 0x40,
                              0x00, 0x00, 0x10, 0x03, 0x00, 0x80, 0x0C, 0x05};
    expected.copy_in(0x000, range1);
    const uint8_t freq1[] = {0x00, 0x3D, 0x09, 0x00, 0x00, 0x45, 0x46, 0x60};
    expected.copy_in(0x064, freq1);
    expected[0x457] = 50;
    expected[0x35A] = 0x10;  // "Push Key Lamp ON" is ticked
    expected[0xD84] = 0xA5;
    expected[0xD85] = 0x19;
    expected[0xD8E] = 0x00;
    expected[0xDAD] = 0x00;
    write_version_stamp(expected);
    // The logo record: "HARBOR" centred with four leading blanks.
    const uint8_t logo[] = {0x04, 0x06, 'H', 'A', 'R', 'B', 'O', 'R'};
    expected.copy_in(0x100, logo);

    for (int a = 0; a < image_size; ++a)
        EXPECT_EQ(int(image[a]), int(expected[a])) << "at 0x" << std::hex << a;

    EXPECT_EQ(image[0x03B], 0x0E);
    EXPECT_EQ(image[0x061], 0x2A);
    EXPECT_EQ(image[0x062], 0x41);
    EXPECT_EQ(image[0x063], 0xA9);
    EXPECT_EQ(image[0x089], 0x04);
    EXPECT_EQ(image[0x456], 0x7F);
    EXPECT_EQ(image[0x520], 0x96);
    EXPECT_EQ(image[0xD86], 0xFF);
    EXPECT_EQ(image[0xD8B], 0xFF);
    EXPECT_EQ(w.state.doc.mode(), BandMode::Bandwidth);
}

TEST(StartImage, WindowStartsOnTheCodesPageInModifyModeWithThePagerMenuOff) {
    StartedWindow w;
    Form1& f = w.form();
    EXPECT_EQ(f.windowTitle(), "Tern Harbor VX420   V01.08");
    EXPECT_TRUE(f.control("EMoptCode")->isHidden());
    EXPECT_FALSE(f.control("EMoptStatus")->isHidden());
    EXPECT_TRUE(f.ctl<QRadioButton>("ModifyOpt")->isChecked());
    EXPECT_FALSE(f.pager_menu_enabled());
    EXPECT_FALSE(f.action("mnuEB")->isEnabled());
    EXPECT_TRUE(f.control("lblMsg")->isHidden());
    EXPECT_EQ(w.list("cboDft")->currentText(), "400-499MHz");
    EXPECT_TRUE(w.editor<PromptPanel>().window_ready());
    EXPECT_EQ(w.state.current_table_path, w.dir.path() + "/default.tbl");
}

}  // namespace
}  // namespace vx::test

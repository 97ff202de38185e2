// SPDX-License-Identifier: GPL-3.0-or-later
// The Pager commands, the "Pager Program" dialog and Check Firmware driven
// through the main window against the simulated programmer on port SIM.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/codings/national_charsets.h"
#include "support/form2_driver.h"
#include "core/codings/bank_trailer.h"
#include "core/codings/firmware_version.h"
#include "ui/window/programmer_panel.h"
#include "link/simulated_programmer.h"
#include "support/started_window.h"
#include "ui/widgets/eb_slider.h"
#include "ui/widgets/ncommand.h"

namespace vx::test {
namespace {

/// A started window connected to the simulated programmer.
struct PagerWindow : ::testing::Test {
    // The fixture's window uses the simulator on port SIM with the Pager menu on, and the box
    // starts out holding the window's own image, so a read or verify before any change finds the
    // pager matching the window. gtest builds a new fixture for each test, so no test sees
    // another's pager.
    PagerWindow() {
        w.state.link_options.simulator = true;
        w.state.link.com_port = "SIM";
        w.form().set_pager_menu_enabled(true);
        box().load_pager(w.image());
    }
    // The simulator owned by the form's programmer: tests load pagers into it, add faults, and
    // inspect its banks, requests and whether its port is open through this reference.
    SimulatedProgrammer& box() { return w.form().programmer().simulator(); }
    // Writes are refused in Modify Mode (see ModifyModeRefusesToWrite), so each test that writes
    // ticks WriteOpt first.
    void write_mode() { w.ctl<QRadioButton>("WriteOpt")->setChecked(true); }
    /// A menu key on the main window (active again after each dialog).
    void key(Qt::Key k) { QTest::keyClick(&w.form(), k); }
    /// The image as the pager holds it after a write.
    ConfigImage as_sent() {
        // The box receives the image with its text converted to the pager's character set, so
        // comparisons against a bank use this converted copy, not the window's image as shown.
        ConfigImage sent = w.image();
        to_pager_charset(sent);
        return sent;
    }
    bool bank_is(int b, const ConfigImage& image) {
        // The comparison runs over the bank's length from the image's start, so only the image's
        // leading bytes are checked against the bank.
        const auto& bank = box().bank(b);
        return std::equal(bank.begin(), bank.end(), image.bytes().begin());
    }

    StartedWindow w;
};

// While the read runs, the hook records each distinct combination of Label1's text, the bar's
// maximum and its fill colour; a phase lasting many events stays one entry, so the expected list
// has exactly two phases.
TEST_F(PagerWindow, TheDialogShowsEachPhaseAndClosesAfterARead) {
    struct Seen {
        QString label;
        int maximum;
        QColor fill;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    bool looked = false, full_beyond_maximum = false, bar_within_range = true;
    w.pump.on_events = [&] {
        // Null while no Pager Program dialog is up, before it opens or after it closes; the hook
        // then does nothing.
        Form2* d = shown_form2();
        if (!d) return;
        auto* bar = d->findChild<QProgressBar*>("PB1");
        // The dialog's fixed look is checked once, on the first event that finds it: during a read
        // Write and Exit are hidden and both auto-capcode labels are hidden.
        if (!looked) {
            looked = true;
            EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(d->isModal());
            EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "Pager Program");
            auto* write = d->findChild<QPushButton*>("cmdWrite");
            EXPECT_EQ(write->text(), "Write");
            EXPECT_TRUE(write->isDefault());
            EXPECT_TRUE(write->isHidden());
            EXPECT_EQ(d->findChild<QPushButton*>("cmdExit")->text(), "Exit");
            EXPECT_TRUE(d->findChild<QWidget*>("cmdExit")->isHidden());
            EXPECT_NE(d->findChild<Close*>("Close1"), nullptr);
            EXPECT_EQ(d->findChild<QLabel*>("lblAuto1")->text(), " 1st capcode : ");
            EXPECT_EQ(d->findChild<QLabel*>("lblAuto2")->text(), " 2nd capcode : ");
            EXPECT_TRUE(d->findChild<QWidget*>("lblAuto1")->isHidden());
            EXPECT_TRUE(d->findChild<QWidget*>("lblAuto2")->isHidden());
        }
        const Seen now{d->findChild<QLabel*>("Label1")->text(), bar->maximum(),
                       bar->palette().color(QPalette::Highlight)};
        // Seen's defaulted == compares all three fields, so a change in any one starts a new
        // entry.
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
        bar_within_range = bar_within_range && bar->value() <= bar->maximum();
        // The dialog's own value may pass the bar's maximum; the bar must then sit at its maximum,
        // never beyond it.
        if (d->value() > bar->maximum() && bar->value() == bar->maximum())
            full_beyond_maximum = true;
    };
    key(Qt::Key_F3);
    EXPECT_EQ(w.messages.texts(), QStringList{"Read Sucess!"});
    EXPECT_EQ(seen, (std::vector<Seen>{{"Read ......", 27, purple_fill},
                                       {" Read ......", 4095, purple_fill}}));
    EXPECT_TRUE(full_beyond_maximum);
    EXPECT_TRUE(bar_within_range);
    EXPECT_EQ(shown_form2(), nullptr);
    EXPECT_FALSE(box().is_open());
}

// The pager is built on range index 2 with contrast 7, then the window is moved to index 1, so
// only the read can bring index 2, the frequency and the contrast back.
TEST_F(PagerWindow, ReadSelectsTheRangeAndRefreshesEveryControl) {
    // A pager set up on the 929-932MHz range, with contrast 7.
    w.list("cboDft")->setCurrentIndex(2);
    ConfigImage pager = w.image();
    pager[contrast_at] = 7;
    set_bank_trailer(pager);
    box().load_pager(pager);
    w.list("cboDft")->setCurrentIndex(1);
    const QString pager_freq = "9310125";
    // The frequency must differ before the read, or finding it equal afterwards would prove
    // nothing.
    ASSERT_NE(w.edit("txtFreq")->text(), pager_freq);

    key(Qt::Key_F3);
    EXPECT_EQ(w.messages.texts(), QStringList{"Read Sucess!"});
    EXPECT_EQ(w.list("cboDft")->currentIndex(), 2);
    EXPECT_TRUE(w.form().control("chkCtl(3)")->isVisible());
    EXPECT_EQ(w.edit("txtFreq")->text(), pager_freq);
    EXPECT_EQ(w.ctl<EBSlider>("Slider1")->Value(), 7);
    // Only the first bank_size bytes are compared; the image beyond one bank is not checked here.
    EXPECT_TRUE(std::equal(pager.bytes().begin(), pager.bytes().begin() + bank_size,
                           w.image().bytes().begin()));
    EXPECT_FALSE(box().is_open());
}

// Reading odd, then other, then odd again must give the same bank both times: every byte of other
// differs at the changed addresses, so anything the window kept from the middle read would show.
TEST_F(PagerWindow, AReadDependsOnlyOnThePagersBytes) {
    // A pager whose bytes no control shows exactly, and one that differs
    // from it in each of them.
    auto pager_with = [&](std::initializer_list<std::pair<int, uint8_t>> bytes) {
        // Starts from the window's image, overwrites the given addresses and recomputes the bank
        // trailer so it matches the changed bytes.
        ConfigImage p = w.image();
        for (const auto& [a, v] : bytes) p[a] = v;
        set_bank_trailer(p);
        return p;
    };
    const ConfigImage odd = pager_with({{0x07F, 0xFF}, {0x520, 0x01}, {0x061, 0x01}, {0x03C, 0x04}});
    const ConfigImage other = pager_with({{0x07F, 0x00}, {0x520, 0x00}, {0x061, 0x00}, {0x03C, 0x0C}});
    auto read = [&](const ConfigImage& pager) {
        box().load_pager(pager);
        key(Qt::Key_F3);
        // Returned by value, so each read's result stays as it was when the next read replaces the
        // window's image.
        return w.image();
    };
    const ConfigImage first = read(odd);
    read(other);
    const ConfigImage again = read(odd);
    EXPECT_EQ(w.messages.texts(), QStringList(3, "Read Sucess!"));
    for (int a = 0; a < bank_size; ++a)
        EXPECT_EQ(int(again[a]), int(first[a])) << "at 0x" << std::hex << a;
    // The loaded pager held 0xFF and 0x01 at these addresses, yet the read gives 0x01 and 0x00:
    // the window's image after a read is not the pager's raw bytes there.
    EXPECT_EQ(first[0x07F], 0x01);
    EXPECT_EQ(first[0x520], 0x00);
}

// Each case sets the box's firmware text before writing: V2.99 gives 39 at firmware_block_at,
// V3.09 gives 38 in channel mode, V3.10 gives 38 in bandwidth mode with cboCtl(1) shown.
TEST_F(PagerWindow, WriteAdaptsTheImageToThePagersFirmware) {
    struct Case {
        const char* firmware;
        uint8_t first_block_byte;
        bool bandwidth;
    };
    const Case cases[] = {{"V2.99 2004/01/01", 39, false},
                          {"V3.09 2004/11/30", 38, false},
                          {"V3.10 2005/03/18", 38, true}};
    write_mode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        // The cases share one window, so messages are cleared and the contrast reset to 3 before
        // each write.
        w.messages.clear();
        box().set_firmware_text(c.firmware);
        w.ctl<EBSlider>("Slider1")->setValue(3);
        key(Qt::Key_F4);
        EXPECT_EQ(w.messages.texts(), QStringList{"Transmit Success!"});
        const ConfigImage& image = w.image();
        EXPECT_EQ(image[firmware_block_at], c.first_block_byte);
        EXPECT_EQ(image[contrast_at], 3);
        EXPECT_EQ(image[0x3E0], 1);
        EXPECT_EQ(w.state.doc.mode(), c.bandwidth ? BandMode::Bandwidth : BandMode::Channel);
        EXPECT_EQ(w.form().control("cboCtl(1)")->isVisibleTo(&w.form()), c.bandwidth);
        // In channel mode bits 1 and 2 of 0xD8B are 1, in bandwidth mode 0; the further bit and
        // byte checks apply to channel mode only.
        EXPECT_EQ(image.get_bits(0xD8B, 1, 1), c.bandwidth ? 0 : 1);
        EXPECT_EQ(image.get_bits(0xD8B, 2, 1), c.bandwidth ? 0 : 1);
        if (!c.bandwidth) {
            EXPECT_EQ(image.get_bits(0xD8B, 3, 1), 0);
            EXPECT_EQ(image[0x00C], 0x00);
            EXPECT_EQ(image[0x00D], 0x80);
        }
        // Both banks must hold the converted image, and bank 0's computed sum must equal the sum
        // stored in it.
        const ConfigImage sent = as_sent();
        EXPECT_TRUE(bank_is(0, sent));
        EXPECT_TRUE(bank_is(1, sent));
        EXPECT_EQ(image_sum(box().bank(0)), stored_sum(box().bank(0)));
        EXPECT_FALSE(box().is_open());
    }
}

TEST_F(PagerWindow, ModifyModeRefusesToWrite) {
    // The fixture never ticks WriteOpt, so F4 meets Modify Mode: a warning, no request to the box
    // and no dialog.
    key(Qt::Key_F4);
    ASSERT_EQ(w.messages.texts(), QStringList{"Modify Mode can not write! Please check!"});
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(box().requests().empty());
    EXPECT_EQ(shown_form2(), nullptr);
}

TEST_F(PagerWindow, SpaceWritesInWriteModeAndVerfyComparesInEitherMode) {
    write_mode();
    // Space on the slider writes in write mode; F9 then verifies.
    QTest::keyClick(w.form().control("Slider1"), Qt::Key_Space);
    EXPECT_EQ(w.messages.texts(), QStringList{"Transmit Success!"});
    key(Qt::Key_F9);
    EXPECT_EQ(w.messages.last(), "Verify Success!");
    w.ctl<QRadioButton>("ModifyOpt")->setChecked(true);
    // Switched to Modify Mode and with the box answering a read with a differing byte, F9 still
    // compares and reports Verify Error.
    box().differ_on_read(0, 0x123);
    key(Qt::Key_F9);
    EXPECT_EQ(w.messages.last(), "Verify Error");
    EXPECT_FALSE(box().is_open());
}

TEST_F(PagerWindow, TheCloseBoxWaitsForTheRunningWrite) {
    write_mode();
    bool clicked = false, open_after_click = false;
    // Close1 is clicked once, during the Erase phase; the dialog must still be visible right
    // after, the write goes on to Transmit Success and bank 0 holds the sent image.
    w.pump.on_events = [&] {
        Form2* d = shown_form2();
        if (!d || clicked || d->findChild<QLabel*>("Label1")->text() != " Erase ......") return;
        clicked = true;
        d->findChild<Close*>("Close1")->click();
        open_after_click = d->isVisible();
    };
    key(Qt::Key_F4);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(open_after_click);
    EXPECT_EQ(w.messages.texts(), QStringList{"Transmit Success!"});
    EXPECT_EQ(shown_form2(), nullptr);
    EXPECT_TRUE(bank_is(0, as_sent()));
}

TEST_F(PagerWindow, RepeatedWriteRaisesTheFirstCapcodeAfterEachPager) {
    w.type_into("txtAddr(0)", "1234567");
    w.check("optAuto1")->setChecked(true);
    write_mode();
    QStringList labels;
    // The callback runs while the dialog waits for the next pager; ran is dereferenced after F4
    // returns to prove it did run.
    const auto ran = when_form2_idle([&](Form2& d) {
        EXPECT_TRUE(d.findChild<QWidget*>("lblAuto1")->isVisible());
        EXPECT_FALSE(d.findChild<QWidget*>("lblAuto2")->isVisible());
        EXPECT_TRUE(d.findChild<QWidget*>("cmdExit")->isVisible());
        EXPECT_TRUE(w.messages.shown.empty());  // nothing written yet
        auto* write = d.findChild<QPushButton*>("cmdWrite");
        // After each write lblAuto1 names the capcode that write used or tried, and the first
        // capcode field has moved on by one if the pager took it.
        click_and_wait(d, "cmdWrite");
        labels << d.findChild<QLabel*>("lblAuto1")->text();
        EXPECT_EQ(w.edit("txtAddr(0)")->text(), "1234568");
        EXPECT_TRUE(write->isEnabled());
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "");
        EXPECT_EQ(d.findChild<QProgressBar*>("PB1")->value(), 0);

        // The next pager is no POCSAG pager: its capcode is not used up.
        box().set_type_text("FLEX 6400");
        // A pager that is not POCSAG is refused with its own message and the field keeps 1234568.
        click_and_wait(d, "cmdWrite");
        labels << d.findChild<QLabel*>("lblAuto1")->text();
        EXPECT_EQ(w.edit("txtAddr(0)")->text(), "1234568");

        // A pager whose read-back fails has been written: the next one
        // gets the next capcode.
        box().set_type_text(default_type_text);
        // The read-back of bank 1 differs, so the write ends in Verify Error, yet the pager was
        // written and the field moves to 1234569.
        box().differ_on_read(1, 0x200);
        click_and_wait(d, "cmdWrite");
        EXPECT_EQ(w.edit("txtAddr(0)")->text(), "1234569");
        // Exit ends the repeated writes, closing the dialog so F4 returns.
        d.findChild<QPushButton*>("cmdExit")->click();
    });
    key(Qt::Key_F4);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(w.messages.texts(), QStringList({"Transmit Success!", "This pager is not POCSAG !",
                                               "Verify Error"}));
    EXPECT_EQ(labels, QStringList({" 1st capcode : 1234567", " 1st capcode : 1234568"}));
    EXPECT_EQ(shown_form2(), nullptr);
    EXPECT_FALSE(box().is_open());
}

TEST_F(PagerWindow, RepeatedWriteStopsAtTheLargestCapcode) {
    w.type_into("txtAddr(0)", "2097151");
    w.check("optAuto1")->setChecked(true);
    write_mode();
    const auto ran = when_form2_idle([&](Form2& d) {
        // 2097151 is written once; raising it would pass the largest capcode, so a warning follows
        // and the field keeps 2097151 before Close1 closes the dialog.
        click_and_wait(d, "cmdWrite");
        d.findChild<Close*>("Close1")->click();
    });
    key(Qt::Key_F4);
    EXPECT_TRUE(*ran);
    ASSERT_EQ(w.messages.texts(), QStringList({"Transmit Success!",
                                               "Capcode 1 > 2097151 so can not be increase!"}));
    EXPECT_EQ(w.messages.shown[1].icon, MsgIcon::Warning);
    EXPECT_EQ(w.edit("txtAddr(0)")->text(), "2097151");
    EXPECT_EQ(shown_form2(), nullptr);
}

TEST_F(PagerWindow, OnlyTheSecondAutoIncreaseWritesOnceWithoutIncrease) {
    w.type_into("txtAddr(1)", "0000123");
    w.check("optAuto2")->setChecked(true);
    write_mode();
    // With only the second auto increase ticked, F4 writes once and returns with the dialog gone
    // and the second capcode unchanged.
    key(Qt::Key_F4);
    EXPECT_EQ(w.messages.texts(), QStringList{"Transmit Success!"});
    EXPECT_EQ(w.edit("txtAddr(1)")->text(), "0000123");
    EXPECT_EQ(shown_form2(), nullptr);
}

TEST_F(PagerWindow, CheckFirmwareWorksWithThePagerMenuStillOff) {
    w.form().set_pager_menu_enabled(false);
    // Check Firmware still runs with the Pager menu off, and leaves the port closed.
    w.form().action("mnuFirmware")->trigger();
    w.wait_for_box();
    EXPECT_EQ(w.messages.texts(), QStringList{"V3.10 2005/03/,  POCSAG 1200 BPS"});
    EXPECT_FALSE(box().is_open());
    ASSERT_EQ(box().requests().size(), 3u);  // link test, type text, firmware text
}

}  // namespace
}  // namespace vx::test

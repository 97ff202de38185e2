// SPDX-License-Identifier: GPL-3.0-or-later
// "Alert && Status" and the status panel, driven through the main window.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/modal_dialogs.h"
#include "support/started_window.h"
#include "ui/widgets/eb_slider.h"

namespace vx::test {
namespace {

// Builds a control-array name, e.g. indexed("lblLength", 3) gives "lblLength(3)".
QString indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }
QString label(StartedWindow& w, const QString& name) { return w.ctl<QLabel>(name)->text(); }

// These are the labels and lists shown for the image the window starts with, before any test byte
// is set; no message may appear at start.
TEST(AlertsPage, StartShowsTheFactorySettings) {
    StartedWindow w;
    EXPECT_EQ(label(w, "lblLength(0)"), "08");
    for (int m = 1; m <= 15; ++m) EXPECT_EQ(label(w, indexed("lblLength", m)), "--") << m;
    EXPECT_EQ(label(w, "lblMemory(0)"), "30");
    for (int m = 1; m <= 14; ++m) EXPECT_EQ(label(w, indexed("lblMemory", m)), "15") << m;
    EXPECT_EQ(label(w, "lblMemory(15)"), "02");
    EXPECT_EQ(w.list("cboTone")->currentText(), "Music 1");
    EXPECT_TRUE(w.list("cboTone")->isHidden());
    EXPECT_TRUE(w.form().control("Label_cboTone")->isHidden());
    EXPECT_EQ(w.ctl<EBSlider>("Slider1")->Value(), 4);
    EXPECT_EQ(label(w, "lblValue"), "4");
    EXPECT_EQ(w.list("cboSLC")->currentText(), "Disable");
    EXPECT_EQ(w.list("cboORC")->currentText(), "5 min");
    for (int k = 0; k < 7; ++k) EXPECT_FALSE(w.check(indexed("chkMenu", k))->isChecked()) << k;
    EXPECT_EQ(w.list("cboBatLev(0)")->currentText(), "3.66V");
    EXPECT_EQ(w.list("cboBatLev(1)")->currentText(), "3.88V");
    EXPECT_EQ(w.list("cboBatLev(2)")->currentText(), "4.11V");
    EXPECT_TRUE(w.check("chkRchrg")->isChecked());
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "0008");
    EXPECT_EQ(w.edit("txtPass")->text(), "5839");
    EXPECT_TRUE(w.messages.shown.empty());
}

// The alert-length dialog --------------------------------------------------------

void open_alert_lengths(StartedWindow& w, std::function<void(QDialog&)> drive) {
    // The watch for Form6 is set before the click that opens it; the assertion fails the test when
    // drive never ran.
    auto ran = when_shown("Form6", std::move(drive));
    w.ctl<QPushButton>("cmdAlert")->click();
    ASSERT_TRUE(*ran);
}

// Mail drops 1 to 8 take bits 0 to 7 of 0x037 and drops 9 to 16 bits of 0x038; drop n's length is
// at 0x090 + n. 0x038 = 0x41 sets bits 0 and 6, drops 9 and 15; cboMailAler(i) is drop i + 1.
TEST(AlertLengthDialog, ShowsTheImageAndChangesNothingByItself) {
    StartedWindow w;
    w.image()[0x037] = 0x01;  // mail drop 1 on, beep
    w.image()[0x091] = 0;
    w.image()[0x038] = 0x41;  // mail drops 9 and 15 on
    w.image()[0x099] = 1;
    w.image()[0x09F] = 7;  // a length no entry carries
    const ConfigImage before = w.image();
    open_alert_lengths(w, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Personal and Mail Drop Status Control");
        EXPECT_EQ(child<QComboBox>(d, "cboPersonal")->currentText(), "8 sec");
        EXPECT_EQ(child<QComboBox>(d, "cboMailAler(0)")->currentText(), "Beep");
        EXPECT_EQ(child<QComboBox>(d, "cboMailAler(1)")->currentText(), "Disable");
        EXPECT_EQ(child<QComboBox>(d, "cboMailAler(8)")->currentText(), "1 sec");
        // Length 7 at 0x09F matches no entry, so the list selects nothing (index -1) rather than a
        // near value.
        EXPECT_EQ(child<QComboBox>(d, "cboMailAler(14)")->currentIndex(), -1);
        child<QPushButton>(d, "Command1")->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Only opening and closing the dialog must leave every byte as it was.
    EXPECT_EQ(w.image(), before);
}

// Each choice is written to the image and the panel label while the dialog is still open.
TEST(AlertLengthDialog, ChoicesStoreAtOnceAndShowInTheStatusPanel) {
    StartedWindow w;
    w.image()[0x038] = 0xFF;
    w.image()[0x099] = 0x55;
    open_alert_lengths(w, [&](QDialog& d) {
        child<QComboBox>(d, "cboPersonal")->setCurrentIndex(4);  // "continuos"
        EXPECT_EQ(w.image()[0x090], 0);
        // The panel shows "CT" for the continuous entry, whose stored length is 0.
        EXPECT_EQ(label(w, "lblLength(0)"), "CT");
        child<QComboBox>(d, "cboPersonal")->setCurrentIndex(3);
        EXPECT_EQ(w.image()[0x090], 32);
        EXPECT_EQ(label(w, "lblLength(0)"), "32");

        // Index 0 is Disable: it clears bit 0 of 0x038 (0xFF to 0xFE) and leaves the length byte
        // 0x099 at 0x55; the label shows "--".
        child<QComboBox>(d, "cboMailAler(8)")->setCurrentIndex(0);  // mail drop 9
        EXPECT_EQ(w.image()[0x038], 0xFE);
        EXPECT_EQ(w.image()[0x099], 0x55);
        EXPECT_EQ(label(w, "lblLength(9)"), "--");

        child<QComboBox>(d, "cboMailAler(14)")->setCurrentIndex(3);  // mail drop 15
        EXPECT_EQ(w.image()[0x038] & 0x40, 0x40);
        EXPECT_EQ(w.image()[0x09F], 16);
        EXPECT_EQ(label(w, "lblLength(15)"), "16");

        // Index 1 is Beep: bit 2 of 0x037 is set (0x04), the length at 0x093 is written as 0, and
        // the panel shows "BP". lblLength(n) is drop n, one above the list's index.
        child<QComboBox>(d, "cboMailAler(2)")->setCurrentIndex(1);  // mail drop 3
        EXPECT_EQ(w.image()[0x037], 0x04);
        EXPECT_EQ(w.image()[0x093], 0);
        EXPECT_EQ(label(w, "lblLength(3)"), "BP");
    });
}

TEST(StatusPanel, MemoryFollowsTheImage) {
    StartedWindow w;
    w.image()[0x06C] = 120;
    w.image()[0x01E] = 60;
    w.image()[0x02B] = 90;
    // Bytes set straight into the image are not told to the views; init_ctl reads the image into
    // the controls again.
    w.form().init_ctl();
    // Of the four labels checked, only lblMemory(14) differs from the start: 15 becomes 23.
    EXPECT_EQ(label(w, "lblMemory(0)"), "30");
    EXPECT_EQ(label(w, "lblMemory(1)"), "15");
    EXPECT_EQ(label(w, "lblMemory(14)"), "23");
    EXPECT_EQ(label(w, "lblMemory(15)"), "02");
}

// Battery gauge ------------------------------------------------------------------

TEST(BatteryGauge, LevelsOutOfOrderAreStoredWithAWarning) {
    // cboBatLev(0) is the low level, (1) the medium and (2) the high, as the warning's order says.
    StartedWindow w;
    w.list("cboBatLev(0)")->setCurrentText("3.55V");
    EXPECT_EQ(w.image()[0x08D], 189);
    EXPECT_TRUE(w.messages.shown.empty());
    // A low level above the medium one is still stored (222) and kept in the list; the rule only
    // raises one Error message.
    w.list("cboBatLev(0)")->setCurrentText("4.17V");
    EXPECT_EQ(w.image()[0x08D], 222);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              "Waring ! You must let ( Level-High > Level-Med > Level-Low ).");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(w.list("cboBatLev(0)")->currentText(), "4.17V");
    // Equal levels break the strict order too, so a second message follows.
    w.list("cboBatLev(2)")->setCurrentText("3.88V");  // high equal to medium
    EXPECT_EQ(w.image()[0x08F], 206);
    EXPECT_EQ(w.messages.shown.size(), 2u);
}

// The box starts checked, so the first click clears it: 0x520 becomes 0 and all three level lists
// and labels are disabled; checking it again writes 150.
TEST(BatteryGauge, RechargeableBatterySwitchesTheLevels) {
    StartedWindow w;
    w.check("chkRchrg")->click();
    EXPECT_EQ(w.image()[0x520], 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.list(indexed("cboBatLev", i))->isEnabled());
        EXPECT_FALSE(w.form().control(indexed("lblBatLev", i))->isEnabled());
    }
    w.check("chkRchrg")->click();
    EXPECT_EQ(w.image()[0x520], 150);
    EXPECT_TRUE(w.list("cboBatLev(1)")->isEnabled());
}

// Code 207 matches no entry; the list shows "3.88V" and loading does not write that entry's code
// back over 207.
TEST(BatteryGauge, UnknownCodesLeaveTheLists) {
    StartedWindow w;
    w.image()[0x08E] = 207;
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboBatLev(1)")->currentText(), "3.88V");
    EXPECT_EQ(w.image()[0x08E], 207);
}

// Contrast -----------------------------------------------------------------------

TEST(Contrast, SliderStoresAndPreviews) {
    StartedWindow w;
    auto* slider = w.ctl<EBSlider>("Slider1");
    const struct {
        int value;
        const char* colour;
    } cases[] = {{8, "rgb(0, 0, 0)"}, {1, "rgb(70, 70, 70)"}, {5, "rgb(30, 30, 30)"}};
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_EQ(w.image()[0x089], c.value);
        EXPECT_EQ(label(w, "lblValue"), QString::number(c.value));
        EXPECT_TRUE(w.form().control("lblContrast")->styleSheet().contains(c.colour)) << c.value;
    }
}

// Relay time ---------------------------------------------------------------------

TEST(RelayTimeBox, StoresStepsAndShowsSeconds) {
    // Every pair here fits steps of 0.7 s, rounded: 8 s gives 11.43 to 11, 100 s gives 142.86 to
    // 143, 9999 s gives 14284 (0x37CC); the box shows four digits.
    const struct {
        const char* typed;
        uint8_t high, low;
        const char* shown;
    } cases[] = {{"8", 0, 11, "0008"}, {"9999", 0x37, 0xCC, "9999"}, {"1", 0, 1, "0001"},
                 {"100", 0, 143, "0100"}};
    for (const auto& c : cases) {
        StartedWindow w;
        w.type_into("txtRlyTM", c.typed);
        EXPECT_EQ(w.image()[0xD81], c.high) << c.typed;
        EXPECT_EQ(w.image()[0xD82], c.low) << c.typed;
        EXPECT_EQ(w.edit("txtRlyTM")->text(), c.shown);
        EXPECT_TRUE(w.messages.shown.empty());
    }
}

// The starting count 12 shows as 0008 (8.4 s). Passing through or Return without typing keeps 12;
// retyping 0008 stores 11 (8 / 0.7 = 11.43), a different count for the same display.
TEST(RelayTimeBox, PassingThroughKeepsTheStoredCountAndRetypingStoresIt) {
    StartedWindow w;  // count 12, shown as 0008
    w.focus("txtRlyTM");
    w.leave();
    w.focus("txtRlyTM");
    QTest::keyClick(w.edit("txtRlyTM"), Qt::Key_Return);
    EXPECT_EQ(w.image()[0xD82], 12);
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "0008");
    w.type_into("txtRlyTM", "0008");
    EXPECT_EQ(w.image()[0xD82], 11);
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "0008");
}

// A refused entry leaves the image alone, puts "0008" back and keeps the focus in the box; 0 and
// negatives get the range message, other text the numeric one.
TEST(RelayTimeBox, RefusalsShowTheStoredTimeAgain) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"0", "Please insert a number between 0001 to 9999"},
                 {"-3", "Please insert a number between 0001 to 9999"},
                 {"1x", "Please insert a decimal numeric!"}};
    for (const auto& c : cases) {
        StartedWindow w;
        const ConfigImage before = w.image();
        w.type_into("txtRlyTM", c.typed);
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.typed;
        EXPECT_EQ(w.messages.shown[0].text, c.message);
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(w.image(), before);
        EXPECT_EQ(w.edit("txtRlyTM")->text(), "0008");
        EXPECT_TRUE(w.edit("txtRlyTM")->hasFocus());
    }
}

TEST(RelayTimeBox, FocusSelectsEmptyChangesNothingAndAFifthCharacterIsNotTaken) {
    StartedWindow w;
    const ConfigImage before = w.image();
    w.focus("txtRlyTM");
    EXPECT_EQ(w.edit("txtRlyTM")->selectedText(), "0008");
    QTest::keyClick(w.edit("txtRlyTM"), Qt::Key_Delete);
    w.leave();
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "");
    EXPECT_EQ(w.image(), before);
    w.focus("txtRlyTM");
    QTest::keyClicks(w.edit("txtRlyTM"), "12345");
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "1234");
    QTest::keyClick(w.edit("txtRlyTM"), Qt::Key_Return);
    EXPECT_TRUE(w.form().picTabBack()->hasFocus());
    EXPECT_EQ(w.image()[0xD81] * 256 + w.image()[0xD82], 1763);
}

// An erased count of 0xFFFF is 65535 steps, shown whole as 45875 s (65535 × 0.7 = 45874.5, rounded
// up), more than four digits; leaving it untouched is refused because it is above 9999.
TEST(RelayTimeBox, ACountBeyond9999SecondsShowsWholeAndIsNotStoredOnLeaving) {
    StartedWindow w;
    w.image()[0xD81] = 0xFF;  // erased: 65535 steps, 45875 seconds
    w.image()[0xD82] = 0xFF;
    w.form().init_ctl();
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "45875");
    const ConfigImage before = w.image();
    w.focus("txtRlyTM");
    w.leave();
    EXPECT_EQ(w.messages.last(), "Please insert a number between 0001 to 9999");
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.edit("txtRlyTM")->text(), "45875");
    // A time typed over it is stored, and the box takes four characters again.
    w.type_into("txtRlyTM", "8");
    EXPECT_EQ(w.image()[0xD82], 11);
    EXPECT_EQ(w.edit("txtRlyTM")->maxLength(), 4);
}

// Password -----------------------------------------------------------------------

TEST(PasswordBox, EveryKeyStoresTheDigitsRightAligned) {
    // Each key release stores at once: the digits go in right-aligned with the lowest at 0x3B0, so
    // "42" is 2, 4, 0, 0 in 0x3B0..0x3B3, and 0x3B3 holds the first digit of 5839. Focus empties
    // the box; leaving shows four digits.
    StartedWindow w;
    w.focus("txtPass");
    EXPECT_EQ(w.edit("txtPass")->text(), "");
    EXPECT_EQ(w.image()[0x3B3], 5);  // unchanged until a key is released
    QTest::keyClick(w.edit("txtPass"), '4');
    EXPECT_EQ(w.image()[0x3B0], 4);
    EXPECT_EQ(w.image()[0x3B1], 0);
    QTest::keyClick(w.edit("txtPass"), '2');
    const uint8_t digits[] = {2, 4, 0, 0};  // 0x3B0..0x3B3
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.image()[0x3B0 + i], digits[i]) << i;
    w.leave();
    EXPECT_EQ(w.edit("txtPass")->text(), "0042");
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(PasswordBox, RefusalsShowTheStoredDigitsAgain) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"1.", "Please insert a decimal numeric!"},
                 {"+", "Please insert a decimal numeric!"},
                 {"+1", "Please insert a decimal numeric!"},
                 {"1e", "Please insert a decimal numeric!"}};
    // A refusal puts back the digits stored before the bad key: after "1" that is 0001, while a
    // leading "+" comes before any store, so 5839 stays. Only one message is shown per case.
    for (const auto& c : cases) {
        StartedWindow w;
        w.focus("txtPass");
        QTest::keyClicks(w.edit("txtPass"), c.typed);
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.typed;
        EXPECT_EQ(w.messages.shown[0].text, c.message) << c.typed;
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(w.edit("txtPass")->text(), QString(c.typed).startsWith('1') ? "0001" : "5839")
            << c.typed;
        EXPECT_TRUE(w.edit("txtPass")->hasFocus());
    }
    // A sign put before digits makes a number out of range.
    StartedWindow w;
    w.focus("txtPass");
    QTest::keyClicks(w.edit("txtPass"), "7");
    QTest::keyClick(w.edit("txtPass"), Qt::Key_Home);
    QTest::keyClick(w.edit("txtPass"), '-');
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please insert a number between 0000 to 9999");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w.edit("txtPass")->text(), "0007");
}

// Return on the emptied box shows the stored digits again and writes nothing.
TEST(PasswordBox, LeavingWithoutTypingShowsTheStoredDigits) {
    StartedWindow w;
    const ConfigImage before = w.image();
    w.focus("txtPass");
    QTest::keyClick(w.edit("txtPass"), Qt::Key_Return);
    EXPECT_EQ(w.edit("txtPass")->text(), "5839");
    EXPECT_EQ(w.image(), before);
}

// Each 0xFF byte is shown as its decimal 255, from 0x3B3 down, in one twelve-character string;
// typing is still cut to four digits and stored without a message.
TEST(PasswordBox, AnErasedPasswordShowsWholeAndTypingTakesFourDigits) {
    StartedWindow w;
    for (int a = 0x3B0; a <= 0x3B3; ++a) w.image()[a] = 0xFF;
    w.form().init_ctl();
    EXPECT_EQ(w.edit("txtPass")->text(), "255255255255");
    w.focus("txtPass");
    QTest::keyClicks(w.edit("txtPass"), "12345");
    EXPECT_EQ(w.edit("txtPass")->text(), "1234");
    w.leave();
    EXPECT_EQ(w.edit("txtPass")->text(), "1234");
    EXPECT_TRUE(w.messages.shown.empty());
}

// Lockout, out of service --------------------------------------------------------

TEST(LockoutLists, StoreTheirBits) {
    // The lockout choice is the low nibble of 0x03C: "60 seconds" gives 0x9 and "240 seconds" 0xD,
    // while the high nibble (0x40) is kept.
    StartedWindow w;
    w.list("cboSLC")->setCurrentText("60 seconds");
    EXPECT_EQ(w.image()[0x03C] & 0x0F, 0x09);
    w.list("cboSLC")->setCurrentText("240 seconds");
    EXPECT_EQ(w.image()[0x03C] & 0x0F, 0x0D);
    EXPECT_EQ(w.image()[0x03C] & 0xF0, 0x40);  // the reminder duration stays
    // The out-of-service choice uses bits 1 to 3 of 0x03D: Disable gives 0x04 and "10 min" 0x0E.
    w.list("cboORC")->setCurrentText("Disable");
    EXPECT_EQ(w.image()[0x03D] & 0x0E, 0x04);
    w.list("cboORC")->setCurrentText("10 min");
    EXPECT_EQ(w.image()[0x03D] & 0x0E, 0x0E);
    // Shown again as stored.
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboSLC")->currentText(), "240 seconds");
    EXPECT_EQ(w.list("cboORC")->currentText(), "10 min");
}

// Pager menu and tone ------------------------------------------------------------

TEST(PagerMenuBoxes, PackTheMenuListAndBit5) {
    // The list at 0x078..0x07E holds 32 for each checked box first, then the codes 7 + k of the
    // unchecked ones in order: checking box 1 drops code 8 and gives 32, 7, 9 ... 13. Bit 5 of
    // 0x03D is set after that and clear once no box is checked.
    StartedWindow w;
    w.check("chkMenu(1)")->click();  // "Set Scroll Off"
    const uint8_t one_off[] = {32, 7, 9, 10, 11, 12, 13};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w.image()[0x078 + i], one_off[i]) << i;
    EXPECT_EQ(w.image().get_bits(0x03D, 5, 1), 1);
    for (int k = 0; k < 7; ++k) w.check(indexed("chkMenu", k))->setChecked(true);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w.image()[0x078 + i], 32) << i;
    for (int k = 0; k < 7; ++k) w.check(indexed("chkMenu", k))->setChecked(false);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w.image()[0x078 + i], 7 + i) << i;
    EXPECT_EQ(w.image().get_bits(0x03D, 5, 1), 0);
    // The boxes show the list again on loading.
    w.check("chkMenu(4)")->click();
    w.form().init_ctl();
    for (int k = 0; k < 7; ++k) EXPECT_EQ(w.check(indexed("chkMenu", k))->isChecked(), k == 4) << k;
}

// Checking box 6 shows the tone list and its label; each choice stores its code at 0x02E, e.g.
// "Flash Only" 49 and "Music 8" 24.
TEST(PagerMenuBoxes, SetAlertOffOffersTheToneList) {
    StartedWindow w;
    w.check("chkMenu(6)")->click();
    EXPECT_FALSE(w.list("cboTone")->isHidden());
    EXPECT_FALSE(w.form().control("Label_cboTone")->isHidden());
    w.list("cboTone")->setCurrentText("Flash Only");
    EXPECT_EQ(w.image()[0x02E], 49);
    w.list("cboTone")->setCurrentText("Music 8");
    EXPECT_EQ(w.image()[0x02E], 24);
    // A load keeps the list where it is.
    w.form().init_ctl();
    EXPECT_FALSE(w.list("cboTone")->isHidden());
    // Clearing box 6 hides the list, sets it back to "Tone 1" and stores code 1.
    w.check("chkMenu(6)")->click();
    EXPECT_TRUE(w.list("cboTone")->isHidden());
    EXPECT_TRUE(w.form().control("Label_cboTone")->isHidden());
    EXPECT_EQ(w.list("cboTone")->currentText(), "Tone 1");
    EXPECT_EQ(w.image()[0x02E], 1);

    // The list already on "Tone 1" over a code no entry carries (a loaded
    // image): hiding it still leaves the pager on tone 1.
    w.image()[0x02E] = 0x30;
    // The list already shows "Tone 1", so selecting it again changes no index; the test still
    // requires code 1 to be written over 0x30.
    w.form().init_ctl();
    w.check("chkMenu(6)")->click();
    w.check("chkMenu(6)")->click();
    EXPECT_EQ(w.list("cboTone")->currentText(), "Tone 1");
    EXPECT_EQ(w.image()[0x02E], 1);
}

}  // namespace
}  // namespace vx::test

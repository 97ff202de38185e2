// SPDX-License-Identifier: GPL-3.0-or-later
// The "Serial Output Settings" frame, driven through the main window.

#include <gtest/gtest.h>

#include <QTest>

#include "ui/pages/serial_out_panel.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

// Expected once for each key refused in the ending-code box or a header/trailer box; the tests
// compare against repeats of it, one per refused key.
const QString hex_keys = "Please input A ~ F or a ~ f or 0 ~ 9 only!";
// Expected when a header/trailer group is typed after an empty group, and again when the box is
// left with that gap in it.
const QString gap = "Do not leave out any blanks when entering the digits.";

// A window with "Serial Output" switched on.
struct SerialWindow : StartedWindow {
    // Ticks Serial Output before opening page picSet8; without that tick the frame's line settings
    // stay disabled, as StartShowsTheImage checks.
    SerialWindow() {
        check("chkCtl(107)")->setChecked(true);
        form().select_page("picSet8");
    }
    // Uses isHidden rather than isVisible, so the answer does not depend on whether the window or
    // page holding the control is on screen.
    bool visible(const char* name) { return !form().control(name)->isHidden(); }
    bool enabled(const char* name) { return form().control(name)->isEnabled(); }
    /// Types into a masked box from its first group, then leaves it.
    void type_groups(const QString& box, const QString& keys) {
        // Focus comes first, so the keys reach the box and the later leave() has something to
        // leave.
        focus(box);
        // Position 0 makes the keys fill the mask from its first group onward.
        edit(box)->setCursorPosition(0);
        QTest::keyClicks(edit(box), keys);
        // The tests read the stored bytes only after this, since the image is checked after
        // leaving.
        leave();
    }
};

// Builds the masked box's display text: 21 groups joined by ';', with blank groups shown as "__".
// For example, groups("1B;40") gives "1B;40" followed by 19 ";__".
QString groups(const QString& filled) {
    // QString::split on an empty string yields one empty item, which would become an empty first
    // group instead of "__"; the isEmpty test avoids that.
    QStringList g = filled.isEmpty() ? QStringList() : filled.split(';');
    while (g.size() < 21) g << "__";
    return g.join(';');
}

// Without SerialWindow, Serial Output is off, so this sees the controls as loaded from the
// starting image with nothing touched.
TEST(SerialOutFrame, StartShowsTheImage) {
    StartedWindow w;
    EXPECT_FALSE(w.check("chkCtl(107)")->isChecked());
    EXPECT_EQ(w.list("cboBaudRate")->currentText(), "9600 bps");
    EXPECT_EQ(w.list("cboParity")->currentText(), "None");
    EXPECT_EQ(w.list("cboDataBits")->currentText(), "8 bits");
    EXPECT_EQ(w.list("cboStopBits")->currentText(), "One");
    EXPECT_FALSE(w.check("chkTMBFMsg")->isChecked());
    EXPECT_TRUE(w.check("chkDateOut")->isChecked());
    EXPECT_EQ(w.list("cboOptDate")->currentText(), "MM/DD/YY");
    EXPECT_FALSE(w.check("chkRTS")->isChecked());
    EXPECT_FALSE(w.check("chkSOutEnd")->isChecked());
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "FF");
    // These controls stay hidden while their boxes are unticked.
    for (const char* name : {"txtSOutEnd", "lblHex", "Label33", "txtAutoLFeed"})
        EXPECT_TRUE(w.form().control(name)->isHidden()) << name;
    EXPECT_FALSE(w.check("chkLineLen")->isChecked());
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "255");
    EXPECT_FALSE(w.check("chkHChar")->isChecked());
    EXPECT_FALSE(w.check("chkTChar")->isChecked());
    // With Serial Output off, the header box and the line settings are disabled.
    EXPECT_FALSE(w.edit("MEdtHC(0)")->isEnabled());
    EXPECT_FALSE(w.list("cboBaudRate")->isEnabled());
    // The remembered line length is 20 even though chkLineLen is unticked.
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 20);
}

TEST(SerialOutFrame, EnablesFollowSerialOutput) {
    SerialWindow w;
    for (const char* name : {"cboBaudRate", "cboParity", "cboDataBits", "cboStopBits",
                             "chkTMBFMsg", "chkRTS", "chkSOutEnd", "chkLineLen", "chkHChar",
                             "chkTChar"})
        EXPECT_TRUE(w.enabled(name)) << name;
    EXPECT_FALSE(w.enabled("chkDateOut"));  // no time string, so no date
    // Ticking the time string is what enables the date box and its format list.
    w.check("chkTMBFMsg")->click();
    EXPECT_TRUE(w.enabled("chkDateOut"));
    EXPECT_TRUE(w.enabled("cboOptDate"));
    w.check("chkHChar")->click();
    EXPECT_TRUE(w.enabled("MEdtHC(0)"));
    // Unticking Serial Output again sets bit 2 of byte 0x456 to 1 and disables the frame.
    // MEdtHC(0) stays enabled because chkHChar is still ticked.
    w.check("chkCtl(107)")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 2, 1), 1);
    for (const char* name : {"cboBaudRate", "chkTMBFMsg", "chkDateOut", "cboOptDate", "chkHChar"})
        EXPECT_FALSE(w.enabled(name)) << name;
    EXPECT_TRUE(w.enabled("MEdtHC(0)"));  // follows its own box
    EXPECT_FALSE(w.enabled("MEdtHC(1)"));
}

// The baud rate is one byte at 0xD85, while parity, data bits and stop bits share byte 0xD84. Each
// change moves only its own bits: Even turns 0xA5 into 0xE5 (bit 6), 7 bits turns 0xE5 into 0xE4
// (bit 0), Two stop bits turns 0xE4 into 0xF4 (bit 4), and Odd turns 0xF4 into 0xD4 (bit 5
// cleared).
TEST(SerialOutFrame, LineSettingsStoreTheirCodes) {
    SerialWindow w;
    w.list("cboBaudRate")->setCurrentText("19200 bps");
    EXPECT_EQ(w.image()[0xD85], 0x0C);
    w.list("cboBaudRate")->setCurrentText("2400 bps");
    EXPECT_EQ(w.image()[0xD85], 0x68);
    EXPECT_EQ(w.image()[0xD84], 0xA5);
    w.list("cboParity")->setCurrentText("Even");
    EXPECT_EQ(w.image()[0xD84], 0xE5);
    w.list("cboDataBits")->setCurrentText("7 bits");
    EXPECT_EQ(w.image()[0xD84], 0xE4);
    w.list("cboStopBits")->setCurrentText("Two");
    EXPECT_EQ(w.image()[0xD84], 0xF4);
    w.list("cboParity")->setCurrentText("Odd");
    EXPECT_EQ(w.image()[0xD84], 0xD4);

    // A divisor the list does not know leaves the list as it was.
    w.image()[0xD85] = 0x1A;
    // Reloads the controls from the image. Because 0x1A matches no list entry, the list keeps
    // "2400 bps", and loading does not write that entry's code back over 0x1A.
    w.form().init_ctl();
    EXPECT_EQ(w.list("cboBaudRate")->currentText(), "2400 bps");
    EXPECT_EQ(w.image()[0xD85], 0x1A);
    EXPECT_EQ(w.list("cboParity")->currentText(), "Odd");
    EXPECT_EQ(w.list("cboDataBits")->currentText(), "7 bits");
    EXPECT_EQ(w.list("cboStopBits")->currentText(), "Two");
}

// Each click is followed by a read of its bit. Ticking RTS or the time string leaves its bit at 0,
// while the date box's bit 4 is 1 when ticked and 0 when unticked.
TEST(SerialOutFrame, TimeDateAndRts) {
    SerialWindow w;
    w.check("chkRTS")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 6, 1), 0);
    w.check("chkTMBFMsg")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 5, 1), 0);
    w.check("chkDateOut")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 4, 1), 0);
    // Unticking the date also disables its format list.
    EXPECT_FALSE(w.enabled("cboOptDate"));
    w.check("chkDateOut")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 4, 1), 1);
    w.list("cboOptDate")->setCurrentText("DD/MM/YY");
    // DD/MM/YY clears bit 3 of byte 0x03B.
    EXPECT_EQ(w.image().get_bits(0x03B, 3, 1), 0);
    // The pager's date display order is the same bit.
    EXPECT_EQ(w.list("cboCtl(6)")->currentText(), "dd-mm-yy");
    // Changing the list on the pager's page moves cboOptDate and sets the bit back to 1, so the
    // two lists stay in step in both directions.
    w.list("cboCtl(6)")->setCurrentText("mm-dd-yy");
    EXPECT_EQ(w.list("cboOptDate")->currentText(), "MM/DD/YY");
    EXPECT_EQ(w.image().get_bits(0x03B, 3, 1), 1);
    // Unticking the time string sets bit 5 back to 1 and disables both date controls.
    w.check("chkTMBFMsg")->click();
    EXPECT_EQ(w.image().get_bits(0x456, 5, 1), 1);
    EXPECT_FALSE(w.enabled("chkDateOut"));
    EXPECT_FALSE(w.enabled("cboOptDate"));
}

// A non-0xFF ending code and a non-zero line length tick their boxes on load. They fill the boxes
// and become the remembered values, and the image is left as loaded.
TEST(SerialOutFrame, LoadingKeepsTheEndingCodeAndLineLength) {
    StartedWindow w;
    w.image()[0xD8C] = 0x0D;
    w.image()[0xD86] = 40;
    w.form().init_ctl();
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "0D");
    EXPECT_TRUE(w.check("chkSOutEnd")->isChecked());
    EXPECT_EQ(w.image()[0xD8C], 0x0D);
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "40");
    EXPECT_TRUE(w.check("chkLineLen")->isChecked());
    EXPECT_EQ(w.image()[0xD86], 40);
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 40);
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_end_code(), 0x0D);
}

// Ending code --------------------------------------------------------------------

TEST(EndingCode, TickingOffersTheRememberedCode) {
    // The starting image's 0xFF leaves the box unticked. Ticking offers the remembered code, 0x00
    // here, and stores it at once.
    SerialWindow w;
    w.check("chkSOutEnd")->click();
    EXPECT_EQ(w.image()[0xD8C], 0x00);
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "00");
    for (const char* name : {"txtSOutEnd", "lblHex", "Label33"})
        EXPECT_TRUE(w.visible(name)) << name;
    EXPECT_TRUE(w.enabled("txtSOutEnd"));
    w.type_into("txtSOutEnd", "1b");
    EXPECT_EQ(w.image()[0xD8C], 0x1B);
    // Hex digits are stored as typed and shown in upper case.
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "1B");
    // Unticking stores 0xFF and hides the box. Ticking again restores 0x1B from the remembered
    // code.
    w.check("chkSOutEnd")->click();
    EXPECT_EQ(w.image()[0xD8C], 0xFF);
    EXPECT_FALSE(w.visible("txtSOutEnd"));
    w.check("chkSOutEnd")->click();
    EXPECT_EQ(w.image()[0xD8C], 0x1B);
    EXPECT_TRUE(w.messages.shown.empty());
}

// 0x7F is the highest code accepted, and a single digit is stored and shown padded, so "A" becomes
// 0x0A and "0A".
TEST(EndingCode, RangeAndKeys) {
    SerialWindow w;
    w.check("chkSOutEnd")->click();
    w.type_into("txtSOutEnd", "7F");
    EXPECT_EQ(w.image()[0xD8C], 0x7F);
    w.type_into("txtSOutEnd", "A");
    EXPECT_EQ(w.image()[0xD8C], 0x0A);
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "0A");
    EXPECT_TRUE(w.messages.shown.empty());

    // The image is snapshotted so the test can show that a refused value stores nothing.
    const ConfigImage before = w.image();
    // "80" is over 0x7F: one message with no icon, the text reverts to the last accepted "0A", and
    // the image is unchanged.
    w.type_into("txtSOutEnd", "80");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please input a number between 0 to Hex(7F) !");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "0A");
    EXPECT_EQ(w.image(), before);

    w.messages.clear();
    w.focus("txtSOutEnd");
    w.edit("txtSOutEnd")->end(false);
    // Every one of these keys is refused with its own message, Backspace and Return included, and
    // focus stays in the box.
    for (auto key : {Qt::Key_G, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(w.edit("txtSOutEnd"), key);
    EXPECT_EQ(w.messages.texts(), QStringList(4, hex_keys));
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(w.edit("txtSOutEnd")->text(), "0A");
    EXPECT_TRUE(w.edit("txtSOutEnd")->hasFocus());
}

// Line length --------------------------------------------------------------------

TEST(LineLength, TickingOffersTheRememberedLength) {
    // Ticking offers the remembered length, 20 from the start, and stores it immediately.
    SerialWindow w;
    w.check("chkLineLen")->click();
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "20");
    EXPECT_EQ(w.image()[0xD86], 20);
    EXPECT_TRUE(w.visible("txtAutoLFeed"));
    EXPECT_TRUE(w.enabled("txtAutoLFeed"));
    w.type_into("txtAutoLFeed", "40");
    EXPECT_EQ(w.image()[0xD86], 40);
    // Unticking stores 0 and hides the box. Ticking again stores what the box still holds.
    w.check("chkLineLen")->click();
    EXPECT_EQ(w.image()[0xD86], 0);
    EXPECT_FALSE(w.visible("txtAutoLFeed"));
    w.check("chkLineLen")->click();  // the box still holds 40
    EXPECT_EQ(w.image()[0xD86], 40);
    // Typing 40 also updated the remembered length.
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_line_length(), 40);
}

// 254 and 255 are both stored as typed, and neither entry raises a message.
TEST(LineLength, EntriesAndRefusals) {
    SerialWindow w;
    w.check("chkLineLen")->click();
    w.type_into("txtAutoLFeed", "254");
    EXPECT_EQ(w.image()[0xD86], 254);
    // 0 and 255 switch the line feed off; the box says so at the next load.
    w.type_into("txtAutoLFeed", "255");
    EXPECT_EQ(w.image()[0xD86], 255);
    EXPECT_TRUE(w.check("chkLineLen")->isChecked());
    w.type_into("txtAutoLFeed", "60");
    EXPECT_TRUE(w.messages.shown.empty());

    const ConfigImage before = w.image();
    // 256 is refused with a Warning: the text reverts to the stored 60, focus stays in the box,
    // and nothing is stored.
    w.type_into("txtAutoLFeed", "256");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please insert a number between 0 to 255");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "60");
    EXPECT_TRUE(w.edit("txtAutoLFeed")->hasFocus());
    EXPECT_EQ(w.image(), before);

    w.messages.clear();
    w.focus("txtAutoLFeed");
    // A non-digit is refused as it is typed, with a Warning and no change to the text. Leaving
    // afterwards stores nothing new.
    QTest::keyClick(w.edit("txtAutoLFeed"), Qt::Key_End);
    QTest::keyClick(w.edit("txtAutoLFeed"), 'x');
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please insert a decimal numeric!");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "60");
    w.leave();
    EXPECT_EQ(w.image(), before);

    // Left empty: nothing stored, the stored length shown again.
    w.type_into("txtAutoLFeed", "");
    EXPECT_EQ(w.edit("txtAutoLFeed")->text(), "60");
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.messages.shown.size(), 1u);
}

// Header and trailer -------------------------------------------------------------

TEST(HeaderTrailer, TypedGroupsAreStoredAndShownAgain) {
    // The header (b = 0) and trailer (b = 1) blocks are each 31 bytes: a length byte at 0xD8E or
    // 0xDAD, followed by the group bytes.
    for (int b : {0, 1}) {
        SerialWindow w;
        const QString box = QString("MEdtHC(%1)").arg(b);
        w.check(b ? "chkTChar" : "chkHChar")->click();
        // A freshly ticked box with nothing remembered shows all 21 groups blank.
        EXPECT_EQ(w.edit(box)->displayText(), groups(""));
        w.type_groups(box, "1b40");
        const int at = 0xD8E + 31 * b;
        // "1b40" is stored as length 2 followed by 0x1B and 0x40.
        EXPECT_EQ(w.image()[at], 2);
        EXPECT_EQ(w.image()[at + 1], 0x1B);
        EXPECT_EQ(w.image()[at + 2], 0x40);
        EXPECT_EQ(w.edit(box)->displayText(), groups("1B;40"));
        // The remembered length is what a later re-tick restores.
        EXPECT_EQ(w.editor<SerialOutPanel>().remembered_cap_length(b), 2);
        EXPECT_TRUE(w.messages.shown.empty());
    }
}

TEST(HeaderTrailer, OneDigitGroupAndAllGroups) {
    SerialWindow w;
    w.check("chkHChar")->click();
    // A single digit typed into the first group is stored as 0x0A and shown padded.
    w.type_groups("MEdtHC(0)", "A");
    EXPECT_EQ(w.image()[0xD8E], 1);
    EXPECT_EQ(w.image()[0xD8F], 0x0A);
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), groups("0A"));

    QString all, shown;
    // Types the 21 groups 0xC0 to 0xD4 in lower case and builds the upper-case display text
    // expected back. Every value is two hex digits wide, so no padding is involved.
    for (int i = 0; i < 21; ++i) {
        all += QString("%1").arg(0xC0 + i, 2, 16);
        shown += (i ? ";" : "") + QString("%1").arg(0xC0 + i, 2, 16).toUpper();
    }
    w.type_groups("MEdtHC(0)", all + "FF");  // a 22nd group does not fit
    // The length caps at 21 groups.
    EXPECT_EQ(w.image()[0xD8E], 21);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(w.image()[0xD8F + i], 0xC0 + i) << i;
    EXPECT_EQ(w.image()[0xD8F + 21], 0xFF);
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), shown);
}

TEST(HeaderTrailer, TypingBehindTheGroupsAddsToTheBytes) {
    // A click into the wide box behind its text puts the cursor after the
    // last group; what is typed there must not vanish.
    SerialWindow w;
    w.check("chkHChar")->click();
    w.type_groups("MEdtHC(0)", "1b");
    auto* box = w.edit("MEdtHC(0)");
    w.focus("MEdtHC(0)");
    // end(false) moves the cursor past the last character without selecting, just as a click
    // behind the text does.
    box->end(false);
    QTest::keyClicks(box, "0d");
    w.leave();
    EXPECT_EQ(w.image()[0xD8E], 2);
    // The second byte is at 0xD90, right after 0x1B at 0xD8F.
    EXPECT_EQ(w.image()[0xD90], 0x0D);
    EXPECT_EQ(box->displayText(), groups("1B;0D"));
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(HeaderTrailer, AGapIsRefusedAndCutOffOnLeaving) {
    SerialWindow w;
    w.check("chkHChar")->click();
    auto* box = w.edit("MEdtHC(0)");
    w.focus("MEdtHC(0)");
    box->setCursorPosition(0);
    QTest::keyClicks(box, "1B");
    // Each group takes three characters (two digits and ';'), so position 6 is the first digit of
    // the third group.
    box->setCursorPosition(6);  // the third group
    QTest::keyClicks(box, "40");
    EXPECT_EQ(box->displayText(), groups("1B;__;4_"));  // the second key was dropped
    EXPECT_EQ(w.messages.texts(), QStringList{gap});
    // Leaving shows the gap message again. Only the groups before the gap are kept (length 1, byte
    // 0x1B), the display is cut to match, and focus stays in the box.
    w.leave();
    EXPECT_EQ(w.messages.texts(), QStringList(2, gap));
    EXPECT_EQ(w.image()[0xD8E], 1);
    EXPECT_EQ(w.image()[0xD8F], 0x1B);
    EXPECT_EQ(box->displayText(), groups("1B"));
    EXPECT_TRUE(box->hasFocus());
}

TEST(HeaderTrailer, NonHexKeysAreRefused) {
    SerialWindow w;
    w.check("chkTChar")->click();
    auto* box = w.edit("MEdtHC(1)");
    w.focus("MEdtHC(1)");
    box->setCursorPosition(0);
    // Both 'g' and Space are refused with a message, while '1' is taken into the first group.
    QTest::keyClicks(box, "1g");
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(w.messages.texts(), QStringList(2, hex_keys));
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
    // Unlike in the ending-code box, Backspace is accepted here: it removes the '1' without a
    // message.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(w.messages.shown.size(), 2u);
    EXPECT_EQ(box->displayText(), groups(""));
}

TEST(HeaderTrailer, UntickingKeepsTheBytesForTheNextTick) {
    SerialWindow w;
    w.check("chkHChar")->click();
    w.type_groups("MEdtHC(0)", "1b0d07");
    // Unticking stores length 0 but leaves the group bytes in place and disables the box. Ticking
    // again restores length 3 from the remembered length.
    w.check("chkHChar")->click();
    EXPECT_EQ(w.image()[0xD8E], 0);
    EXPECT_EQ(w.image()[0xD8F], 0x1B);
    EXPECT_FALSE(w.enabled("MEdtHC(0)"));
    w.check("chkHChar")->click();
    EXPECT_EQ(w.image()[0xD8E], 3);
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), groups("1B;0D;07"));
    // Emptied on the box: nothing is sent, and nothing comes back on a tick.
    w.focus("MEdtHC(0)");
    // Emptying the box and leaving stores length 0 and makes the remembered length 0, so an untick
    // and re-tick bring nothing back.
    w.edit("MEdtHC(0)")->selectAll();
    QTest::keyClick(w.edit("MEdtHC(0)"), Qt::Key_Delete);
    w.leave();
    EXPECT_EQ(w.image()[0xD8E], 0);
    w.check("chkHChar")->click();
    w.check("chkHChar")->click();
    EXPECT_EQ(w.image()[0xD8E], 0);
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), groups(""));
}

TEST(HeaderTrailer, LoadingFillsOrClearsTheBoxes) {
    StartedWindow w;
    const uint8_t header[] = {0x02, 0x1B, 0x40};
    // copy_in puts the header block in place: length 2, then 0x1B and 0x40.
    w.image().copy_in(0xD8E, header);
    w.image()[0xDAD] = 31;  // more than a block holds: no trailer
    w.form().init_ctl();
    EXPECT_TRUE(w.check("chkHChar")->isChecked());
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), groups("1B;40"));
    EXPECT_TRUE(w.edit("MEdtHC(0)")->isEnabled());
    EXPECT_FALSE(w.check("chkTChar")->isChecked());
    // Here loading does write to the image: the out-of-range trailer length is replaced with 0.
    EXPECT_EQ(w.image()[0xDAD], 0);
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_cap_length(0), 2);

    // A header length of 0 unticks the box, clears it and resets the remembered length.
    w.image()[0xD8E] = 0;
    w.form().init_ctl();
    EXPECT_FALSE(w.check("chkHChar")->isChecked());
    EXPECT_EQ(w.edit("MEdtHC(0)")->displayText(), groups(""));
    EXPECT_EQ(w.editor<SerialOutPanel>().remembered_cap_length(0), 0);
}

}  // namespace
}  // namespace vx::test

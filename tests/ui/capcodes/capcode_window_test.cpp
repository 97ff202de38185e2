// SPDX-License-Identifier: GPL-3.0-or-later
// The capcode boxes, the summary rows, the function-bit dialog and the
// auto-increase boxes, driven through the main window.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "core/codings/capcode.h"
#include "ui/pages/capcode_panel.h"
#include "support/modal_dialogs.h"
#include "support/started_window.h"
#include "ui/widgets/ncommand.h"

namespace vx::test {
namespace {

// The range warning, compared character for character with what the window shows when a capcode
// falls outside the allowed range.
const QString range_message = "Please insert a number between 0000007 to 2097151";

// Object name of the capcode box of slot c, from 0 to 7.
QString addr(int c) { return QString("txtAddr(%1)").arg(c); }

// A fresh window shows each slot's factory capcode and four-character summary rows, one character
// per function bit A to D.
TEST(CapcodeBoxes, StartShowsTheFactoryCapcodesAndRows) {
    StartedWindow w;
    // One address, a frame each; the slot number in the kept bits.
    const char* expected[] = {"1234567", "1234560", "1234561", "1234562",
                              "1234563", "1234564", "1234565", "1234566"};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(w.edit(addr(c))->text(), expected[c]) << c;
        EXPECT_EQ(w.edit(QString("tlblDisp(%1)").arg(c))->text(), "AAAA");
        EXPECT_EQ(w.edit(QString("tlblType(%1)").arg(c))->text(), "PPPP");
        EXPECT_EQ(w.edit(QString("tlblPri(%1)").arg(c))->text(), "----");
        EXPECT_EQ(w.edit(QString("tlblRly(%1)").arg(c))->text(), "----");
    }
}

// Each typed capcode is stored in three bytes of the slot's record and shown back padded to seven
// digits. Only the low five bits of the record's second byte take the capcode; the top three (mask
// 0xE0) are kept.
TEST(CapcodeBoxes, TypedCapcodesAreStoredAndShownWithSevenDigits) {
    const struct {
        const char* typed;
        uint8_t b1, b2, b3;  // with the slot number kept in bits 5..7
        const char* shown;
    } cases[] = {
        {"2097151", 0x1F, 0xFF, 0xFF, "2097151"},
        {"8", 0x00, 0x00, 0x01, "0000008"},
        {"7", 0x1C, 0x00, 0x00, "0000007"},
        {"0000042", 0x08, 0x00, 0x05, "0000042"},
    };
    for (const auto& c : cases) {
        StartedWindow w;
        // Slot 5 is used for every case, and a fresh window per case keeps one case's bytes from
        // reaching the next.
        const int slot = 5, r = capcode_record(slot);
        const uint8_t kept = w.image()[r + 1] & 0xE0;
        w.type_into(addr(slot), c.typed);
        EXPECT_EQ(w.image()[r + 1], kept | c.b1) << c.typed;
        EXPECT_EQ(w.image()[r + 2], c.b2) << c.typed;
        EXPECT_EQ(w.image()[r + 3], c.b3) << c.typed;
        EXPECT_EQ(w.edit(addr(slot))->text(), c.shown);
        EXPECT_TRUE(w.messages.shown.empty());
    }
}

// Sets the kept bits of slot 2 to 0b101, then checks that no entry, small or large, touches them.
TEST(CapcodeBoxes, KeptBitsOfTheSecondByteSurviveEveryEntry) {
    StartedWindow w;
    const int r = capcode_record(2);
    w.image()[r + 1] = 0xA0 | (w.image()[r + 1] & 0x1F);
    for (const char* typed : {"5", "2097151", "12", "0"}) {
        w.type_into(addr(2), typed);
        EXPECT_EQ(w.image()[r + 1] >> 5, 0b101) << typed;
    }
}

// Focusing empties the box, and each key stores the number typed so far, so "3" then five zeros
// store 3, 30, and so on up to 300000. The seventh key would make 3000000, above 2097151, so it is
// refused: one warning, no change to the image, the box shows "0300000" and keeps the focus.
TEST(CapcodeBoxes, EveryKeyStoresAndTheSeventhDigitOf3000000IsRefused) {
    StartedWindow w;
    const int slot = 1;
    w.focus(addr(slot));
    EXPECT_EQ(w.edit(addr(slot))->text(), "");  // emptied for typing
    const uint32_t expected[] = {3, 30, 300, 3000, 30000, 300000};
    for (uint32_t v : expected) {
        // Types '3' for the first value and '0' for every later one.
        QTest::keyClick(w.edit(addr(slot)), '0' + (v == 3 ? 3 : 0));
        EXPECT_EQ(capcode_in_slot(w.image(), slot), v);
    }
    const ConfigImage before = w.image();
    QTest::keyClick(w.edit(addr(slot)), '0');
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, range_message);
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.edit(addr(slot))->text(), "0300000");
    EXPECT_TRUE(w.edit(addr(slot))->hasFocus());
    EXPECT_EQ(w.edit(addr(0))->text(), "1234567");  // all boxes shown again
}

// Each case first stores 99 in slot 4, then types all but the last key, then the last key, which
// is refused. "12x" leaves 12 stored from its digits, "-" leaves the earlier 99, and "2097152"
// leaves its first six digits, 209715.
TEST(CapcodeBoxes, RefusalsShowTheLastStoredCapcodeAgain) {
    // The digits before the refused key were stored one by one.
    const struct {
        const char* typed;
        const char* message;
        uint32_t stored;
    } cases[] = {
        {"12x", "Please insert a numeric!", 12},
        {"-", "Please insert a numeric!", 99},
        {"2097152", "Please insert a number between 0000007 to 2097151", 209715},
        {"9999999", "Please insert a number between 0000007 to 2097151", 999999},
    };
    for (const auto& c : cases) {
        StartedWindow w;
        w.type_into(addr(4), "99");
        w.focus(addr(4));
        const QString typed = c.typed;
        // chopped(1) drops the last character, so these keys all store; right(1) is the key that
        // is refused.
        QTest::keyClicks(w.edit(addr(4)), typed.chopped(1));
        const ConfigImage before = w.image();
        QTest::keyClicks(w.edit(addr(4)), typed.right(1));
        EXPECT_EQ(w.image(), before) << c.typed;
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.typed;
        EXPECT_EQ(w.messages.shown[0].text, c.message);
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(capcode_in_slot(w.image(), 4), c.stored) << c.typed;
        EXPECT_EQ(w.edit(addr(4))->text().toStdString(), capcode_text(c.stored));
        EXPECT_TRUE(w.edit(addr(4))->hasFocus());
    }
}

// Leaving an untouched box shows slot 3's stored capcode and writes nothing. Pressing Enter after
// typing stores 42, shows "0000042" and moves the focus to picTabBack.
TEST(CapcodeBoxes, LeavingWithoutTypingOrWithEnterShowsTheStoredValue) {
    StartedWindow w;
    const ConfigImage before = w.image();
    w.focus(addr(3));
    w.leave();
    EXPECT_EQ(w.edit(addr(3))->text(), "1234562");
    EXPECT_EQ(w.image(), before);

    w.focus(addr(3));
    QTest::keyClicks(w.edit(addr(3)), "42");
    QTest::keyClick(w.edit(addr(3)), Qt::Key_Return);
    EXPECT_TRUE(w.form().picTabBack()->hasFocus());
    EXPECT_EQ(w.edit(addr(3))->text(), "0000042");
    EXPECT_EQ(capcode_in_slot(w.image(), 3), 42u);
}

// set_capcode adds one to the slot's capcode: 1234567 becomes 1234568 and 1234562 becomes 1234563,
// and each slot keeps the top three bits of its second byte. At 2097151 it cannot rise, so it
// writes nothing and shows the range warning.
TEST(CapcodeBoxes, SetCapcodeRaisesByOneAndStopsAtTheTop) {
    StartedWindow w;
    w.editor<CapcodePanel>().set_capcode(0);
    EXPECT_EQ(capcode_in_slot(w.image(), 0), 1234568u);
    EXPECT_EQ(w.edit(addr(0))->text(), "1234568");
    EXPECT_EQ(w.image()[0x41] >> 5, 0);  // slot 0's kept bits
    w.editor<CapcodePanel>().set_capcode(3);
    EXPECT_EQ(capcode_in_slot(w.image(), 3), 1234563u);
    EXPECT_EQ(w.image()[0x4D] >> 5, 3);
    EXPECT_TRUE(w.messages.shown.empty());

    w.type_into(addr(1), "2097151");
    const ConfigImage before = w.image();
    w.editor<CapcodePanel>().set_capcode(1);
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.messages.last(), range_message);
    EXPECT_EQ(w.edit(addr(1))->text(), "2097151");
}

// optAuto1 toggles its flag on each click, and optAuto2 sets its flag even though it starts
// hidden; neither touches the image.
TEST(CapcodeBoxes, AutoIncreaseBoxesSetTheirFlagsOnly) {
    StartedWindow w;
    CapcodePanel& panel = w.editor<CapcodePanel>();
    EXPECT_FALSE(panel.auto_increase(0));
    EXPECT_FALSE(panel.auto_increase(1));
    EXPECT_TRUE(w.check("optAuto2")->isHidden());
    const ConfigImage before = w.image();
    w.check("optAuto1")->click();
    EXPECT_TRUE(panel.auto_increase(0));
    w.check("optAuto2")->setChecked(true);
    EXPECT_TRUE(panel.auto_increase(1));
    w.check("optAuto1")->click();
    EXPECT_FALSE(panel.auto_increase(0));
    EXPECT_EQ(w.image(), before);
}

// The function-bit dialog ------------------------------------------------------

void open_function_bits(StartedWindow& w, int slot, std::function<void(QDialog&)> drive) {
    // when_shown runs drive on the dialog named Form5 once it is shown and sets the returned flag.
    // Clicking the slot's cmdFunc button opens the dialog, and afterwards the panel must remember
    // that slot.
    auto ran = when_shown("Form5", std::move(drive));
    w.ctl<QPushButton>(QString("cmdFunc(%1)").arg(slot))->click();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(w.editor<CapcodePanel>().func_capcode(), slot);
}

// Slot 2's bits are set through the function tables: type bytes at 0x370 and display bytes at
// 0x390, four bytes per slot, one per bit. A display code of 7 matches no list entry, so that list
// shows no selection.
TEST(FunctionBitDialog, ShowsTheSlotAndItsSettings) {
    StartedWindow w;
    w.image()[0x370 + 4 * 2 + 1] = 0xFF;  // slot 2, bit B: group
    w.image()[0x370 + 4 * 2 + 2] = 0x0C;  // bit C: mail drop C
    w.image()[0x390 + 4 * 2 + 3] = 7;     // bit D: a display no entry carries
    w.image()[0x33] = 0x02;               // slot 2, priority bit B
    w.image()[0xD89] = 0x08;              // slot 2, relay bit D
    const ConfigImage before = w.image();
    open_function_bits(w, 2, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Capcode Function Bit Setting");
        // The label shows the slot counted from one, so slot 2 reads #3.
        EXPECT_EQ(child<QLabel>(d, "Label3")->text(), "#3");
        EXPECT_EQ(child<QComboBox>(d, "cboType(0)")->currentText(), "Personal");
        EXPECT_EQ(child<QComboBox>(d, "cboType(1)")->currentText(), "Group");
        EXPECT_EQ(child<QComboBox>(d, "cboType(2)")->currentText(), "Mail Drop C");
        EXPECT_EQ(child<QComboBox>(d, "cboType(0)")->count(), 17);
        EXPECT_EQ(child<QComboBox>(d, "cboDisp(0)")->currentText(), "Alpha");
        EXPECT_EQ(child<QComboBox>(d, "cboDisp(3)")->currentIndex(), -1);
        EXPECT_FALSE(child<QCheckBox>(d, "chkPri(0)")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkPri(1)")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkRly(3)")->isChecked());
        EXPECT_EQ(child<QCheckBox>(d, "chkRly(0)")->text(), "Fun. Bit A");
    });
    // Loading the dialog writes back what it shows and leaves the rest.
    ConfigImage expected = before;
    expected[0xD80] = 2;
    EXPECT_EQ(w.image(), expected);
}

// Each list stores its choice at once. For slot 4 the bytes sit 16 past each table's start. Type
// entry 16 stores 0xFF and shows as G; other entries store their own index, so entry 15 stores 15
// and shows as F.
TEST(FunctionBitDialog, ListsStoreAtOnceAndRefreshTheRows) {
    StartedWindow w;
    open_function_bits(w, 4, [&](QDialog& d) {
        child<QComboBox>(d, "cboType(1)")->setCurrentIndex(16);
        EXPECT_EQ(w.image()[0x370 + 16 + 1], 0xFF);
        EXPECT_EQ(w.edit("tlblType(4)")->text(), "PGPP");
        child<QComboBox>(d, "cboType(3)")->setCurrentIndex(15);
        EXPECT_EQ(w.image()[0x370 + 16 + 3], 15);
        child<QComboBox>(d, "cboType(1)")->setCurrentIndex(0);
        EXPECT_EQ(w.image()[0x370 + 16 + 1], 0);
        EXPECT_EQ(w.edit("tlblType(4)")->text(), "PPPF");
        child<QComboBox>(d, "cboDisp(0)")->setCurrentIndex(4);
        child<QComboBox>(d, "cboDisp(2)")->setCurrentIndex(5);
        EXPECT_EQ(w.image()[0x390 + 16 + 0], 4);
        EXPECT_EQ(w.image()[0x390 + 16 + 2], 5);
        // Display entries 4 and 5 show as T and -, so the row reads TA-A, with bits B and D still
        // at Alpha.
        EXPECT_EQ(w.edit("tlblDisp(4)")->text(), "TA-A");
        // Command1 and Close1 both hide the dialog; the second opening confirms the choices stored
        // during the first.
        child<QPushButton>(d, "Command1")->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Opened again, the dialog shows what was stored.
    open_function_bits(w, 4, [](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, "cboType(3)")->currentText(), "Mail Drop F");
        EXPECT_EQ(child<QComboBox>(d, "cboDisp(2)")->currentText(), "Disable");
        child<Close>(d, "Close1")->click();
        EXPECT_FALSE(d.isVisible());
    });
}

// Each box click stores at once and redraws only its own slot's row, where v marks a set bit.
// Clearing slot 6's only relay bit returns 0xD80 to 0.
TEST(FunctionBitDialog, PriorityAndRelayBoxesAndTheRelaySummary) {
    StartedWindow w;
    open_function_bits(w, 3, [&](QDialog& d) {
        child<QCheckBox>(d, "chkPri(1)")->click();
        EXPECT_EQ(w.image()[0x33], 0x20);
        EXPECT_EQ(w.edit("tlblPri(3)")->text(), "-v--");
        EXPECT_EQ(w.edit("tlblPri(2)")->text(), "----");
    });
    open_function_bits(w, 6, [&](QDialog& d) {
        child<QCheckBox>(d, "chkRly(3)")->click();
        EXPECT_EQ(w.image()[0xD87], 0x08);
        EXPECT_EQ(w.image()[0xD80], 2);
        EXPECT_EQ(w.edit("tlblRly(6)")->text(), "---v");
        child<QCheckBox>(d, "chkRly(3)")->click();
        EXPECT_EQ(w.image()[0xD87], 0x00);
        EXPECT_EQ(w.image()[0xD80], 0);
        EXPECT_EQ(w.edit("tlblRly(6)")->text(), "----");
    });
}

}  // namespace
}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The Frequency frame and the picPLL panel driven through the window: the
// entry check with its messages and focus, the range list, both
// synthesiser modes and the Pager commands after a refused entry.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ui/pages/frequency_panel.h"
#include "support/started_window.h"

namespace vx::test {
namespace {

// The exact warning for an entry outside 4000000..4990000 on the start-up range. The pager-command
// test expects the same text for 3999999.
const QString range1_warning = "Frequency setting error(4000000 < = Frequency < =4990000 )";

// Reads the big-endian 32-bit value at 0x068. Once an entry is accepted it equals the typed
// digits, so typing 4540050 stores 4540050.
uint32_t stored_frequency(StartedWindow& w) {
    return w.image().be32(0x068);
}

// Joined, so that a failure prints readable texts.
QString messages(StartedWindow& w) {
    return w.messages.texts().join(" | ");
}

// Text of the named QLabel on the panel.
QString label(StartedWindow& w, const char* name) {
    return w.ctl<QLabel>(name)->text();
}

// Types into the frequency box without leaving it.
void type_in_place(StartedWindow& w, const QString& text) {
    // Focus comes first so that selectAll and Delete empty this box. keyClicks then sends a press
    // and a release for each character, so the key-release check runs, but nothing leaves the box.
    // The stored frequency therefore stays as it was.
    w.focus("txtFreq");
    w.edit("txtFreq")->selectAll();
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_Delete);
    QTest::keyClicks(w.edit("txtFreq"), text);
}

// Each case uses a fresh window so that no refusal carries into the next. A refusal must keep the
// typed text and the focus in the box, and leave every image byte unchanged.
TEST(FrequencyWindow, RefusedEntriesWarnKeepTheFocusAndChangeNothing) {
    const struct {
        const char* entry;
        QString message;
    } cases[] = {
        {"4990001", range1_warning},
        {"3999999", range1_warning},
        {"4540001", "Channel Spacing Error!"},  // 100 Hz off every raster
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        StartedWindow w;
        const ConfigImage before = w.image();
        // Unlike type_in_place, type_into leaves the box afterwards. Leaving runs the entry check
        // that produces the one warning.
        w.type_into("txtFreq", c.entry);
        ASSERT_EQ(w.messages.shown.size(), 1u);
        EXPECT_EQ(w.messages.shown[0].text, c.message);
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(w.editor<FrequencyPanel>().entry_rejected());
        EXPECT_TRUE(w.edit("txtFreq")->hasFocus());
        EXPECT_EQ(w.edit("txtFreq")->text(), c.entry);
        EXPECT_TRUE(w.image() == before);
    }
}

TEST(FrequencyWindow, AcceptedEntryStoresAndRefreshesThePanel) {
    StartedWindow w;
    w.type_into("txtFreq", "4990000");  // the upper bound is inside the range
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(stored_frequency(w), 4990000u);

    // 4540050 is 540050 above the 4000000 base. That is a multiple of 50 but not of 125 in these
    // units, and the stored spacing comes out as 5 at 0x00E and 0 at 0x457.
    w.type_into("txtFreq", "4540050");
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_FALSE(w.editor<FrequencyPanel>().entry_rejected());
    EXPECT_EQ(stored_frequency(w), 4540050u);
    EXPECT_EQ(w.image()[0x00E], 0x05);
    EXPECT_EQ(w.image()[0x457], 0x00);
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540050");
    EXPECT_EQ(label(w, "lblBfreq"), "4000000");
    EXPECT_EQ(label(w, "lblPLLN"), "49F20");
    EXPECT_EQ(label(w, "lblPLLR"), "2803");
    EXPECT_EQ(label(w, "lblINCD"), "4");
    EXPECT_EQ(label(w, "lblCHANNEL"), "5KHz");
    EXPECT_EQ(label(w, "lblFrame"), "0000");
}

// type_in_place alone leaves 0x068 at 4540000. Return moves the focus to picTabBack, and only then
// is 4540125 stored.
TEST(FrequencyWindow, EnterLeavesTheBoxAndStoresTheEntry) {
    StartedWindow w;
    type_in_place(w, "4540125");
    EXPECT_EQ(stored_frequency(w), 4540000u);
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_Return);
    EXPECT_TRUE(w.form().picTabBack()->hasFocus());
    EXPECT_EQ(stored_frequency(w), 4540125u);
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540125");
}

// Both ways of entering the box select the whole entry, so typing replaces it. The test leaves the
// box first so that the mouse click is a new focus gain.
TEST(FrequencyWindow, GettingTheFocusSelectsTheWholeEntry) {
    StartedWindow w;
    w.focus("txtFreq");
    EXPECT_EQ(w.edit("txtFreq")->selectedText(), "4540000");
    // Clicked into with the mouse too, so that typing replaces the entry.
    w.leave();
    QTest::mouseClick(w.edit("txtFreq"), Qt::LeftButton, {}, QPoint(4, 8));
    QApplication::processEvents();
    ASSERT_TRUE(w.edit("txtFreq")->hasFocus());
    EXPECT_EQ(w.edit("txtFreq")->selectedText(), "4540000");
}

// entry_refused() sets the rejected flag beforehand. An emptied box must then clear that flag and
// restore the stored text without any message.
TEST(FrequencyWindow, EmptyBoxPutsTheStoredFrequencyBackSilently) {
    StartedWindow w;
    w.editor<FrequencyPanel>().entry_refused();
    w.focus("txtFreq");
    w.edit("txtFreq")->clear();
    w.leave();
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_FALSE(w.editor<FrequencyPanel>().entry_rejected());
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540000");
}

// The release of the key for 'a' triggers the check at once. The box returns to the stored 4540000
// and keeps the focus.
TEST(FrequencyWindow, KeyReleaseRefusesTextThatIsNoNumber) {
    StartedWindow w;
    type_in_place(w, "45a");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please insert a decimal numeric!");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540000");
    EXPECT_TRUE(w.edit("txtFreq")->hasFocus());
}

// setText sends no key events, so only the check on leaving can catch this text. That check sets
// the rejected flag and puts back the stored frequency, and 0x068 stays untouched.
TEST(FrequencyWindow, PastedTextThatIsNoNumberIsRefusedOnLeaving) {
    StartedWindow w;
    w.focus("txtFreq");
    w.edit("txtFreq")->setText("45x");  // no key release: as if pasted
    w.leave();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Please insert a decimal numeric!");
    EXPECT_TRUE(w.editor<FrequencyPanel>().entry_rejected());
    EXPECT_EQ(w.edit("txtFreq")->text(), "4540000");
    EXPECT_EQ(stored_frequency(w), 4540000u);
}

// Records every transfer dialog (Form2) that shows, and closes it.
struct TransferDialogWatch : QObject {
    // Filters events for the whole application while the object lives, so it sees the Show event
    // of every window.
    TransferDialogWatch() { qApp->installEventFilter(this); }
    ~TransferDialogWatch() override { qApp->removeEventFilter(this); }
    // Counts each top-level window named Form2 as it shows and closes it through a queued call,
    // which runs after the show completes. Returning false lets every event through.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == "Form2") {
            ++shown;
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
        }
        return false;
    }
    int shown = 0;
};

// For each of F4, F3 and F9, the out-of-range 3999999 is typed again without leaving the box. The
// key must raise the range warning exactly once, open no Form2 and change no byte.
TEST(FrequencyWindow, PagerCommandAfterARefusedEntryStartsNothing) {
    StartedWindow w;
    w.form().set_pager_menu_enabled(true);
    TransferDialogWatch transfers;
    const ConfigImage before = w.image();
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_F3, Qt::Key_F9}) {
        SCOPED_TRACE(key);
        w.messages.clear();
        type_in_place(w, "3999999");
        QTest::keyClick(w.edit("txtFreq"), key);
        ASSERT_EQ(w.messages.shown.size(), 1u);
        EXPECT_EQ(w.messages.shown[0].text, range1_warning);
        EXPECT_FALSE(w.editor<FrequencyPanel>().entry_rejected());  // the command cleared it
        EXPECT_EQ(transfers.shown, 0);
        EXPECT_TRUE(w.image() == before);
        EXPECT_TRUE(w.edit("txtFreq")->hasFocus());
    }
    // Pressing the key again re-checks the same refused entry.
    w.messages.clear();
    // The previous command cleared the rejected flag, so F4 checks the same text again and warns
    // again.
    QTest::keyClick(w.edit("txtFreq"), Qt::Key_F4);
    EXPECT_EQ(messages(w), range1_warning);
    EXPECT_EQ(transfers.shown, 0);
}

// Range index 2 replaces the entered 4540050 with its own defaults: base 9280125 at 0x064, and
// 12.5 kHz stored as 0x0C at 0x00E and 50 at 0x457.
TEST(FrequencyWindow, ChoosingARangeLoadsItsDefaultsOverAnyEntry) {
    StartedWindow w;
    w.type_into("txtFreq", "4540050");
    w.list("cboDft")->setCurrentIndex(2);
    EXPECT_EQ(w.edit("txtFreq")->text(), "9310125");
    EXPECT_EQ(label(w, "lblBfreq"), "9280125");
    EXPECT_EQ(label(w, "lblPLLN"), "46D44");
    EXPECT_EQ(label(w, "lblPLLR"), "2003");
    EXPECT_EQ(label(w, "lblCHANNEL"), "12.5KHz");
    EXPECT_EQ(w.image().be32(0x064), 9280125u);
    EXPECT_EQ(w.image()[0x00E], 0x0C);
    EXPECT_EQ(w.image()[0x457], 50);
    EXPECT_TRUE(w.messages.shown.empty());

    // While controls are being loaded the list only takes its new place.
    const ConfigImage before = w.image();
    {
        FrequencyPanel& f = w.editor<FrequencyPanel>();
        // The guard returned by raise() lives until the closing brace of this block.
        const auto loading = f.loading_controls().raise();
        w.list("cboDft")->setCurrentIndex(0);
        EXPECT_FALSE(f.loading_controls().up());
    }
    EXPECT_TRUE(w.image() == before);
    EXPECT_EQ(w.edit("txtFreq")->text(), "9310125");
}

TEST(FrequencyWindow, ChannelModeOnTheLowestRange) {
    StartedWindow w;
    // Channel mode hides the three bandwidth controls and resets the bandwidth list to WB. In
    // 0xD8B it clears bit 3 and sets bit 2.
    w.editor<FrequencyPanel>().apply_bandwidth_mode(BandMode::Channel);
    EXPECT_EQ(w.state.doc.mode(), BandMode::Channel);
    for (const char* name : {"cboCtl(1)", "Label11(3)", "chkCtl(9)"})
        EXPECT_TRUE(w.form().control(name)->isHidden()) << name;
    EXPECT_EQ(w.list("cboCtl(1)")->currentText(), "WB");
    EXPECT_EQ(w.image().get_bits(0xD8B, 3, 1), 0);
    EXPECT_EQ(w.image().get_bits(0xD8B, 2, 1), 1);
    EXPECT_EQ(w.image().get_bits(0xD8B, 1, 1), 1);  // erased bit left alone

    {
        const auto loading = w.editor<FrequencyPanel>().loading_controls().raise();
        // The channel list moves to entry 2 under the loading guard. Choosing range 0 afterwards
        // still shows it on 5KHz.
        w.list("cboChannel")->setCurrentIndex(2);
    }
    w.list("cboDft")->setCurrentIndex(0);
    EXPECT_FALSE(w.list("cboChannel")->isHidden());
    EXPECT_EQ(w.list("cboChannel")->currentText(), "5KHz");
    // With base 1300000, 1530000 lies 230000 above it, a multiple of 50. It is accepted with 5 kHz
    // spacing, and R (0x009) and N (0x005) are written as shown.
    w.type_into("txtFreq", "1530000");
    EXPECT_EQ(w.image().be32(0x064), 1300000u);
    EXPECT_EQ(w.image().be24(0x009), 0x050011u);
    EXPECT_EQ(w.image().be24(0x005), 0x2A6C00u);
    EXPECT_EQ(label(w, "lblINCD"), "80");
    EXPECT_EQ(label(w, "lblPLLR"), "50011");
    EXPECT_EQ(label(w, "lblPLLN"), "2A6C00");

    // 230025 above the base is not a multiple of 50, so the 5 kHz spacing refuses it.
    w.type_into("txtFreq", "1530025");
    EXPECT_EQ(messages(w), "Channel Spacing Error!");
    w.messages.clear();

    // Choosing a channel entry puts 153 MHz in the box and applies it.
    w.list("cboChannel")->setCurrentIndex(1);
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.edit("txtFreq")->text(), "1530000");
    EXPECT_EQ(w.image().be24(0x009), 0x040011u);
    EXPECT_EQ(w.image().be24(0x005), 0x21F000u);
    EXPECT_EQ(label(w, "lblCHANNEL"), "6.25KHz");

    // Under the 2.5KHz entry, 230025 = 9201 × 25 fits, so the same digits are now accepted and N
    // and R change.
    w.list("cboChannel")->setCurrentIndex(2);
    w.type_into("txtFreq", "1530025");
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.image().be24(0x009), 0x0A0011u);
    EXPECT_EQ(w.image().be24(0x005), 0x54D800u);
    EXPECT_EQ(label(w, "lblCHANNEL"), "2.5KHz");

    // The upper ranges have no channel list; the entry only stores itself.
    w.list("cboDft")->setCurrentIndex(1);
    EXPECT_TRUE(w.list("cboChannel")->isHidden());
    const ConfigImage before = w.image();
    // These digits were accepted in bandwidth mode earlier. In channel mode on range 1 they give a
    // spacing error and leave the image as it was.
    w.type_into("txtFreq", "4540050");
    EXPECT_EQ(messages(w), "Channel Spacing Error!");
    EXPECT_TRUE(w.image() == before);
}

TEST(FrequencyWindow, BackToBandwidthModeShowsTheBandwidthControls) {
    StartedWindow w;
    FrequencyPanel& f = w.editor<FrequencyPanel>();
    // Going to channel mode and back must clear bit 2 of 0xD8B again and show the bandwidth
    // controls.
    f.apply_bandwidth_mode(BandMode::Channel);
    f.apply_bandwidth_mode(BandMode::Bandwidth);
    EXPECT_EQ(w.state.doc.mode(), BandMode::Bandwidth);
    for (const char* name : {"cboCtl(1)", "Label11(3)", "chkCtl(9)"})
        EXPECT_FALSE(w.form().control(name)->isHidden()) << name;
    EXPECT_EQ(w.image().get_bits(0xD8B, 2, 1), 0);
    // ResetFreq recomputes the registers for the mode now in force.
    w.image()[0x00C] = 0x00;
    w.image()[0x00D] = 0x80;
    f.ResetFreq();
    EXPECT_EQ(w.image().be16(0x00C), 4);
    EXPECT_EQ(label(w, "lblINCD"), "4");
}

TEST(FrequencyWindow, BaudRateStoresItsDerivedBytes) {
    StartedWindow w;
    // Index 0 is chosen first and all three bytes are then set to 0xFF. Selecting index 1 must
    // therefore write each derived byte itself, not leave any byte behind.
    w.list("cboCtl(9)")->setCurrentIndex(0);
    w.image()[0x061] = 0xFF;
    w.image()[0x062] = 0xFF;
    w.image()[0x063] = 0xFF;
    w.list("cboCtl(9)")->setCurrentIndex(1);
    EXPECT_EQ(w.image()[0x061], 0xEE);
    EXPECT_EQ(w.image()[0x062], 0x41);
    EXPECT_EQ(w.image()[0x063], 0xBF);
}

TEST(FrequencyWindow, ErasedFrequencyFieldsShowUnsigned) {
    StartedWindow w;
    // Eight 0xFF bytes make both the base and the frequency 0xFFFFFFFF. read_freq shows them
    // unsigned as the ten-digit 4294967295, longer than the usual seven characters.
    for (int a = 0x064; a <= 0x06B; ++a) w.image()[a] = 0xFF;
    w.editor<FrequencyPanel>().read_freq();
    EXPECT_EQ(w.edit("txtFreq")->text(), "4294967295");
    EXPECT_EQ(label(w, "lblBfreq"), "4294967295");
    // The box is back to seven characters once a normal frequency shows.
    w.list("cboDft")->setCurrentIndex(0);
    EXPECT_EQ(w.edit("txtFreq")->text(), "1530000");
    EXPECT_EQ(w.edit("txtFreq")->maxLength(), 7);
}

}  // namespace
}  // namespace vx::test

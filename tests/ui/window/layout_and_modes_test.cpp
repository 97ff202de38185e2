// SPDX-License-Identifier: GPL-3.0-or-later
// Proportional layout, Modify and Write modes, menus and the space key.

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/started_window.h"

namespace vx::test {
namespace {

// The geometry and point size each control had at the design client size. Every scaled layout
// below is compared against this baseline.
struct Recorded {
    QRect place;
    double font;
};

// Entries are keyed by object name, and later lookups use the same name. QHash::insert keeps only
// the last control stored under a given name.
QHash<QString, Recorded> snapshot(Form1& f) {
    QHash<QString, Recorded> r;
    for (QWidget* w : f.controls()) r.insert(w->objectName(), {w->geometry(), w->font().pointSizeF()});
    return r;
}

// The client area lies between the menu bar and the status bar.
void resize_client(Form1& f, int w, int h) {
    // The menu bar and status bar heights are added so that the client area (picTabBack) comes out
    // exactly w by h. processEvents lets the resize and the proportional relayout happen before
    // the size is checked.
    f.resize(w, h + f.menuBar()->height() + f.statusBar()->height());
    QApplication::processEvents();
    ASSERT_EQ(f.picTabBack()->size(), QSize(w, h));
}

// The design snapshot is taken at exactly design_width by design_height, so each expected value is
// a plain factor of two. A control at x 10 must land at x 20 after doubling.
TEST(ProportionalLayout, DoublingTheWindowDoublesPlacesSizesAndFonts) {
    StartedWindow w;
    Form1& f = w.form();
    // The test starts from the design size, whatever size the started window opened at.
    resize_client(f, design_width, design_height);
    const auto design = snapshot(f);
    resize_client(f, 2 * design_width, 2 * design_height);
    for (QWidget* c : f.controls()) {
        const Recorded& d = design[c->objectName()];
        const QRect g = c->geometry();
        const QString name = c->objectName();
        EXPECT_EQ(g.x(), 2 * d.place.x()) << name.toStdString();
        EXPECT_EQ(g.y(), 2 * d.place.y()) << name.toStdString();
        // A prompt field's width is that of its blanks in its scaled font
        // (the prompt editor's own tests check it).
        if (!name.startsWith("txtPrompt(")) {
            // Prompt fields are left out here. Their width is derived from the scaled font rather
            // than from the design width.
            EXPECT_EQ(g.width(), 2 * d.place.width()) << name.toStdString();
        }
        // Lists keep their own height.
        const int height = name.startsWith("cbo") ? d.place.height() : 2 * d.place.height();
        // A list designed 21 high stays 21. A text box designed 21 high becomes 42.
        EXPECT_EQ(g.height(), height) << name.toStdString();
        // EXPECT_DOUBLE_EQ allows rounding in the point size, which an exact comparison would not.
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 2 * d.font) << name.toStdString();
    }
    // Only the width doubled: fonts stay, places scale horizontally only.
    resize_client(f, 2 * design_width, design_height);
    for (QWidget* c : f.controls()) {
        const Recorded& d = design[c->objectName()];
        EXPECT_EQ(c->geometry().x(), 2 * d.place.x());
        // Only the width changed, so vertical places must stay at their design values, not at half
        // or double.
        EXPECT_EQ(c->geometry().y(), d.place.y());
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), d.font);
    }
}

// The tag string is compared as written, after the form has bound its controls to the image. The
// '#' count and the trailing '#' fix the number of layout fields that follow the binding.
TEST(ProportionalLayout, TagsCarryTheLayoutRecordAfterTheBinding) {
    StartedWindow w;
    const QString tag = w.form().control("chkCtl(107)")->property("tag").toString();
    EXPECT_TRUE(tag.startsWith("&H456,2,1,chkN,#")) << tag.toStdString();
    EXPECT_TRUE(tag.endsWith("#"));
    EXPECT_EQ(tag.count('#'), 6);
    EXPECT_TRUE(w.form().control("txtPrompt(1)")->property("tag").toString().startsWith("276,0,#"));
}

// Write mode must lock the editors while leaving the free list exactly as it was. Each free
// control's enabled state is recorded before the switch and compared afterwards, whether it
// started enabled or not.
TEST(Modes, WriteModeLocksTheEditorsButNotTheSliderOrTheHeaderFields) {
    StartedWindow w;
    Form1& f = w.form();
    const char* const free[] = {"Slider1", "MEdtHC(0)", "MEdtHC(1)", "Command1", "EMoptStatus",
                                "ModifyOpt", "WriteOpt", "tlblType(0)", "picPLL"};
    QHash<QString, bool> enabled;
    for (const char* name : free) enabled.insert(name, f.control(name)->isEnabled());
    // The copy proves that switching to Write mode changes no byte of the image.
    const ConfigImage before = w.image();
    f.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    for (const char* locked : {"txtFreq", "cboDft", "chkCtl(107)", "txtAddr(0)", "optAuto1",
                               "cmdFunc(3)", "cmdAlert", "txtPrompt(0)", "optLeft(1)", "chkSource(40)",
                               "cboBaudRate", "chkMenu(2)"})
        EXPECT_FALSE(f.control(locked)->isEnabled()) << locked;
    for (const char* name : free) EXPECT_EQ(f.control(name)->isEnabled(), enabled[name]) << name;
    EXPECT_TRUE(f.control("Slider1")->isEnabled());
    EXPECT_EQ(w.image(), before);

    // Back in Modify mode, an editor is re-enabled only where its own condition holds. This is why
    // the serial controls below stay locked.
    f.ctl<QRadioButton>("ModifyOpt")->setChecked(true);
    EXPECT_TRUE(f.control("txtFreq")->isEnabled());
    EXPECT_TRUE(f.control("chkCtl(107)")->isEnabled());
    // Serial output is off in the start image: its controls stay locked.
    EXPECT_FALSE(f.control("cboBaudRate")->isEnabled());
    EXPECT_FALSE(f.control("chkRTS")->isEnabled());
}

// The image edits switch on conditions that would normally enable the listed controls. After the
// write's reload they must still be locked, because Write mode is active.
TEST(Modes, AWriteInWriteModeLeavesTheEditorsLocked) {
    StartedWindow w;
    Form1& f = w.form();
    f.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    // An image whose loading enables controls by their values: a source
    // prompt switched on, a rechargeable battery, serial output on with
    // header characters.
    w.image()[0x7C5] = 1;
    w.image()[0x520] = 150;
    w.image().set_bits(0x456, 2, 0, 1);
    // The write reloads every control from the image afterwards.
    QTest::keyClick(f.control("Slider1"), Qt::Key_Space);
    ASSERT_EQ(w.state.transfer_kind, TransferKind::Write);
    for (const char* locked : {"txtPrompt(38)", "chkSource(38)", "cboBatLev(0)", "chkRchrg",
                               "cboBaudRate", "chkTMBFMsg", "chkHChar", "chkCtl(107)", "txtFreq"})
        EXPECT_FALSE(f.control(locked)->isEnabled()) << locked;
    EXPECT_TRUE(f.control("Slider1")->isEnabled());
    // The header field's enabled state follows chkHChar even in Write mode.
    EXPECT_TRUE(f.control("MEdtHC(0)")->isEnabled() == w.check("chkHChar")->isChecked());

    f.ctl<QRadioButton>("ModifyOpt")->setChecked(true);
    // Switching back to Modify unlocks the controls whose image conditions were set above.
    for (const char* open : {"txtPrompt(38)", "cboBatLev(0)", "cboBaudRate", "chkHChar"})
        EXPECT_TRUE(f.control(open)->isEnabled()) << open;
}

TEST(Modes, SpaceInWriteModeStartsAWriteEvenWithThePagerMenuOff) {
    StartedWindow w;
    Form1& f = w.form();
    f.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    // The transfer kind is reset, so only a transfer started by this key can satisfy the check.
    w.state.transfer_kind.reset();
    QTest::keyClick(f.control("Slider1"), Qt::Key_Space);
    EXPECT_EQ(w.state.transfer_kind, TransferKind::Write);
    // In Modify mode a space is an ordinary key.
    f.ctl<QRadioButton>("ModifyOpt")->setChecked(true);
    w.state.transfer_kind.reset();
    QTest::keyClick(f.control("Slider1"), Qt::Key_Space);
    // An empty optional means no transfer of any kind began.
    EXPECT_FALSE(w.state.transfer_kind);
}

TEST(Modes, AHeldSpaceInWriteModeWritesOnceAndTypesNothing) {
    StartedWindow w;
    Form1& f = w.form();
    // The header field stays open in Write mode.
    w.check("chkCtl(107)")->setChecked(true);
    w.check("chkHChar")->setChecked(true);
    f.ctl<QRadioButton>("WriteOpt")->setChecked(true);
    auto* header = w.edit("MEdtHC(0)");
    ASSERT_TRUE(header->isEnabled());
    header->setFocus(Qt::OtherFocusReason);
    const QString before = header->text();
    w.state.transfer_kind.reset();
    // The final true marks the event as an auto-repeat, as a held key sends after its first press.
    // Such an event must neither start a write nor reach the field as a typed space.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(header, &repeat);
    EXPECT_FALSE(w.state.transfer_kind);  // a repeat starts no write
    EXPECT_EQ(header->text(), before);
    // The ignored repeat raises no message either.
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(Menus, PagerItemsAndKeysFollowThePagerMenu) {
    StartedWindow w;
    Form1& f = w.form();
    // While the pager menu is off, its items are disabled and F9 starts nothing. Once enabled, F3,
    // F4 and F9 map to Read, Write and Verify.
    for (const char* item : {"mnuEntire", "mnuEB", "mnuEB1"}) EXPECT_FALSE(f.action(item)->isEnabled());
    w.state.transfer_kind.reset();
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_FALSE(w.state.transfer_kind);
    f.set_pager_menu_enabled(true);
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(w.state.transfer_kind, TransferKind::Verify);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(w.state.transfer_kind, TransferKind::Read);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(w.state.transfer_kind, TransferKind::Write);

    struct Item {
        const char* name;
        const char* text;
        const char* key;
    };
    // An empty key string gives an empty QKeySequence, so About and Check Firmware must carry no
    // shortcut.
    const Item items[] = {{"mnuLBFF", "Open", "Ctrl+O"},   {"mnuSBTF", "Save", "Ctrl+S"},
                          {"mnuSA", "Save As...", "Ctrl+A"}, {"mnuExit", "Exit", "Ctrl+E"},
                          {"mnuEntire", "Read", "F3"},     {"mnuEB", "Write", "F4"},
                          {"mnuEB1", "Verfy", "F9"},       {"mnuAbout", "About", ""},
                          {"mnuFirmware", "Check Firmware", ""}};
    for (const Item& i : items) {
        EXPECT_EQ(f.action(i.name)->text(), i.text);
        EXPECT_EQ(f.action(i.name)->shortcut(), QKeySequence(i.key));
    }
}

TEST(Pages, AButtonBringsItsPageToTheFrontAndHidesItself) {
    StartedWindow w;
    Form1& f = w.form();
    // Clicking a page button hides that button, shows the other page's button and gives the page
    // the focus.
    QTest::mouseClick(f.ctl<QPushButton>("EMoptSerialOut"), Qt::LeftButton);
    EXPECT_TRUE(f.control("EMoptSerialOut")->isHidden());
    EXPECT_FALSE(f.control("EMoptCode")->isHidden());
    QWidget* page = f.control("picSet8");
    EXPECT_TRUE(page->hasFocus());
    // The page is the topmost child of the background.
    const auto kids = f.picTabBack()->children();
    // QWidget::raise moves a widget to the end of its parent's children, so the last child is the
    // one drawn on top.
    EXPECT_EQ(kids.last(), page);
    EXPECT_EQ(f.ctl<QLabel>("lblEMoptSerialOut")->text(), "Serial Out");
    EXPECT_EQ(f.ctl<QLabel>("lblEMoptCode")->text(), "Freq. & Codes");
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// run_link_operation holds link_busy while its callback runs. Keys, pager commands and nested
// operations arriving meanwhile are dropped, not queued, so inner_runs is still 0 after the outer
// call returns.
TEST(LinkOperations, OneExchangeWithTheBoxAtATime) {
    StartedWindow w;
    Form1& f = w.form();
    f.set_pager_menu_enabled(true);
    w.state.transfer_kind.reset();
    int inner_runs = 0;
    f.run_link_operation([&] {
        EXPECT_TRUE(f.link_busy());
        // A key or click that arrives while the box is busy starts nothing.
        QTest::keyClick(&f, Qt::Key_F3);
        f.run_pager_command(TransferKind::Write);
        f.run_link_operation([&] { ++inner_runs; });
    });
    // Neither the F3 key nor the Write request inside the busy operation left a transfer kind
    // behind.
    EXPECT_FALSE(w.state.transfer_kind);
    EXPECT_EQ(inner_runs, 0);
    EXPECT_FALSE(f.link_busy());
    // Once the exchange is over, commands run again.
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(w.state.transfer_kind, TransferKind::Read);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// The prompt record is filled with bytes the chosen language converts for the pager. After each
// command the stored bytes must read as typed, so the conversion must not write back into the
// image.
TEST(PagerCommands, AWriteOrVerifyGivesThePromptsBackAsTyped) {
    StartedWindow w;
    Form1& f = w.form();
    f.set_pager_menu_enabled(true);
    w.list("cboLng")->setCurrentIndex(3);  // German: "[" and "Ä" share the pager's 0x5B
    ConfigImage& image = w.image();
    const uint8_t text[] = {'[', 0xC4, '@', 0xA7};
    image.copy_in(0x116, text);
    // The length byte matches the four text bytes copied in at 0x116.
    image[0x115] = 4;
    const ConfigImage before = image;
    for (TransferKind kind : {TransferKind::Verify, TransferKind::Write}) {
        f.run_pager_command(kind);  // no programmer: the transfer stops at once
        // The range covers the bytes around the prompt record. Each byte is compared as an int, so
        // a failure prints numbers instead of raw characters.
        for (int a = 0x114; a < 0x128; ++a)
            EXPECT_EQ(int(image[a]), int(before[a])) << int(kind) << " " << a;
    }
}

}  // namespace
}  // namespace vx::test

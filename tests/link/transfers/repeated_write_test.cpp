// What the dialog does when it shows, the repeated-write mode with its
// capcode increase, and the limit of that increase.

#include <gtest/gtest.h>

#include <functional>

#include "transfer_fixture.h"

namespace vx::test {
namespace {

// Tests the dialog's activation and repeated-write path through TransferRig. activate(kind) runs a
// read, write or verify on a pager holding a marked image that differs from the rig's document. A
// write with the first auto box ticked instead leaves the dialog open and sends nothing.
// repeated_write() writes, then asks the window to raise each ticked capcode, unless the pager was
// refused as not POCSAG. set_capcode(index) raises one capcode only below 2097151 and warns
// otherwise. Each case builds a fresh rig, so a verdict carries from one write to the next only
// inside one rig, as the refusal test shows.
TEST(Activation, EachKindRunsItsOperation) {
    // kind is the number passed to activate; the table uses 0 for read, 1 for write and 2 for
    // verify. requests is the number of frames the box must have taken.
    struct Case {
        const char* what;
        int kind;
        bool modify;
        bool auto1;
        AfterActivation after;
        QStringList messages;
        int requests;
    };
    // The verify stops after 2 requests with Verify Error because the pager holds
    // marked_image(0x80) while the rig's document holds marked_image(0x40). A clean write takes 15
    // requests, the same count the write tests find. Modify mode refuses to write before anything
    // is sent.
    const Case cases[] = {
        {"read", 0, true, false, AfterActivation::Unload, {"Read Sucess!"}, 3},
        {"verify", 2, true, false, AfterActivation::Unload, {"Verify Error"}, 2},
        {"write in Modify mode", 1, true, false, AfterActivation::Unload,
         {"Modify Mode can not write! Please check!"}, 0},
        {"write", 1, false, false, AfterActivation::Unload, {"Transmit Success!"}, 15},
        {"repeated write: waits for its button", 1, false, true, AfterActivation::StayOpen, {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        r.box.load_pager(marked_image(0x80));
        r.window.modify = c.modify;
        r.window.autos[0] = c.auto1;
        EXPECT_EQ(r.transfers.activate(c.kind), c.after);
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(int(r.box.requests().size()), c.requests);
        // Only a real write (kind 1 outside Modify mode) decides the capcode label and the write
        // buttons. Both follow the first auto box, so they appear only when the dialog stays open
        // for repeated writes.
        if (c.kind == 1 && !c.modify) {
            EXPECT_EQ(r.display.capcode_label_shown, c.auto1);
            EXPECT_EQ(r.display.write_buttons_shown, c.auto1);
        }
        // The Modify-mode refusal is the one case checked for its icon; its warning is the first
        // and only message shown.
        if (c.modify && c.kind == 1) {
            EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::Warning);
        }
        // The port is closed once activate returns for every kind, including the StayOpen case
        // that sent nothing.
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(RepeatedWrite, RaisesTheTickedCapcodesUnlessThePagerWasRefused) {
    // pager shapes the simulated box before the run. increased lists, in order, the capcode
    // indexes the window was asked to raise.
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        bool auto2;
        QStringList messages;
        std::vector<int> increased;
    };
    // Failures after the pager is accepted still raise the ticked capcodes: Verify Error, Transmit
    // Error! and a missing programmer all do. Only the not-POCSAG refusal leaves increased empty,
    // even with both boxes ticked.
    const Case cases[] = {
        {"success", [](auto&) {}, false, {"Transmit Success!"}, {0}},
        {"success, both ticked", [](auto&) {}, true, {"Transmit Success!"}, {0, 1}},
        {"Verify Error", [](auto& b) { b.differ_on_read(1, 0x40); }, true, {"Verify Error"},
         {0, 1}},
        {"Transmit Error!", [](auto& b) { b.add_fault({SimAnswer::WrongAck, 17}); }, false,
         {"Transmit Error!"}, {0}},
        {"no programmer", [](auto& b) { b.add_fault({SimAnswer::Silent}); }, false,
         {"The target board is not found !"}, {0}},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX"); }, true,
         {"This pager is not POCSAG !"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        c.pager(r.box);
        // The first auto box is ticked in every case, so capcode 0 is raised whenever the pager is
        // not refused; auto2 adds capcode 1.
        r.window.autos[0] = true;
        r.window.autos[1] = c.auto2;
        r.transfers.repeated_write();
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(r.window.increased, c.increased);
        // Whatever the outcome, the dialog ends showing both capcode labels, the first write
        // button disabled and the second enabled, the bar at zero and an empty phase label.
        EXPECT_EQ(r.display.capcode_labels,
                  std::make_pair(QString(" 1st capcode : 1234567"),
                                 QString(" 2nd capcode : 0000123")));
        EXPECT_EQ(r.display.buttons_enabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(r.display.value(), 0);
        EXPECT_EQ(r.display.label, "");
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(RepeatedWrite, ARefusedPagerKeepsTheFlagForAWriteThatStopsBeforeTheTypeCheck) {
    TransferRig r;
    r.window.autos[0] = true;
    // The FLEX type text makes this first repeated write refuse the pager and keep that verdict in
    // the rig.
    r.box.set_type_text("FLEX");
    r.transfers.repeated_write();
    EXPECT_TRUE(r.window.increased.empty());
    // The next pager cannot be reached: the flag still says "refused".
    r.box.set_type_text("POCSAG");
    // With the box silent, this write ends before the type text is read. The kept refused flag is
    // never cleared, so no capcode is raised even though the pager is now POCSAG.
    r.box.add_fault({SimAnswer::Silent});
    r.transfers.repeated_write();
    EXPECT_TRUE(r.window.increased.empty());
}

TEST(SetCapcode, StopsAtTheLargestCapcode) {
    struct Case {
        QString text;
        bool raised;
    };
    // 2097151 is the limit. 2097150, the zero-padded 0000007 and the empty text are raised.
    // 2097151 itself, 9999999 and the 20-digit text are refused with a warning.
    const Case cases[] = {{"2097150", true}, {"2097151", false}, {"9999999", false},
                          {"0000007", true}, {"", true},         {"99999999999999999999", false}};
    // Both capcode slots follow the same rule. The warning counts slots from one, so index 0
    // reports Capcode 1 and index 1 reports Capcode 2.
    for (int index : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            TransferRig r;
            r.window.capcodes[index] = c.text;
            r.transfers.set_capcode(index);
            if (c.raised) {
                EXPECT_EQ(r.window.increased, std::vector<int>{index});
                EXPECT_TRUE(r.messages.shown.empty());
            } else {
                EXPECT_TRUE(r.window.increased.empty());
                ASSERT_EQ(r.messages.shown.size(), 1u);
                EXPECT_EQ(r.messages.shown[0].text,
                          QString("Capcode %1 > 2097151 so can not be increase!").arg(index + 1));
                EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::Warning);
            }
        }
    }
}

}  // namespace
}  // namespace vx::test

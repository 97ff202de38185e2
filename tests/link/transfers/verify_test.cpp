// SPDX-License-Identifier: GPL-3.0-or-later
// The pager verify: bank 0 against the image, 0x3E0 and the trailer left
// out, and a reply that did not arrive whole counted as a failure.

#include <gtest/gtest.h>

#include <functional>

#include "transfer_fixture.h"

namespace vx::test {
namespace {

using Phase = RecordingDisplay::Phase;

// Tests verify_pager through TransferRig on a pager loaded with the document's own image. The
// verify reads bank 0 and compares it with the image, leaving out byte 0x3E0 and the trailer.
// Whatever the verdict, it never changes the image and never erases or writes. The second test
// checks the exact request sequence and the progress phases, and that a missing programmer stops
// after a single link test.
TEST(Verify, ComparesBankZeroWithTheImage) {
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        QStringList messages;
    };
    // Differences at 0x3E0, in the trailer or in bank 1 still pass. Bytes 0 and 0xFF9, the two
    // edges of the compared range before the trailer at 0xFFA, fail. A lost or half reply shows
    // Transmit Error ! before the verdict.
    const Case cases[] = {
        {"the same", [](auto&) {}, {"Verify Success!"}},
        {"0x3E0 differs", [](auto& b) { b.differ_on_read(0, 0x3E0); }, {"Verify Success!"}},
        {"the trailer differs", [](auto& b) { b.corrupt_trailer(0); }, {"Verify Success!"}},
        {"bank 1 differs", [](auto& b) { b.differ_on_read(1, 0x123); }, {"Verify Success!"}},
        {"the first byte differs", [](auto& b) { b.differ_on_read(0, 0); }, {"Verify Error"}},
        {"the last byte before the trailer differs",
         [](auto& b) { b.differ_on_read(0, 0xFF9); }, {"Verify Error"}},
        {"no programmer", [](auto& b) { b.add_fault({SimAnswer::Silent}); },
         {"The target board is not found !"}},
        {"reply lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18}); },
         {"Transmit Error !", "Verify Error"}},
        {"reply cut short", [](auto& b) { b.add_fault({SimAnswer::HalfReply, 18}); },
         {"Transmit Error !", "Verify Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        r.box.load_pager(r.doc.image);
        c.pager(r.box);
        // The image is copied before the run so the comparison below can prove the verify leaves
        // the document untouched.
        const ConfigImage before = r.doc.image;
        r.verify();
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_TRUE(std::equal(before.bytes().begin(), before.bytes().end(),
                               r.doc.image.bytes().begin()));
        EXPECT_EQ(r.count(erase_bank) + r.count(write_block), 0);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(Verify, OneLinkAttemptThenOneBankRead) {
    TransferRig r;
    r.box.load_pager(r.doc.image);
    r.verify();
    EXPECT_EQ(r.exchanges(), (std::vector<std::pair<int, int32_t>>{
                                 {link_test.command, 0}, {read_block.command, bank_base(0)}}));
    // The verify phase sets maximum 27, then the read phase sets 4095, both with the Purple fill.
    // The bar ends full at 4095.
    EXPECT_EQ(r.display.phases, (std::vector<Phase>{{" Verify ......", 27, BarFill::Purple},
                                                    {" Read ......", 4095, BarFill::Purple}}));
    EXPECT_EQ(r.display.value(), 4095);

    // A silent box gets exactly one link test, with no retry, and the bar stays at zero.
    TransferRig none;
    none.box.add_fault({SimAnswer::Silent});
    none.verify();
    EXPECT_EQ(none.count(link_test), 1);
    EXPECT_EQ(none.display.value(), 0);
}

}  // namespace
}  // namespace vx::test

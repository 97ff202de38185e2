// SPDX-License-Identifier: GPL-3.0-or-later
// The pager write: the bank order, the identity and firmware checks, the
// image's adaptation to the firmware, the read-back, and every failure,
// against the simulated programmer.

#include <gtest/gtest.h>

#include <functional>

#include "core/codings/firmware_version.h"
#include "transfer_fixture.h"

namespace vx::test {
namespace {

using Phase = RecordingDisplay::Phase;

// Tests write_pager through TransferRig against the simulated programmer. A write runs the link
// test, then reads both trailers, the type text and the firmware text. It erases, writes two
// 2050-byte frames and reads back one bank, then does the same for the other, keeping the readable
// bank for last. Before erasing it sets 0x3E0 to 1 and adapts the firmware block at 0x080 and the
// synthesiser mode to the firmware version. The tests cover the request order, the phases, the
// overwrite question, failures before and after the first erase, and a link cut at each of the 15
// requests.
TEST(Write, ACleanWriteRewritesBothBanksAndReadsThemBack) {
    TransferRig r;
    r.box.load_pager(marked_image(0x80));
    // 0x3E0 is cleared so the check below shows the write setting it to 1.
    r.doc.image[0x3E0] = 0;
    r.doc.image[0x1000] = 0x5A;  // goes out past the bank's end
    r.doc.image[0x1001] = 0xA5;
    r.write();

    EXPECT_EQ(r.messages.texts(), QStringList{"Transmit Success!"});
    const ConfigImage& image = r.doc.image;
    EXPECT_EQ(image[0x3E0], 1);
    EXPECT_EQ(image[contrast_at], 6);
    EXPECT_EQ(image[0x080], 38);  // firmware V3.10
    // Bandwidth follows from the V3.10 firmware: in the firmware table below, V3.10 and later
    // choose mode 1.
    EXPECT_EQ(r.doc.mode, BandMode::Bandwidth);
    // Bank 0 must read without falling back (consistent trailer and matching sum), and both banks
    // must hold the whole adapted image.
    EXPECT_TRUE(bank_readable(r.box.bank(0)));
    EXPECT_TRUE(bank_holds(r.box.bank(0), image));
    EXPECT_TRUE(bank_holds(r.box.bank(1), image));

    // Both banks start valid, so bank 1 goes first. Each bank is erased, written at offsets 0 and
    // 0x800, and read back in the same two halves before the other bank is touched.
    EXPECT_EQ(r.exchanges(), (std::vector<std::pair<int, int32_t>>{
                                 {link_test.command, 0},
                                 {read_block.command, bank_base(0) + 0xFFA},
                                 {read_block.command, bank_base(1) + 0xFFA},
                                 {read_block.command, type_text_at},
                                 {read_block.command, firmware_text_at},
                                 {erase_bank.command, bank_base(1)},
                                 {write_block.command, bank_base(1)},
                                 {write_block.command, bank_base(1) + 0x800},
                                 {read_block.command, bank_base(1)},
                                 {read_block.command, bank_base(1) + 0x800},
                                 {erase_bank.command, bank_base(0)},
                                 {write_block.command, bank_base(0)},
                                 {write_block.command, bank_base(0) + 0x800},
                                 {read_block.command, bank_base(0)},
                                 {read_block.command, bank_base(0) + 0x800}}));
    // Each bank in two frames of 2050 bytes: 0..2049 and 2048..4097.
    for (const SimRequest& q : r.box.requests()) {
        if (q.request.kind.command != write_block.command) continue;
        ASSERT_EQ(q.request.count, 2050);
        ASSERT_EQ(q.request.data.size(), 2050u);
        // The low 16 bits of the address are the offset within the bank, so each frame must match
        // the image from there. A frame at 0x800 carries bytes 0x800 to 0x1001.
        const int from = (q.request.address & 0xFFFF);
        EXPECT_TRUE(std::equal(q.request.data.begin(), q.request.data.end(),
                               image.bytes().begin() + from));
    }
    // Request 12 is bank 0's second write frame (link 0, reads 1 to 4, bank 1 at 5 to 9, erase 10,
    // frames 11 and 12). Its bytes 2048 and 2049 are image bytes 0x1000 and 0x1001.
    const auto& last_frame = r.box.requests()[12].request.data;
    EXPECT_EQ(last_frame[2048], 0x5A);
    EXPECT_EQ(last_frame[2049], 0xA5);

    // Every phase of a write uses the Highlight fill, where the verify uses Purple. A phase is
    // recorded at each set_maximum, so the three Waiting entries are three separate maximum
    // settings.
    EXPECT_EQ(r.display.phases,
              (std::vector<Phase>{{" Write ......", 27, BarFill::Highlight},
                                  {" Erase ......", 27, BarFill::Highlight},
                                  {" Write ......", 4095, BarFill::Highlight},
                                  {" Read ......", 4095, BarFill::Highlight},
                                  {" Waiting ......", 27, BarFill::Highlight},
                                  {" Waiting ......", 4095, BarFill::Highlight},
                                  {" Waiting ......", 4095, BarFill::Highlight}}));
    EXPECT_FALSE(r.box.is_open());
}

TEST(Write, TheBankStillValidIsRewrittenLast) {
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        std::vector<int> order;
        bool question;
    };
    // Bank 1 is rewritten first unless it alone is invalid. With neither valid, the order is 1
    // then 0 and the overwrite question comes first. Banks filled with 0xFF count as invalid too.
    const Case cases[] = {
        {"both valid", [](auto&) {}, {1, 0}, false},
        {"only bank 0 valid", [](auto& b) { b.corrupt_trailer(1); }, {1, 0}, false},
        {"only bank 1 valid", [](auto& b) { b.corrupt_trailer(0); }, {0, 1}, false},
        {"neither valid", [](auto& b) { b.corrupt_trailer(0), b.corrupt_trailer(1); }, {1, 0},
         true},
        {"neither valid: erased", [](auto& b) { b.bank(0).fill(0xFF), b.bank(1).fill(0xFF); },
         {1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        c.pager(r.box);
        r.write();
        EXPECT_EQ(r.erased(), c.order);
        QStringList want;
        // The question is expected only when neither bank is valid. With no answers queued the
        // write still goes on, as the success message that follows shows.
        if (c.question) want << "The programmed data is error !\r\nAre you sure overwrite it?";
        want << "Transmit Success!";
        EXPECT_EQ(r.messages.texts(), want);
        EXPECT_TRUE(bank_holds(r.box.bank(0), r.doc.image));
        EXPECT_TRUE(bank_holds(r.box.bank(1), r.doc.image));
    }
}

TEST(Write, NoToTheOverwriteQuestionSendsNothing) {
    TransferRig r;
    r.box.corrupt_trailer(0);
    r.box.corrupt_trailer(1);
    // Answering no stops the write after the link test and the two trailer reads, before the type
    // or firmware text is read.
    r.messages.answers = {false};
    r.write();
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_TRUE(r.messages.shown[0].question);
    EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(r.exchanges().size(), 3u);  // the link test and the two trailers
    EXPECT_EQ(r.count(erase_bank) + r.count(write_block), 0);
    EXPECT_EQ(r.display.value(), 0);
    EXPECT_FALSE(r.box.is_open());
}

TEST(Write, TheFirmwareChoosesTheBlockAndTheSynthesiserMode) {
    // Firmware before V3 puts before_3 into the 12 bytes at 0x080; later firmware puts from_3.
    // V3.10 and later also choose mode 1 (Bandwidth). V3.9 keeps mode 0 because it ranks below
    // V3.10, and V 4.0 is read despite the space.
    const std::array<uint8_t, 12> before_3 = {39, 28, 33, 36, 39, 42, 44, 46, 48, 4, 163, 35};
    const std::array<uint8_t, 12> from_3 = {38, 31, 32, 35, 38, 41, 44, 47, 50, 4, 163, 33};
    struct Case {
        const char* text;
        std::array<uint8_t, 12> block;
        int mode;
    };
    const Case cases[] = {
        {"V2.99 2004/01/01", before_3, 0},
        {"V3.09 2004/11/30", from_3, 0},
        {"V3.10 2005/03/18", from_3, 1},
        {"V3.9  2005/03/18", from_3, 0},
        {"V 4.0 2009/09/09", from_3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TransferRig r;
        r.box.set_firmware_text(c.text);
        // The contrast byte lies inside the firmware block. Setting it to 3 shows the write keeps
        // the document's contrast in place of the table's value, as the patched expected block
        // below confirms.
        r.doc.image[contrast_at] = 3;
        r.write();
        EXPECT_EQ(r.messages.texts(), QStringList{"Transmit Success!"});
        auto block = c.block;
        block[contrast_at - firmware_block_at] = 3;
        EXPECT_TRUE(std::equal(block.begin(), block.end(), r.box.bank(0).begin() + 0x080));
        EXPECT_EQ(r.doc.mode, c.mode ? BandMode::Bandwidth : BandMode::Channel);
        // The bit read at 0xD8B is 0 for Bandwidth and 1 for Channel.
        EXPECT_EQ(r.doc.image.get_bits(0xD8B, 1, 1), c.mode ? 0 : 1);
        EXPECT_TRUE(bank_readable(r.box.bank(0)));
    }
}

TEST(Write, AnUnreadableFirmwareVersionStopsBeforeAnythingIsErased) {
    // Each text departs from the accepted forms above in its leading V, its dot or its digits.
    for (const char* text : {"3.10 2005/03/18", "V310 2005/03/18", "VX V3.10 2005", "V.10 2005",
                             "V3.  / 2005/03", "Vx.10 2005", "V3.ab 2005", "V12345.6"}) {
        SCOPED_TRACE(text);
        TransferRig r;
        r.box.set_firmware_text(text);
        const ConfigImage before = r.doc.image;
        r.write();
        // Read Error! is the only message, and the write stops before any erase.
        EXPECT_EQ(r.messages.texts(), QStringList{"Read Error!"});
        EXPECT_EQ(r.count(erase_bank), 0);
        // Only the write mark: no firmware block, no mode, no registers.
        ConfigImage marked = before;
        marked[0x3E0] = 1;
        EXPECT_EQ(r.doc.image, marked);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(Write, RefusalsAndFailuresBeforeTheFirstErase) {
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        QStringList messages;
        bool rejected;
    };
    // Only the FLEX refusal sets the rejected flag. A lost type or firmware text shows Transmit
    // Error ! and then Read Error!.
    const Case cases[] = {
        {"no programmer", [](auto& b) { b.add_fault({SimAnswer::Silent}); },
         {"The target board is not found !"}, false},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX"); }, {"This pager is not POCSAG !"},
         true},
        {"type text lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 2}); },
         {"Transmit Error !", "Read Error!"}, false},
        {"firmware text lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 3}); },
         {"Transmit Error !", "Read Error!"}, false},
        // A lost trailer counts as invalid (the question comes); the flag it
        // leaves stops the write at the type text.
        {"trailer lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 0, 1}); },
         {"Transmit Error !", "The programmed data is error !\r\nAre you sure overwrite it?",
          "Read Error!"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        c.pager(r.box);
        // Bank 0 is copied so the check below can show that nothing reached the pager.
        const SimulatedProgrammer::Bank bank0 = r.box.bank(0);
        r.write();
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(r.pager_rejected, c.rejected);
        EXPECT_EQ(r.count(erase_bank) + r.count(write_block), 0);
        EXPECT_EQ(r.box.bank(0), bank0);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(Write, FailuresAfterTheFirstEraseLeaveOneValidBank) {
    struct Case {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
        QStringList messages;
        std::vector<int> erased;
    };
    // Failures in bank 1 stop after only bank 1 was erased, so bank 0 keeps the old image. A
    // difference at 0x3E0 in both banks still succeeds because the read-back leaves 0x3E0 out, as
    // the verify does.
    const Case cases[] = {
        {"first bank's read-back differs", [](auto& b) { b.differ_on_read(1, 0x500); },
         {"Verify Error"}, {1}},
        {"first bank's second half differs", [](auto& b) { b.differ_on_read(1, 0xC00); },
         {"Verify Error"}, {1}},
        {"second bank's read-back differs", [](auto& b) { b.differ_on_read(0, 0x900); },
         {"Verify Error"}, {1, 0}},
        {"0x3E0 differs in both",
         [](auto& b) { b.differ_on_read(0, 0x3E0), b.differ_on_read(1, 0x3E0); },
         {"Transmit Success!"}, {1, 0}},
        {"erase not acknowledged", [](auto& b) { b.add_fault({SimAnswer::WrongAck, 16}); },
         {"Transmit Error!"}, {1}},
        {"no acknowledgement of the first frame",
         [](auto& b) { b.add_fault({SimAnswer::Silent, 17}); },
         {"Transmit Error !", "Transmit Error!"}, {1}},
        {"acknowledgement of the second bank's last frame cut short",
         [](auto& b) { b.add_fault({SimAnswer::HalfReply, 17, 3}); },
         {"Transmit Error !", "Transmit Error!"}, {1, 0}},
        {"read-back lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 4}); },
         {"Transmit Error !", "Verify Error"}, {1}},
        {"read-back cut short", [](auto& b) { b.add_fault({SimAnswer::HalfReply, 18, 5}); },
         {"Transmit Error !", "Verify Error"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        // The old image differs from the document's, so bank_holds can tell old content from new.
        const ConfigImage old = marked_image(0x80);
        r.box.load_pager(old);
        c.pager(r.box);
        r.write();
        EXPECT_EQ(r.messages.texts(), c.messages);
        EXPECT_EQ(r.erased(), c.erased);
        const bool bank0_old = bank_holds(r.box.bank(0), old);
        const bool bank1_new = bank_holds(r.box.bank(1), r.doc.image);
        // Either bank 0 still holds the old configuration or bank 1 already holds the new one, and
        // at least one bank reads without falling back.
        EXPECT_TRUE(bank0_old || bank1_new);
        EXPECT_TRUE(bank_readable(r.box.bank(0)) || bank_readable(r.box.bank(1)));
        EXPECT_FALSE(r.box.is_open());
    }
}

/// The link cut at every request of a write: either the request is lost
/// (the box does nothing) or the box acts and its answer is lost half-way.
/// Whatever the moment, the pager keeps a bank that reads without a
/// question, holding either its old or its new configuration.
TEST(Write, ALinkCutAtAnyFrameNeverLeavesThePagerWithoutAValidBank) {
    struct Start {
        const char* what;
        std::function<void(SimulatedProgrammer&)> pager;
    };
    const Start starts[] = {
        {"both banks valid", [](auto&) {}},
        {"only bank 0 valid", [](auto& b) { b.corrupt_trailer(1); }},
        {"only bank 1 valid", [](auto& b) { b.corrupt_trailer(0); }},
    };
    const ConfigImage old = marked_image(0x80);
    // A clean run first counts the write's requests, so the loop below can cut each one in turn;
    // the count must be 15.
    int frames = 0;
    {
        TransferRig clean;
        clean.box.load_pager(old);
        clean.write();
        frames = int(clean.box.requests().size());
    }
    ASSERT_EQ(frames, 15);
    for (const Start& s : starts) {
        for (SimAnswer cut : {SimAnswer::Silent, SimAnswer::HalfReply}) {
            for (int k = 0; k < frames; ++k) {
                SCOPED_TRACE(::testing::Message() << s.what << ", frame " << k << ", "
                                                  << (cut == SimAnswer::Silent ? "lost" : "cut"));
                TransferRig r;
                r.box.load_pager(old);
                s.pager(r.box);
                // k runs over the 15 requests counted above, so every request is cut in turn, both
                // lost and half-answered.
                r.box.add_fault({cut, -1, k, -1});
                r.write();
                bool kept = false;
                // The pager is kept whole when some bank both reads without falling back and holds
                // the old or the new image in full.
                for (int b = 0; b < 2; ++b)
                    kept = kept || (bank_readable(r.box.bank(b)) &&
                                    (bank_holds(r.box.bank(b), old) ||
                                     bank_holds(r.box.bank(b), r.doc.image)));
                EXPECT_TRUE(kept);
                // No cut run may report success, even when the cut falls on the last read-back.
                EXPECT_FALSE(r.messages.texts().contains("Transmit Success!"));
                EXPECT_FALSE(r.box.is_open());
            }
        }
    }
}

}  // namespace
}  // namespace vx::test

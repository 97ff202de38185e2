// SPDX-License-Identifier: GPL-3.0-or-later
// The pager read: bank 0, the fall-back to bank 1 with the repair of bank 0,
// the identity checks and every failure, against the simulated programmer.

#include <gtest/gtest.h>

#include <functional>

#include "transfer_fixture.h"

namespace vx::test {
namespace {

using Phase = RecordingDisplay::Phase;

// Only the first bank_size bytes of the image come from the pager. Byte 0x1005 lies past them, so
// the value planted there must survive the read.
TEST(Read, ACleanReadLoadsBankZeroAndRefreshesTheWindow) {
    TransferRig r;
    const ConfigImage pager = marked_image(0x80);
    r.box.load_pager(pager);
    r.doc.image[0x1005] = 0x77;  // the file-only bytes are not the pager's
    r.read();

    EXPECT_EQ(r.messages.texts(), QStringList{"Read Sucess!"});
    // The success message is shown without an icon.
    EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(std::equal(pager.bytes().begin(), pager.bytes().begin() + bank_size,
                           r.doc.image.bytes().begin()));
    EXPECT_EQ(r.doc.image[0x1005], 0x77);
    EXPECT_EQ(r.exchanges(), (std::vector<std::pair<int, int32_t>>{
                                 {link_test.command, 0},
                                 {read_block.command, type_text_at},
                                 {read_block.command, bank_base(0)}}));
    EXPECT_EQ(r.display.phases, (std::vector<Phase>{{"Read ......", 27, BarFill::Purple},
                                                    {" Read ......", 4095, BarFill::Purple}}));
    EXPECT_FALSE(r.pager_rejected);
    EXPECT_FALSE(r.box.is_open());
}

// When bank 0 fails its sum, the read turns to bank 1: first its trailer at 0xFFA, then the whole
// bank, then the model at 0x3E1. Only after those checks does it erase bank 0 and rewrite it in
// two frames, at 0 and 0x800.
TEST(Read, BankZeroFailingItsSumIsRepairedFromBankOne) {
    TransferRig r;
    const ConfigImage pager = marked_image(0x80);
    r.box.load_pager(pager);
    r.box.corrupt_sum(0);
    const ConfigImage before = r.doc.image;
    QStringList labels_while_writing;
    // The hook runs on every pump pass and records the display label whenever the box's latest
    // request is neither a read nor a link test, which means while the repair erases or writes.
    r.pump.on_events = [&] {
        const auto& q = r.box.requests();
        const bool writing = !q.empty() && q.back().request.kind.command != read_block.command &&
                             q.back().request.kind.command != link_test.command;
        if (writing && !labels_while_writing.contains(r.display.label))
            labels_while_writing << r.display.label;
    };
    r.read();

    EXPECT_EQ(r.messages.texts(), QStringList{"Read Sucess!"});
    EXPECT_TRUE(bank_holds(r.box.bank(0), pager));  // rewritten from bank 1
    EXPECT_TRUE(bank_holds(r.box.bank(1), pager));
    EXPECT_TRUE(std::equal(pager.bytes().begin(), pager.bytes().begin() + bank_size,
                           r.doc.image.bytes().begin()));
    // The file-only bytes were never the pager's; the repair sent two of
    // them past the bank's end, as every bank write does.
    EXPECT_TRUE(std::equal(before.bytes().begin() + bank_size, before.bytes().end(),
                           r.doc.image.bytes().begin() + bank_size));
    const auto& last_frame = r.box.requests().back().request.data;
    // The last frame starts at 0x800, so data index 2048 is image offset 0x800 + 2048 = 0x1000,
    // the first byte past the bank.
    EXPECT_EQ(last_frame[2048], before[0x1000]);
    EXPECT_EQ(last_frame[2049], before[0x1001]);
    EXPECT_EQ(r.exchanges(), (std::vector<std::pair<int, int32_t>>{
                                 {link_test.command, 0},
                                 {read_block.command, type_text_at},
                                 {read_block.command, bank_base(0)},
                                 {read_block.command, bank_base(1) + 0xFFA},
                                 {read_block.command, bank_base(1)},
                                 {read_block.command, bank_base(1) + 0x3E1},
                                 {erase_bank.command, bank_base(0)},
                                 {write_block.command, bank_base(0)},
                                 {write_block.command, bank_base(0) + 0x800}}));
    // A single label, " Waiting ......", covers the whole repair, with no write phase of its own.
    EXPECT_EQ(labels_while_writing, QStringList{" Waiting ......"});
    EXPECT_FALSE(r.box.is_open());
}

/// A read that ends in a question, a refusal or a failure.
struct ReadCase {
    const char* what;
    std::function<void(SimulatedProgrammer&)> pager;
    std::vector<bool> answers;
    QStringList messages;
    /// Which bank's bytes end up in the image: -1 none (image unchanged).
    int loaded;
    // This must match the rig's pager_rejected flag after the read.
    bool rejected = false;
    bool question = false;
};

TEST(Read, QuestionsRefusalsAndFailures) {
    const QString cannot_confirm = "Data Can not be confirmed ! Are you sure to copy it ?";
    const ReadCase cases[] = {
        {"both sums fail, bank 1 trailer consistent, No",
         [](auto& b) { b.corrupt_sum(0), b.corrupt_sum(1); }, {false}, {cannot_confirm}, -1,
         false, true},
        {"both sums fail, bank 1 trailer consistent, Yes: bank 1",
         [](auto& b) { b.corrupt_sum(0), b.corrupt_sum(1); }, {true},
         {cannot_confirm, "Read Sucess!"}, 1, false, true},
        {"bank 0 sum fails, bank 1 trailer broken, No",
         [](auto& b) { b.corrupt_sum(0), b.corrupt_trailer(1); }, {false}, {cannot_confirm}, -1,
         false, true},
        {"bank 0 sum fails, bank 1 trailer broken, Yes: bank 0",
         [](auto& b) { b.corrupt_sum(0), b.corrupt_trailer(1); }, {true},
         {cannot_confirm, "Read Sucess!"}, 0, false, true},
        {"not POCSAG", [](auto& b) { b.set_type_text("FLEX 6400       "); }, {},
         {"This pager is not POCSAG !"}, -1, true},
        {"another model", [](auto& b) { b.set_model("VX800"); }, {},
         {"This pager is not VX420 !"}, -1, true},
        {"another model in bank 1 before the repair",
         [](auto& b) { b.corrupt_sum(0), b.set_model("VX800", 1); }, {},
         {"This pager is not VX420 !"}, -1, true},
        {"no programmer", [](auto& b) { b.add_fault({SimAnswer::Silent}); }, {},
         {"The target board is not found !"}, -1},
        {"type text lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18}); }, {},
         {"Transmit Error !", "Read Error!"}, -1},
        {"bank 0 lost", [](auto& b) { b.add_fault({SimAnswer::Silent, 18, 1}); }, {},
         {"Transmit Error !"}, -1},
        {"bank 0 cut short", [](auto& b) { b.add_fault({SimAnswer::HalfReply, 18, 1}); }, {},
         {"Transmit Error !"}, -1},
        {"bank 1 lost after bank 0 failed its sum",
         [](auto& b) { b.corrupt_sum(0), b.add_fault({SimAnswer::Silent, 18, 3}); }, {},
         {"Transmit Error !"}, -1},
        {"bank 1 model lost before the repair",
         [](auto& b) { b.corrupt_sum(0), b.add_fault({SimAnswer::Silent, 18, 4}); }, {},
         {"Transmit Error !", "Read Error!"}, -1},
        {"repair erase not acknowledged",
         [](auto& b) { b.corrupt_sum(0), b.add_fault({SimAnswer::WrongAck, 16}); }, {},
         {"Read Error!"}, -1},
        {"repair write lost",
         [](auto& b) { b.corrupt_sum(0), b.add_fault({SimAnswer::Silent, 17, 1}); }, {},
         {"Transmit Error !", "Read Error!"}, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig r;
        r.box.load_pager(marked_image(0x80));
        c.pager(r.box);
        // Both banks are copied after the faults are set but before the read, because a repair
        // would rewrite bank 0, and loaded refers to the content as it was before that.
        const SimulatedProgrammer::Bank bank0 = r.box.bank(0), bank1 = r.box.bank(1);
        const ConfigImage before = r.doc.image;
        r.messages.answers.assign(c.answers.begin(), c.answers.end());
        r.read();

        EXPECT_EQ(r.messages.texts(), c.messages);
        if (c.question) {
            EXPECT_TRUE(r.messages.shown[0].question);
            EXPECT_EQ(r.messages.shown[0].icon, MsgIcon::Warning);
        }
        if (c.loaded < 0) {
            // The size is compared as well, so a read that grew or shrank the image would also
            // fail.
            EXPECT_TRUE(r.doc.image.bytes().size() == before.bytes().size() &&
                        std::equal(before.bytes().begin(), before.bytes().end(),
                                   r.doc.image.bytes().begin()));
        } else {
            // Only the bank's length is compared, at the start of the image, matching how a clean
            // read loads.
            const auto& bank = c.loaded == 0 ? bank0 : bank1;
            EXPECT_TRUE(std::equal(bank.begin(), bank.end(), r.doc.image.bytes().begin()));
        }
        EXPECT_EQ(r.pager_rejected, c.rejected);
        EXPECT_FALSE(r.box.is_open());
    }
}

TEST(Read, TheLinkIsTriedTwice) {
    TransferRig r;
    // The first link test goes unanswered; the second is acknowledged.
    r.box.add_fault({SimAnswer::Silent, link_test.command, 0, 1});
    r.read();
    EXPECT_EQ(r.messages.texts(), QStringList{"Read Sucess!"});
    EXPECT_EQ(r.count(link_test), 2);

    TransferRig none;
    none.box.add_fault({SimAnswer::Silent});
    none.read();
    // When the box never answers, the read still stops after two link tests, the progress bar
    // stays at 0, and the port ends closed.
    EXPECT_EQ(none.count(link_test), 2);
    EXPECT_EQ(none.display.value(), 0);
    EXPECT_FALSE(none.box.is_open());
}

// The user reads the closing message before the port closes: a box
// still open shows the operation was still holding it.
TEST(ClosingMessage, IsShownWhileThePortIsStillOpen) {
    // The same rig runs all four operations in turn, and each records whether the port was open
    // when its closing message appeared.
    TransferRig r;
    r.write();
    r.verify();
    r.read();
    query_firmware(r.link);
    TransferRig refused;
    refused.box.set_type_text("FLEX 6400       ");
    refused.read();
    EXPECT_EQ(r.port_open_at, (std::map<QString, bool>{{"Transmit Success!", true},
                                                       {"Verify Success!", true},
                                                       {"Read Sucess!", true},
                                                       {"V3.10 2005/03/,  POCSAG 1200 BPS", true}}));
    EXPECT_EQ(refused.port_open_at,
              (std::map<QString, bool>{{"This pager is not POCSAG !", true}}));
    EXPECT_FALSE(r.box.is_open());
    EXPECT_FALSE(refused.box.is_open());
}

}  // namespace
}  // namespace vx::test

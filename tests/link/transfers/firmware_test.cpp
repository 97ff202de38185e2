// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware text's version, the firmware block, and Help > Check
// Firmware against the simulated programmer.

#include <gtest/gtest.h>

#include "core/codings/firmware_version.h"
#include "transfer_fixture.h"

namespace vx::test {
namespace {

TEST(FirmwareVersion, TheFiveCharactersAfterTheFirstV) {
    struct Case {
        const char* text;
        // A -1 in either field means the parse must find no version at all.
        int major, minor;  // -1: no version
    };
    // Worked cases: "V 3.10" and "V3. 7x" still parse, because spaces are skipped. "V1234.5" has
    // only "1234." in the five characters after V, so there is no minor part. "VX V3.10" fails
    // because only the first V counts. Lowercase "v" is never taken as the start of a version.
    const Case cases[] = {
        {"V3.10 2005/03/18", 3, 10}, {"V2.99", 2, 99},          {"V3.09 ", 3, 9},
        {"ROM V3.1 ", 3, 1},         {"V 3.10", 3, 10},         {"V3. 7x", 3, 7},
        {"V12.3", 12, 3},            {"V1234.5", 1234, -1},     {"3.10", -1, -1},
        {"v3.10", -1, -1},           {"V310 2005", -1, -1},     {"V.10", -1, -1},
        {"V3.", -1, -1},             {"V3.x1", -1, -1},         {"VX V3.10", -1, -1},
        {"V", -1, -1},               {"", -1, -1},              {"V-3.10", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = parse_firmware_version(c.text);
        // If either part is negative the whole parse must fail, which covers "V1234.5", where the
        // major number exists but the minor does not.
        if (c.major < 0 || c.minor < 0) {
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->major, c.major);
        EXPECT_EQ(v->minor, c.minor);
    }
}

// The boundary for firmware_block lies between 2 and 3, while bandwidth_firmware switches between
// 3.9 and 3.10, so its minor part is compared as a number.
TEST(FirmwareVersion, BlockRowsAndModes) {
    const std::array<uint8_t, 12> before_3 = {39, 28, 33, 36, 39, 42, 44, 46, 48, 4, 163, 35};
    const std::array<uint8_t, 12> from_3 = {38, 31, 32, 35, 38, 41, 44, 47, 50, 4, 163, 33};
    EXPECT_EQ(firmware_block(0), before_3);
    EXPECT_EQ(firmware_block(2), before_3);
    EXPECT_EQ(firmware_block(3), from_3);
    EXPECT_EQ(firmware_block(10), from_3);
    EXPECT_FALSE(bandwidth_firmware({2, 99}));
    EXPECT_FALSE(bandwidth_firmware({3, 9}));
    EXPECT_TRUE(bandwidth_firmware({3, 10}));
    EXPECT_TRUE(bandwidth_firmware({4, 0}));
}

/// A link to the simulated programmer for the query.
struct Query : TransferRig {
    // end() hands the result to the rig. The box must already be closed when the query returns,
    // and the shown messages are what the test compares.
    QStringList run() {
        result = query_firmware(link);
        end(result);
        EXPECT_FALSE(box.is_open());
        return messages.texts();
    }
    FirmwareResult result;
};

// The firmware text is cut to its first 14 characters, and the type text loses its trailing spaces
// but keeps its leading ones. A successful query also clears pager_rejected. The three exchanges
// run in a fixed order: link test, type text, firmware text.
TEST(CheckFirmware, FourteenCharactersOfTheFirmwareAndTheTrimmedType) {
    Query q;
    q.box.set_firmware_text("V3.10 2005/03/18");
    q.box.set_type_text("  POCSAG 1200   ");
    q.pager_rejected = true;
    EXPECT_EQ(q.run(), QStringList{"V3.10 2005/03/,  POCSAG 1200"});
    EXPECT_FALSE(q.pager_rejected);
    ASSERT_TRUE(q.result.version);
    // "V3.10" gives the number 310.
    EXPECT_EQ(q.result.version->number(), 310);
    EXPECT_EQ(q.exchanges(), (std::vector<std::pair<int, int32_t>>{
                                 {link_test.command, 0},
                                 {read_block.command, type_text_at},
                                 {read_block.command, firmware_text_at}}));
}

TEST(CheckFirmware, UnprintableBytesAndAnyTypeAreShownAsSent) {
    Query q;
    // Explicit lengths are needed because both texts contain NUL bytes, which would otherwise end
    // the string early. The message keeps those bytes exactly as sent, with no replacing or
    // trimming.
    q.box.set_firmware_text(std::string_view("V1.0\0\x01\x7F\xE9......xy", 16));
    q.box.set_type_text(std::string_view("FLEX\0 \x02", 7));
    const QString want = QString::fromLatin1("V1.0\0\x01\x7F\xE9......,  FLEX\0 \x02", 24);
    EXPECT_EQ(q.run(), QStringList{want});
}

TEST(CheckFirmware, Failures) {
    struct Case {
        const char* what;
        SimFault fault;
        QStringList messages;
    };
    // With a box that is wholly silent, only the no-response message appears. A reply lost after
    // the link has succeeded gives a transmit error followed by a read error.
    const Case cases[] = {
        {"no programmer", {SimAnswer::Silent}, {"The target board no response !"}},
        {"type text lost", {SimAnswer::Silent, 18}, {"Transmit Error !", "Read Error!"}},
        {"firmware text lost", {SimAnswer::HalfReply, 18, 1}, {"Transmit Error !", "Read Error!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Query q;
        q.box.add_fault(c.fault);
        EXPECT_EQ(q.run(), c.messages);
    }
    // A port that cannot be opened is reported with the same message as a box that never answers.
    Query closed_port;
    closed_port.box.set_open_error("Permission denied");
    EXPECT_EQ(closed_port.run(), QStringList{"The target board no response !"});
}

}  // namespace
}  // namespace vx::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Serial-output settings, ending code, line length and the header and
// trailer groups as bytes of the image.

#include <gtest/gtest.h>

#include "support/entry_cases.h"

#include "core/codings/serial_out.h"
#include "core/codings/serial_out_caps.h"

namespace vx {
namespace {

// baud_index turns a stored baud byte into its place in the list: 104 is the first entry, 12 the
// fourth, and 0x1A, which no entry holds, gives no place.
TEST(SerialLine, ListsAndTheLineFormatByte) {
    EXPECT_EQ(baud_index(104), 0);
    EXPECT_EQ(baud_index(12), 3);
    EXPECT_EQ(baud_index(0x1A), std::nullopt);

    // Read off these cases, bit 6 of the line-format byte turns parity on and bit 5 picks kind 1
    // (clear) or 2 (set), bit 7 plays no part, the two low bits give the data-bits index and bit 4
    // the stop-bits index. For example, 0xC4 is 1100 0100: bit 6 set and bit 5 clear give parity
    // 1, and the low bits 00 and a clear bit 4 give index 0 for both.
    const struct {
        uint8_t format;
        int parity, data, stop;
    } shown[] = {{0xA5, 0, 1, 0}, {0xE5, 2, 1, 0}, {0xC4, 1, 0, 0},
                 {0x14, 0, 0, 1}, {0x5D, 1, 1, 1}, {0x0C, 0, 0, 0}};
    for (const auto& c : shown) {
        EXPECT_EQ(parity_index(c.format), c.parity) << std::hex << int(c.format);
        EXPECT_EQ(data_bits_index(c.format), c.data) << std::hex << int(c.format);
        EXPECT_EQ(stop_bits_index(c.format), c.stop) << std::hex << int(c.format);
    }

    // Each apply_ call changes only its own bits. From 0xA5, parity 2 sets bit 6 (0xE5), data
    // index 0 clears bit 0 (0xE4), parity 1 clears bit 5 (0xC4), and stop 1 sets bit 4 (0xD4).
    ConfigImage image;
    image[line_format_address] = 0xA5;
    apply_parity(image, 2);
    EXPECT_EQ(image[line_format_address], 0xE5);
    apply_data_bits(image, 0);
    EXPECT_EQ(image[line_format_address], 0xE4);
    apply_parity(image, 1);
    EXPECT_EQ(image[line_format_address], 0xC4);
    apply_stop_bits(image, 1);
    EXPECT_EQ(image[line_format_address], 0xD4);
    apply_parity(image, 0);  // the parity kind stays for a later "Odd"/"Even"
    EXPECT_EQ(image[line_format_address], 0x94);
    image[line_format_address] = 0x0F;  // data bits written as four bits
    // From 0x0F, index 1 leaves 0x05: bit 0 is set, bits 1 and 3 are cleared, and bit 2 and the
    // high nibble are kept.
    apply_data_bits(image, 1);
    EXPECT_EQ(image[line_format_address], 0x05);
}

// parse_hex takes bare hex digits of either case, up to 32 bits. The empty text is 0, nine digits
// overflow and give nothing, and a 0x prefix or a non-hex digit is refused.
TEST(SerialLine, HexadecimalTexts) {
    EXPECT_EQ(parse_hex(""), 0u);
    EXPECT_EQ(parse_hex("7f"), 0x7Fu);
    EXPECT_EQ(parse_hex("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(parse_hex("100000000"), std::nullopt);
    EXPECT_EQ(parse_hex("0x1"), std::nullopt);
    EXPECT_EQ(parse_hex("g"), std::nullopt);
    EXPECT_EQ(hex_byte_text(10), "0A");
    EXPECT_EQ(hex_byte_text(0xFF), "FF");
}

using test::check_entries;
using test::Empty;
using test::Accepted;
using test::Refused;

// The ending code is hex from 0 to 7F, and leading zeros and lower case are taken. A value over
// 7F, a text too long for 32 bits and a non-hex digit all get the one range message; the empty box
// gets no verdict.
TEST(SerialLine, EndingCodeEntry) {
    const char* range = "Please input a number between 0 to Hex(7F) !";
    check_entries(check_end_code_entry, {
                                            {"", Empty, 0, nullptr},
                                            {"7F", Accepted, 0x7F, nullptr},
                                            {"a", Accepted, 0x0A, nullptr},
                                            {"000d", Accepted, 0x0D, nullptr},
                                            {"80", Refused, 0, range},
                                            {"FF", Refused, 0, range},
                                            {"123456789", Refused, 0, range},
                                            {"1g", Refused, 0, range},
                                        });
}

// The typing check gives no verdict to digits or to nothing, and refuses a lone sign or a letter
// as not numeric.
TEST(SerialLine, LineLengthEntry) {
    const char* numeric = "Please insert a decimal numeric!";
    const char* range = "Please insert a number between 0 to 255";
    check_entries(check_line_length_typing, {
                                                {"", Empty, 0, nullptr},
                                                {"12", Empty, 0, nullptr},
                                                {"-", Refused, 0, numeric},
                                                {"4x", Refused, 0, numeric},
                                            });
    // The range is checked before a fraction is cut off, so 254.5 gives 254 but 255.6 is over 255.
    // Any negative, even -0.2, and 1e9 get the range message; x, no number at all, gets the
    // numeric one.
    check_entries(check_line_length_entry, {
                                               {"", Empty, 0, nullptr},
                                               {"40", Accepted, 40, nullptr},
                                               {"0", Accepted, 0, nullptr},
                                               {"255", Accepted, 255, nullptr},
                                               {"254.5", Accepted, 254, nullptr},
                                               {"256", Refused, 0, range},
                                               {"255.6", Refused, 0, range},
                                               {"-1", Refused, 0, range},
                                               {"-0.2", Refused, 0, range},
                                               {"1e9", Refused, 0, range},
                                               {"x", Refused, 0, numeric},
                                           });
    // is_line_length is narrower than the entry: 0 and 255 may be typed but are not line lengths.
    EXPECT_FALSE(is_line_length(0));
    EXPECT_TRUE(is_line_length(1));
    EXPECT_TRUE(is_line_length(254));
    EXPECT_FALSE(is_line_length(255));
}

// An entry box's text with the given groups and the rest blank.
std::string shown(std::initializer_list<const char*> groups) {
    // Groups of two characters joined by ';' make the text 3 * cap_groups - 1 long. The
    // 62-character texts the editing cases use make cap_groups 21.
    std::string text;
    int n = 0;
    for (const char* g : groups) text += (n++ ? ";" : "") + std::string(g);
    // The given groups come first and '__' blanks fill the rest.
    for (; n < cap_groups; ++n) text += (n ? ";" : "") + std::string("__");
    return text;
}

// An erased image gets 0xA5 at 0xD84 and 25 at 0xD85, but bytes already set, even to 0x00, are
// left alone. The offered line length is 20 for a stored 0 or 0xFF, and the stored value
// otherwise.
TEST(SerialLine, DefaultsForErasedParametersAndTheOfferedLineLength) {
    ConfigImage image;  // erased
    apply_serial_output_defaults(image);
    EXPECT_EQ(image[0xD84], 0xA5);
    EXPECT_EQ(image[0xD85], 25);
    image[0xD84] = 0x00;
    image[0xD85] = 0x0C;
    apply_serial_output_defaults(image);
    EXPECT_EQ(image[0xD84], 0x00);
    EXPECT_EQ(image[0xD85], 0x0C);
    for (const auto& [stored, offered] : {std::pair{0, 20}, {0xFF, 20}, {1, 1}, {40, 40}, {254, 254}}) {
        image[0xD86] = static_cast<uint8_t>(stored);
        EXPECT_EQ(line_length_to_offer(image), offered) << stored;
    }
}

// cap_bytes reads groups only up to the first blank. cap_gaps gives the index of each non-blank
// group that follows a blank one, such as 2 and 4 in the third case. A one-digit group is still a
// byte: 'A_' and '_b' are 0x0A and 0x0B. Blanks around the text are ignored.
TEST(HeaderTrailer, GroupsUpToTheFirstBlankOne) {
    const struct {
        std::string text;
        std::vector<uint8_t> bytes;
        std::vector<int> gaps;
    } cases[] = {
        {shown({"1B", "40"}), {0x1B, 0x40}, {}},
        {shown({"1B", "__", "40"}), {0x1B}, {2}},
        {shown({"__", "__", "4_", "__", "5_"}), {}, {2, 4}},
        {shown({"1B", "__", "40", "41"}), {0x1B}, {2}},
        {shown({"A_", "_b", "0d"}), {0x0A, 0x0B, 0x0D}, {}},
        {shown({}), {}, {}},
        {"  " + shown({"0D"}) + " ", {0x0D}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cap_bytes(c.text), c.bytes) << c.text;
        EXPECT_EQ(cap_gaps(c.text), c.gaps) << c.text;
    }
    std::string full;
    std::vector<uint8_t> all;
    for (int i = 0; i < cap_groups; ++i) {
        full += (i ? ";" : "") + hex_byte_text(uint8_t(0xE0 + i));
        all.push_back(uint8_t(0xE0 + i));
    }
    EXPECT_EQ(cap_bytes(full), all);
    // Without ';' separators the text is not group text.
    EXPECT_EQ(cap_bytes("1B40"), std::nullopt);
}

// Block 0 starts at 0xD8E and block 1 starts 31 bytes later; each is a count byte followed by the
// bytes. cap_text reads as many bytes as it is asked for, not the count, so asking for 3 shows the
// 0xFF behind them.
TEST(HeaderTrailer, BlocksInTheImage) {
    for (int block : {0, 1}) {
        ConfigImage image;
        store_cap_bytes(image, block, {0x1B, 0x40});
        EXPECT_EQ(image[0xD8E + 31 * block], 2);
        EXPECT_EQ(image[0xD8F + 31 * block], 0x1B);
        EXPECT_EQ(image[0xD90 + 31 * block], 0x40);
        EXPECT_EQ(image[0xD91 + 31 * block], 0xFF);
        EXPECT_EQ(cap_text(image, block, 2), "1B40");
        EXPECT_EQ(cap_text(image, block, 3), "1B40FF");
        EXPECT_EQ(image[0xD8E + 31 * (1 - block)], 0xFF);
    }
    ConfigImage image;
    image.copy_in(0xDAE, std::vector<uint8_t>(30, 0x11));
    // Block 1 has 30 data bytes from 0xDAE, two hex digits each, whatever count is asked for.
    EXPECT_EQ(cap_text(image, 1, 255).size(), 60u);  // never past the block
}

// cap_groups_text pairs bare digits into groups and shows an odd last digit as '4_'. Digits past
// the 21 groups are dropped.
TEST(HeaderTrailer, EditingKeepsTheGroups) {
    EXPECT_EQ(cap_groups_text(""), shown({}));
    EXPECT_EQ(cap_groups_text("1B40"), shown({"1B", "40"}));
    EXPECT_EQ(cap_groups_text("1B4"), shown({"1B", "4_"}));
    EXPECT_EQ(cap_groups_text(std::string(50, 'A')).size(), 62u);

    // In every case here the text keeps its length: a digit overwrites a place, and backspace or
    // delete blank it with '_'. After the text come the cursor and a selection's start and length.
    // Separators are skipped, so typing at 1 moves the cursor to 3.
    const std::string two = shown({"1B", "40"});
    const struct {
        const char* what;
        CapEdit edit;
        std::string shown;
        int cursor;
    } cases[] = {
        {"digit at the start", cap_type(shown({}), 0, 0, 0, 'a'), shown({"a_"}), 1},
        {"second digit skips the separator", cap_type(shown({"a_"}), 1, 1, 0, '7'), shown({"a7"}),
         3},
        {"digit on a separator", cap_type(two, 2, 2, 0, 'C'), shown({"1B", "C0"}), 4},
        {"digit over a selection", cap_type(two, 5, 0, 5, 'F'), shown({"F_", "__"}), 1},
        // Behind the last group (a click past the text) the digit follows
        // the digits already there; a full box takes no more.
        {"digit at the end of an empty box", cap_type(shown({}), 62, 62, 0, '1'), shown({"1_"}),
         1},
        {"digit at the end after a half group", cap_type(shown({"1B", "4_"}), 62, 62, 0, '7'),
         shown({"1B", "47"}), 6},
        {"digit at the end after whole groups", cap_type(two, 62, 62, 0, '7'),
         shown({"1B", "40", "7_"}), 7},
        {"digit at the end of a full box", cap_type(cap_groups_text(std::string(42, 'A')), 62, 62,
                                                    0, '1'),
         cap_groups_text(std::string(42, 'A')), 62},
        {"last digit", cap_type(shown({}), 61, 61, 0, '1'), shown({}).replace(61, 1, "1"), 62},
        {"backspace", cap_backspace(two, 5, 5, 0), shown({"1B", "4_"}), 4},
        {"backspace over a separator", cap_backspace(two, 3, 3, 0), shown({"1_", "40"}), 1},
        {"backspace at the start", cap_backspace(two, 0, 0, 0), two, 0},
        {"backspace on a selection", cap_backspace(two, 4, 1, 3), shown({"1_", "_0"}), 1},
        {"delete", cap_delete(two, 3, 3, 0), shown({"1B", "_0"}), 3},
        {"delete on a separator", cap_delete(two, 2, 2, 0), shown({"1B", "_0"}), 2},
        {"delete at the end", cap_delete(two, 62, 62, 0), two, 62},
        {"delete all", cap_delete(two, 62, 0, 62), shown({}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.edit.shown, c.shown) << c.what;
        EXPECT_EQ(c.edit.cursor, c.cursor) << c.what;
    }
}

}  // namespace
}  // namespace vx

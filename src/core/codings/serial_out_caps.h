// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header and trailer characters that the pager sends around each message
// on its serial output. Block b (0 header, 1 trailer) has its length byte at
// 0xD8E + 31b and up to 30 data bytes after it; the program writes at most
// 21 (the entry box's groups), and a length of 0 means none.
//
// The entry box shows 21 groups of two hexadecimal digits separated by ";",
// "_" marking a blank ("1B;0D;__;__; ... __"). A group with one digit and
// one blank is that single digit ("A_" is 0x0A). The first empty group ends
// the bytes; bytes after it are a gap and are not stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/config_image.h"

namespace vx {

inline constexpr int cap_groups = 21;
inline constexpr int cap_block_bytes = 30;
inline constexpr char msg_cap_gap[] = "Do not leave out any blanks when entering the digits.";

constexpr int cap_length_address(int block) { return 0xD8E + 31 * block; }
constexpr int cap_data_address(int block) { return 0xD8F + 31 * block; }

/// The groups of an entry box's text (as shown, blanks included) up to the
/// first empty group, as bytes; nothing when the text has no ";".
std::optional<std::vector<uint8_t>> cap_bytes(std::string_view shown);

/// The groups that hold digits right after an empty group (the gaps), by
/// index; one message is owed to each.
std::vector<int> cap_gaps(std::string_view shown);

/// Writes the bytes and their count into block b.
void store_cap_bytes(ConfigImage& image, int block, const std::vector<uint8_t>& bytes);

/// The first n data bytes of block b as the box takes them ("1B0D").
std::string cap_text(const ConfigImage& image, int block, int n);

// The entry box's text is always all 21 groups: group g at characters 3g and
// 3g + 1, its separator at 3g + 2.

/// The groups filled from the first with the digits, two to a group; the
/// rest blank ("" gives "__;__; ... __"). Digits beyond the groups are cut.
std::string cap_groups_text(std::string_view digits);

/// The box's text and cursor after an editing key.
struct CapEdit {
    std::string shown;
    int cursor;
};
/// A digit typed at the cursor overwrites the digit there and the cursor
/// moves on past the separator; a selection is blanked first.
CapEdit cap_type(std::string_view shown, int cursor, int sel_start, int sel_length, char digit);
/// Backspace blanks the digit before the cursor (or the selection).
CapEdit cap_backspace(std::string_view shown, int cursor, int sel_start, int sel_length);
/// Delete blanks the digit after the cursor (or the selection).
CapEdit cap_delete(std::string_view shown, int cursor, int sel_start, int sel_length);

}  // namespace vx

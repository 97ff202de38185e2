// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each POCSAG function bit (A, B, C, D) of a capcode means to the pager.
// For slot c and function bit f:
//   display      byte 0x390 + 4c + f: 0 STD numeric, 1 PRC numeric, 2 alpha,
//                3 ideographic, 4 tone only, 5 disabled
//   message type byte 0x370 + 4c + f: 0 personal, 1..15 mail drop, 0xFF group
//   priority     bit (c mod 2) * 4 + f of byte 0x32 + c / 2
//   relay        bit (c mod 2) * 4 + f of byte 0xD8A - c / 2
// Two slots share a priority or relay byte: the even slot the low nibble.
// Byte 0xD80 tells the pager whether any relay output is in use at all.

#include <cstdint>
#include <string>

#include "core/image/config_image.h"

namespace vx {

inline constexpr int function_bits = 4;
inline constexpr uint8_t group_type = 0xFF;
/// The dialog's "Group" entry in the message-type list.
inline constexpr int group_type_index = 16;
inline constexpr int relay_summary_address = 0xD80;

constexpr int display_address(int slot, int f) { return 0x390 + 4 * slot + f; }
constexpr int type_address(int slot, int f) { return 0x370 + 4 * slot + f; }

/// One bit of the image.
struct BitPlace {
    int address;
    int bit;
};
constexpr BitPlace priority_place(int slot, int f) { return {0x32 + slot / 2, (slot % 2) * 4 + f}; }
constexpr BitPlace relay_place(int slot, int f) { return {0xD8A - slot / 2, (slot % 2) * 4 + f}; }

bool bit_on(const ConfigImage& image, BitPlace place);
void set_bit(ConfigImage& image, BitPlace place, bool on);

/// 0xD80 = 2 when any relay bit of 0xD87..0xD8A is set, else 0.
void update_relay_summary(ConfigImage& image);

/// The four-letter summary rows of a slot, function bit A first.
/// Display: N P A I T, anything else "-". Type: P for personal, G for group,
/// else the mail drop in hexadecimal. Priority and relay: "v" on, "-" off.
std::string display_row(const ConfigImage& image, int slot);
std::string type_row(const ConfigImage& image, int slot);
std::string priority_row(const ConfigImage& image, int slot);
std::string relay_row(const ConfigImage& image, int slot);

/// The dialog's list entries for a stored byte, or -1 when no entry
/// carries it (a display above 5, a type from 16 to 254).
int display_list_index(uint8_t byte);
int type_list_index(uint8_t byte);
/// The byte that a message-type list entry stores.
uint8_t type_byte_for_index(int index);

}  // namespace vx

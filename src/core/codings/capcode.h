// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's eight capcodes (POCSAG addresses). Slot c has four bytes at
// 0x40 + 4c: the enable bit (bit 0 of the first byte, bound to its check
// box), then the 21-bit capcode: its low three bits are the POCSAG frame,
// the upper 18 bits the address carried in the address codeword.
//   0x41 + 4c: bits 5..7 kept, bits 2..4 frame, bits 0..1 address bits 17..16
//   0x42 + 4c: address bits 15..8
//   0x43 + 4c: address bits 7..0

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/codings/entry_check.h"
#include "core/image/config_image.h"

namespace vx {

inline constexpr int capcode_slots = 8;
inline constexpr uint32_t capcode_max = 2097151;  // 21 bits

inline constexpr char msg_capcode_not_numeric[] = "Please insert a numeric!";
inline constexpr char msg_capcode_range[] = "Please insert a number between 0000007 to 2097151";

/// First byte of slot c's four-byte record.
constexpr int capcode_record(int slot) { return 0x40 + 4 * slot; }

/// The capcode held in a slot.
uint32_t capcode_in_slot(const ConfigImage& image, int slot);

/// Stores a capcode (at most capcode_max) into a slot; the enable byte and
/// bits 5..7 of the second byte keep their values.
void store_capcode(ConfigImage& image, int slot, uint32_t capcode);

/// The capcode as the box shows it: seven digits with leading zeros.
std::string capcode_text(uint32_t capcode);

/// The increase after each write of a batch: the slot's capcode goes up by
/// one and is stored as if typed. The largest capcode stays, and the message
/// that says so is returned ("Capcode 1 > 2097151 so can not be increase!").
std::optional<std::string> raise_capcode(ConfigImage& image, int slot);

/// The check made at every key release: an empty box does nothing, a text
/// that is not a number or a number outside 0..2097151 is refused, any other
/// number is the capcode (rounded to a whole number).
EntryCheck check_capcode_entry(std::string_view text);

}  // namespace vx

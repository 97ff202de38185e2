// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six-byte check trailer that closes each of the pager's configuration
// banks (bytes 0xFFA..0xFFF). Read as three words, high byte first, it holds
// the bank's sum S, S XOR 0x5555 and S XOR 0xAAAA.

#include <array>
#include <cstdint>
#include <span>

#include "core/image/config_image.h"

namespace vx {

/// The byte the write operation sets to 1; left out of the sum and of every
/// comparison with the pager.
inline constexpr int write_mark_at = 0x3E0;

/// Sum of bytes 0..0xFF9 of a bank except 0x3E0, modulo 65536. The block
/// must hold at least the 0xFFA bytes before the trailer.
uint16_t image_sum(std::span<const uint8_t> bank);

/// The trailer bytes for sum s.
std::array<uint8_t, 6> bank_trailer(uint16_t s);

/// The stored sum word (bytes 0xFFA high, 0xFFB low) of a whole bank.
uint16_t stored_sum(std::span<const uint8_t> bank);

/// Whether six trailer bytes are consistent among themselves (the sum is not
/// recomputed). An erased trailer (all 0xFF) is not.
bool trailer_valid(std::span<const uint8_t> trailer);

/// Recomputes the image's trailer from its bytes 0..0xFF9.
void set_bank_trailer(ConfigImage& image);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager shows 7-bit codes in which, for five languages, some ASCII
// positions stand for national letters (as in the national variants of
// ISO 646). The image holds PC characters (Windows-1252); around a write or
// verify the prompt texts are converted to the pager's codes and back.

#include <cstdint>
#include <span>

#include "core/image/config_image.h"

namespace vx {

/// One letter of a national set: the PC character and the pager code that
/// shows it.
struct CharPair {
    uint8_t pc;
    uint8_t pager;
};

/// The pairs of a national character set code (0x03A bits 0..3). English
/// and every code without a national set have none.
std::span<const CharPair> national_pairs(int charset_code);

/// One byte through the pairs of a set; a byte in no pair passes unchanged.
uint8_t to_pager_char(int charset_code, uint8_t code);
uint8_t to_pc_char(int charset_code, uint8_t code);

/// One byte, PC character to pager code, by the map of 0x03A bits 0..3.
uint8_t to_pager_char(const ConfigImage& image, uint8_t code);
/// One byte, pager code to PC character, by the same map.
uint8_t to_pc_char(const ConfigImage& image, uint8_t code);
/// Converts the character bytes of every prompt record in the converted
/// ranges (0x100..0x36B, 0x3B8..0x3DF, 0x540..0x7BF) in place.
void to_pager_charset(ConfigImage& image);
void to_pc_charset(ConfigImage& image);
/// Puts back the character bytes of the converted ranges from original.
/// After a write or verify this undoes to_pager_charset exactly, where
/// to_pc_charset would turn an ASCII character that shares its code with a
/// national letter ("[" and "Ä" in German) into that letter.
void restore_prompt_characters(ConfigImage& image, const ConfigImage& original);

}  // namespace vx

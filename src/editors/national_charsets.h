#pragma once
// The pager shows 7-bit codes in which, for five languages, some ASCII
// positions stand for national letters (as in the national variants of
// ISO 646). The image holds PC characters (Windows-1252); around a write or
// verify the prompt texts are converted to the pager's codes and back.

#include <cstdint>

#include "image/config_image.h"

namespace vx {

/// One byte, PC character to pager code, by the map of 0x03A bits 0..3.
uint8_t to_pager_char(const ConfigImage& image, uint8_t code);
/// One byte, pager code to PC character, by the same map.
uint8_t to_pc_char(const ConfigImage& image, uint8_t code);
/// Converts the character bytes of every prompt record in the converted
/// ranges (0x100..0x36B, 0x3B8..0x3DF, 0x540..0x7BF) in place.
void to_pager_charset(ConfigImage& image);
void to_pc_charset(ConfigImage& image);

}  // namespace vx

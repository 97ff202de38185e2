#pragma once
// The pager's receive frequency and its synthesiser (PLL) registers.
// Image fields (big-endian): PLL N 0x05..0x07, PLL R 0x08..0x0B, N increment
// 0x0C..0x0D, channel spacing 0x0E (kHz) and 0x457 (10 Hz), base frequency
// 0x64..0x67 and working frequency 0x68..0x6B in units of 100 Hz.

#include <array>
#include <cstdint>
#include <string>

#include "image/config_image.h"

namespace vx {

/// One entry of the frequency range list with its factory registers.
struct RangeDefaults {
    const char* text;  // "400-499MHz": characters 1-3 and 5-7 are the bounds in MHz
    std::array<uint8_t, 16> registers;  // 0x00..0x0F
    std::array<uint8_t, 8> frequencies;  // 0x64..0x6B
    uint8_t spacing_rest;                // 0x457
};

const std::array<RangeDefaults, 3>& range_defaults();

/// Lays the factory registers of range index into the image.
void apply_range_defaults(ConfigImage& image, int index);

/// The range index that a base frequency's second byte (0x065) names, or -1.
int range_index_for_base_byte(uint8_t byte65);

}  // namespace vx

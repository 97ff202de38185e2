// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/bank_trailer.h"

#include <stdexcept>

namespace vx {

// Adds bytes 0..trailer_start-1 one at a time, skipping write_mark_at. The uint16_t cast after
// each addition keeps the running sum modulo 65536. A block shorter than trailer_start throws.
uint16_t image_sum(std::span<const uint8_t> bank) {
    if (bank.size() < size_t(trailer_start)) throw std::invalid_argument("image_sum: short bank");
    uint16_t s = 0;
    for (int i = 0; i < trailer_start; ++i)
        if (i != write_mark_at) s = uint16_t(s + bank[i]);
    return s;
}

// For s = 0x1234 the trailer bytes are 12 34 47 61 B8 9E.
std::array<uint8_t, 6> bank_trailer(uint16_t s) {
    const uint16_t w2 = s ^ 0x5555;
    const uint16_t w3 = s ^ 0xAAAA;
    return {uint8_t(s >> 8), uint8_t(s & 0xFF), uint8_t(w2 >> 8),
            uint8_t(w2 & 0xFF), uint8_t(w3 >> 8), uint8_t(w3 & 0xFF)};
}

// Reads the sum word as stored, without checking it against the bank's bytes.
uint16_t stored_sum(std::span<const uint8_t> bank) {
    if (bank.size() < size_t(bank_size)) throw std::invalid_argument("stored_sum: short bank");
    return uint16_t((bank[trailer_start] << 8) | bank[trailer_start + 1]);
}

bool trailer_valid(std::span<const uint8_t> t) {
    if (t.size() < 6) return false;
    const uint16_t w1 = uint16_t((t[0] << 8) | t[1]);
    const uint16_t w2 = uint16_t((t[2] << 8) | t[3]);
    const uint16_t w3 = uint16_t((t[4] << 8) | t[5]);
    return w1 == (w2 ^ 0x5555) && w1 == (w3 ^ 0xAAAA);
}

// Run this after every other change to bytes 0..0xFF9, because the trailer is computed from them.
void set_bank_trailer(ConfigImage& image) {
    const auto t = bank_trailer(image_sum(image.bytes()));
    image.copy_in(trailer_start, t);
}

}  // namespace vx

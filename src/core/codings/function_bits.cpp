// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/function_bits.h"

#include <cstdio>

namespace vx {

// Reads a one-bit field at place.bit of place.address. The result is true only when that bit reads
// back as 1.
bool bit_on(const ConfigImage& image, BitPlace place) {
    return image.get_bits(place.address, place.bit, 1) == 1;
}

void set_bit(ConfigImage& image, BitPlace place, bool on) {
    image.set_bits(place.address, place.bit, on ? 1 : 0, 1);
}

// Scans the four relay bytes 0xD87..0xD8A, and the || stops reading at the first nonzero byte.
// Example: only 0xD89 = 0x01 gives 2 at 0xD80, while all four zero give 0.
void update_relay_summary(ConfigImage& image) {
    bool any = false;
    for (int a = 0xD87; a <= 0xD8A; ++a) any = any || image[a] != 0;
    image[relay_summary_address] = any ? 2 : 0;
}

namespace {

// Codes 0..4 index "NPAIT". Code 5 (disabled) and any higher byte show as "-".
std::string display_letter(uint8_t byte) {
    static const char letters[] = "NPAIT";
    return byte < 5 ? std::string(1, letters[byte]) : "-";
}

// Personal and group get letters, and every other byte prints in uppercase hex: mail drop 10 shows
// "A" and 0x20 shows "20". hex[4] holds two digits and the terminator.
std::string type_letter(uint8_t byte) {
    if (byte == 0) return "P";
    if (byte == group_type) return "G";
    char hex[4];
    std::snprintf(hex, sizeof hex, "%X", byte);
    return hex;
}

// Calls letter once per function bit, from f = 0 (A) to 3 (D), and concatenates the results in
// that order.
template <class Letter>
std::string row(int slot, Letter letter) {
    std::string r;
    for (int f = 0; f < function_bits; ++f) r += letter(slot, f);
    return r;
}

}  // namespace

std::string display_row(const ConfigImage& image, int slot) {
    return row(slot, [&](int c, int f) { return display_letter(image[display_address(c, f)]); });
}

std::string type_row(const ConfigImage& image, int slot) {
    return row(slot, [&](int c, int f) { return type_letter(image[type_address(c, f)]); });
}

std::string priority_row(const ConfigImage& image, int slot) {
    return row(slot, [&](int c, int f) {
        return std::string(bit_on(image, priority_place(c, f)) ? "v" : "-");
    });
}

std::string relay_row(const ConfigImage& image, int slot) {
    return row(slot, [&](int c, int f) {
        return std::string(bit_on(image, relay_place(c, f)) ? "v" : "-");
    });
}

// Unlike display_letter, byte 5 still has a list entry here, so only bytes above 5 give -1.
int display_list_index(uint8_t byte) { return byte <= 5 ? byte : -1; }

int type_list_index(uint8_t byte) {
    if (byte == group_type) return group_type_index;
    return byte < group_type_index ? byte : -1;
}

// Reverses type_list_index for valid entries: 16 becomes 0xFF and 0..15 pass through.
uint8_t type_byte_for_index(int index) {
    return index == group_type_index ? group_type : static_cast<uint8_t>(index);
}

}  // namespace vx

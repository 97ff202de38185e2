// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/pager_options.h"

namespace vx {

std::optional<int> battery_level_index(uint8_t code) {
    for (size_t i = 0; i < battery_level_codes.size(); ++i)
        if (battery_level_codes[i] == code) return int(i);
    return std::nullopt;
}

// Compares the raw voltage codes strictly, so two equal levels fail.
bool battery_levels_in_order(const ConfigImage& image) {
    const int low = image[battery_level_address], medium = image[battery_level_address + 1],
              high = image[battery_level_address + 2];
    return low < medium && medium < high;
}

void apply_sequential_lockout(ConfigImage& image, int index) {
    // Bit 3 switches the lockout on, bit 2 selects the longest time, and
    // bits 0..1 choose among the four shorter ones.
    image.set_bits(0x03C, 3, index == 0 ? 0 : 1, 1);
    // Every entry but 5 clears bit 2.
    image.set_bits(0x03C, 2, index == 5 ? 1 : 0, 1);
    // Entries 1..4 store index - 1 in bits 0..1. Entry 3 gives bit 3 = 1, bit 2 = 0 and bits 0..1
    // = 2. Entries 0 and 5 leave bits 0..1 as stored.
    if (index >= 1 && index <= 4) image.set_bits(0x03C, 0, static_cast<uint8_t>(index - 1), 2);
}

void apply_out_of_service(ConfigImage& image, int index) {
    image.set_bits(0x03D, 3, index == 0 ? 0 : 1, 1);
    // Entries 1..4 store index - 1 in bits 1..2. Entry 0 clears bit 3 and keeps bits 1..2.
    if (index >= 1) image.set_bits(0x03D, 1, static_cast<uint8_t>(index - 1), 2);
}

int sequential_lockout_index(const ConfigImage& image) {
    // Bit 2 is tested before bit 3, so a set bit 2 reads as entry 5 even when the lockout bit is
    // clear.
    if (image.get_bits(0x03C, 2, 1)) return 5;
    if (image.get_bits(0x03C, 3, 1)) return image.get_bits(0x03C, 0, 2) + 1;
    return 0;
}

int out_of_service_index(const ConfigImage& image) {
    return image.get_bits(0x03D, 3, 1) ? image.get_bits(0x03D, 1, 2) + 1 : 0;
}

std::array<bool, menu_items> menu_items_switched_off(const ConfigImage& image) {
    std::array<bool, menu_items> off;
    off.fill(true);
    // Each code 7..13 found in any of the seven slots marks its item as offered. Empty slots,
    // other codes and duplicates change nothing.
    for (int a = 0x078; a < 0x078 + menu_items; ++a) {
        const int code = image[a];
        if (code >= first_menu_code && code < first_menu_code + menu_items)
            off[code - first_menu_code] = false;
    }
    return off;
}

// Integer division: 0..149 reads as not rechargeable and 150..255 as rechargeable.
bool is_rechargeable(const ConfigImage& image) { return image[rechargeable_address] / 150 == 1; }

void store_rechargeable(ConfigImage& image, bool rechargeable) {
    image[rechargeable_address] = rechargeable ? 150 : 0;
}

void pack_menu_items(ConfigImage& image, const std::array<bool, menu_items>& switched_off) {
    // Fills slots from 0x07E downward, highest code first, so the list ends up ascending and
    // packed at the end. Afterwards slot is the last free index, or -1 when all seven items are
    // offered.
    int slot = menu_items - 1;
    for (int k = menu_items - 1; k >= 0; --k)
        if (!switched_off[k]) image[0x078 + slot--] = static_cast<uint8_t>(first_menu_code + k);
    // Example: with items 0 and 3 off, codes 8, 9, 11, 12 and 13 land in 0x07A..0x07E and slot
    // ends at 1. Bit 5 is set and 0x078..0x079 get 32.
    image.set_bits(0x03D, 5, slot >= 0 ? 1 : 0, 1);
    for (; slot >= 0; --slot) image[0x078 + slot] = empty_menu_slot;
}

void store_lamp_marker(ConfigImage& image, bool lamp_on) {
    image[lamp_marker_address] = lamp_on ? 16 : 32;
}

}  // namespace vx

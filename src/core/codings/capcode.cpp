// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/capcode.h"

#include <cstdio>

#include "core/codings/numeric_entry.h"

namespace vx {

// Example: bytes 0x0D 0x12 0x34 give address 0x11234 (bit 16 comes from 0x0D & 3) and frame 3
// (bits 2..4 of 0x0D), so the capcode is 0x11234 << 3 | 3 = 0x891A3.
uint32_t capcode_in_slot(const ConfigImage& image, int slot) {
    const int r = capcode_record(slot);
    const uint32_t b1 = image[r + 1], b2 = image[r + 2], b3 = image[r + 3];
    const uint32_t address = (b1 & 3) << 16 | b2 << 8 | b3;
    const uint32_t frame = (b1 >> 2) & 7;
    return address << 3 | frame;
}

void store_capcode(ConfigImage& image, int slot, uint32_t capcode) {
    const int r = capcode_record(slot);
    // The mask 0xE0 keeps bits 5..7, the frame goes to bits 2..4, and capcode >> 19 puts address
    // bits 17..16 in bits 0..1. The byte casts on the next lines drop the higher bits.
    image[r + 1] = static_cast<uint8_t>((image[r + 1] & 0xE0) | (capcode & 7) << 2 | capcode >> 19);
    image[r + 2] = static_cast<uint8_t>(capcode >> 11);
    image[r + 3] = static_cast<uint8_t>(capcode >> 3);
}

std::string capcode_text(uint32_t capcode) {
    char text[16];
    std::snprintf(text, sizeof text, "%07u", static_cast<unsigned>(capcode));
    return text;
}

EntryCheck check_capcode_entry(std::string_view text) {
    if (text.empty()) return EntryCheck::empty();
    const auto number = parse_number(text);
    if (!number) return EntryCheck::refused(msg_capcode_not_numeric);
    // The bounds are checked on the unrounded number, so 2097151.4 passes and rounds to 2097151,
    // while -0.2 is refused.
    if (*number < 0 || *number > capcode_max) return EntryCheck::refused(msg_capcode_range);
    return EntryCheck::accepted(*round_to_int32(*number));
}

std::optional<std::string> raise_capcode(ConfigImage& image, int slot) {
    const uint32_t capcode = capcode_in_slot(image, slot);
    // The slot is shown one-based, so slot 0 reports "Capcode 1".
    if (capcode >= capcode_max)
        return "Capcode " + std::to_string(slot + 1) + " > 2097151 so can not be increase!";
    store_capcode(image, slot, capcode + 1);
    return std::nullopt;
}

}  // namespace vx

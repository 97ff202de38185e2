// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan/row_readback.h"

#include <algorithm>
#include <vector>

#include "core/codings/capcode.h"

namespace vx {

namespace {

// The capcodes of each slot whose record has bit 0 set, in slot order; a capcode switched on in
// two slots appears twice.
std::vector<uint32_t> switched_on_capcodes(const ConfigImage& image) {
    std::vector<uint32_t> out;
    for (int slot = 0; slot < capcode_slots; ++slot)
        if (image.get_bits(capcode_record(slot), 0, 1)) out.push_back(capcode_in_slot(image, slot));
    return out;
}

}  // namespace

std::optional<QString> row_found_in_banks(const ConfigImage& row_image, std::span<const uint8_t> bank0,
                                          std::span<const uint8_t> bank1) {
    const std::vector<uint32_t> wanted = switched_on_capcodes(row_image);
    const std::span<const uint8_t> banks[2] = {bank0, bank1};
    for (int b = 0; b < 2; ++b) {
        ConfigImage held;
        // A bank is read as an image of its own from offset 0; bytes past bank_size are left out,
        // and a shorter span fills only the front.
        held.copy_in(0, banks[b].first(std::min<size_t>(banks[b].size(), bank_size)));
        // The first match is reported, bank 0 before bank 1.
        for (uint32_t capcode : switched_on_capcodes(held))
            if (std::find(wanted.begin(), wanted.end(), capcode) != wanted.end())
                return QString("capcode %1 in bank %2").arg(QString::fromStdString(capcode_text(capcode))).arg(b);
    }
    // Also reached when the row switches on no capcode at all.
    return std::nullopt;
}

}  // namespace vx

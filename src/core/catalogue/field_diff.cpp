// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/field_diff.h"

#include "core/catalogue/field_values.h"

namespace vx {

ImageDiff diff_images(const ConfigImage& before, const ConfigImage& after, int count) {
    ImageDiff d;
    for (const Field& f : field_catalogue()) {
        if (f.address >= count) continue;
        std::string a = show_value(f, before), b = show_value(f, after);
        if (a != b) d.fields.push_back({&f, std::move(a), std::move(b)});
    }
    const std::vector<uint8_t> free_before = uncovered_bits(before);
    const std::vector<uint8_t> free_after = uncovered_bits(after);
    for (int i = 0; i < count; ++i) {
        // A bit that a setting holds in either image is that setting's: a
        // prompt made longer takes bytes that were free before, and its row
        // tells them already.
        const uint8_t free = free_before[size_t(i)] & free_after[size_t(i)];
        if ((before[i] ^ after[i]) & free) d.bytes.push_back({i, before[i], after[i]});
    }
    return d;
}

}  // namespace vx

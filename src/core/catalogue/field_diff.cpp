// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/field_diff.h"

#include <algorithm>
#include <cstdio>

#include "core/catalogue/field_values.h"
#include "core/image/prompt_record.h"

namespace vx {

namespace {

/// The bytes a field may cover from its address on, whatever its image
/// holds (a prompt record's length byte or the serial header's decide how
/// far it reaches in one image).
int field_extent(const Field& f) {
    switch (f.coding) {
        case Coding::Capcode: return 3;
        case Coding::PromptText: return 2 + prompt_text_max;
        default: return f.size;
    }
}

/// The bits of a field in either image, byte by byte over its extent.
struct FieldBits {
    int from = 0;
    std::vector<uint8_t> mask;
};

/// A field's bits as raw hexadecimal: the value of a bit-field, the bytes
/// of a wider field ("20 41 42").
std::string raw_text(const Field& f, const ConfigImage& image, const FieldBits& bits) {
    char buf[8];
    if (f.size == 1 && f.coding != Coding::PromptText && f.coding != Coding::Capcode) {
        std::snprintf(buf, sizeof buf, "0x%02X", unsigned(f.value(image)));
        return buf;
    }
    std::string out;
    for (size_t i = 0; i < bits.mask.size(); ++i) {
        if (!bits.mask[i]) continue;
        std::snprintf(buf, sizeof buf, "%02X", unsigned(image[bits.from + int(i)] & bits.mask[i]));
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

}  // namespace

ImageDiff diff_images(const ConfigImage& before, const ConfigImage& after, int count) {
    ImageDiff d;
    std::vector<uint8_t> masks(image_size, 0);
    for (const Field& f : field_catalogue()) {
        if (f.address >= count) continue;
        // The field's bits are what is compared: two values that read alike
        // (a volume byte 0x04 and 0x05 both show "5") still differ.
        mark_covered(f, before, masks);
        mark_covered(f, after, masks);
        FieldBits bits;
        bits.from = f.address;
        const int end = std::min({f.address + field_extent(f), count, image_size});
        bool differs = false;
        for (int a = f.address; a < end; ++a) {
            bits.mask.push_back(masks[size_t(a)]);
            differs = differs || ((before[a] ^ after[a]) & masks[size_t(a)]);
            masks[size_t(a)] = 0;
        }
        if (!differs) continue;
        std::string a = show_value(f, before), b = show_value(f, after);
        if (a == b) {
            // Shown alike: the raw bits beside the texts tell them apart.
            a += " [" + raw_text(f, before, bits) + "]";
            b += " [" + raw_text(f, after, bits) + "]";
        }
        d.fields.push_back({&f, std::move(a), std::move(b)});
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

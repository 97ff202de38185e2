// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What differs between two images, by setting: the fields whose values
// differ, with both values as a person reads them, and the bytes that no
// field covers, by address.

#include <string>
#include <vector>

#include "core/catalogue/field_catalogue.h"

namespace vx {

struct FieldChange {
    const Field* field;
    std::string before, after;
};

struct ByteChange {
    int address;
    uint8_t before, after;
};

struct ImageDiff {
    std::vector<FieldChange> fields;
    std::vector<ByteChange> bytes;
    bool empty() const { return fields.empty() && bytes.empty(); }
};

/// The differences from before to after over the first count bytes (the
/// whole image, or a bank's 4096).
ImageDiff diff_images(const ConfigImage& before, const ConfigImage& after,
                      int count = image_size);

}  // namespace vx

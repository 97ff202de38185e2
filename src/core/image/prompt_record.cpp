// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/prompt_record.h"

#include <stdexcept>

namespace vx {

PromptRecord prompt_record(uint8_t attribute, std::string_view text) {
    // Longer text throws before any record exists; exactly 18 characters fill bytes 2..19 with no
    // padding.
    if (text.size() > prompt_text_max) throw std::length_error("prompt text over 18 characters");
    PromptRecord r;
    // Spaces pad whatever the text leaves, while byte 1 holds the real length, so "OK" gives 2
    // followed by sixteen spaces.
    r.fill(0x20);
    r[0] = attribute;
    r[1] = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i) r[2 + i] = static_cast<uint8_t>(text[i]);
    return r;
}

std::vector<uint8_t> prompt_table(std::initializer_list<PromptRecord> records) {
    std::vector<uint8_t> out;
    out.reserve(records.size() * prompt_record_size);
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/languages.h"

namespace vx {

std::optional<int> language_index_for_code(int code) {
    // Codes 0 and 1 fall back to the English entry before the search runs; code 2 is found at
    // index 0 by the search anyway.
    if (code == 0 || code == 1) return 0;
    for (size_t i = 0; i < language_codes.size(); ++i)
        if (language_codes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> logo_index_for_code(int code) {
    // Only code 1 needs this case, because code 0 is entry 0 itself.
    if (code == 1) return 0;
    for (size_t i = 0; i < logo_font_codes.size(); ++i)
        if (logo_font_codes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

void apply_logo_font(ConfigImage& image, int list_index) {
    // at() throws std::out_of_range for an index outside 0..6.
    logo_font_field.set(image, static_cast<uint8_t>(logo_font_codes.at(size_t(list_index))));
}

int source_prompt_index(const ConfigImage& image) {
    // Off gives 0. On adds one to the order bit, so backward (1) gives 2.
    return source_on_field.get(image) == 1 ? source_order_field.get(image) + 1 : 0;
}

void apply_source_prompt_index(ConfigImage& image, int list_index) {
    // Disable clears only the on bit, so bit 5 keeps its stored order.
    if (list_index == 0) {
        source_on_field.set(image, 0);
        return;
    }
    source_on_field.set(image, 1);
    source_order_field.set(image, static_cast<uint8_t>(list_index - 1));
}

}  // namespace vx

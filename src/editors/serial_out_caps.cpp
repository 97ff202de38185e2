/*
 * Turns the shown text of a cap entry, such as "1B;2C;__;41", into hex byte groups split by ';'.
 * The bytes are stored with their count in a cap block of the image, and a block is turned back
 * into text by hex_byte_text. A group of two blanks, "__", marks the end of the bytes.
 */
#include "editors/serial_out_caps.h"

#include <algorithm>

#include "editors/serial_out.h"

namespace vx {

namespace {

constexpr std::string_view empty_group = "__";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits at each ';', and the text after the last ';' is a group too, so "1B;" gives "1B" and an
// empty group.
std::vector<std::string_view> groups_of(std::string_view shown) {
    std::vector<std::string_view> groups;
    size_t start = 0;
    for (;;) {
        const size_t end = shown.find(';', start);
        groups.push_back(shown.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return groups;
}

// A group without its blanks, read as hexadecimal; nothing when it holds no
// digit or something else.
std::optional<uint8_t> group_byte(std::string_view group) {
    std::string digits;
    for (char c : group)
        if (c != '_') digits += c;
    // Only one or two digits are read: "_A" gives 0x0A, while "" and "123" give nothing.
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    const auto v = parse_hex(digits);
    if (!v) return std::nullopt;
    return static_cast<uint8_t>(*v);
}

}  // namespace

std::optional<std::vector<uint8_t>> cap_bytes(std::string_view shown) {
    shown = trimmed(shown);
    // Text without any ';' gives nothing, unlike text whose first group is blank, which gives an
    // empty list of bytes.
    if (shown.find(';') == std::string_view::npos) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::string_view g : groups_of(shown)) {
        // For "1B;2C;__;41" this gives 0x1B and 0x2C and stops at the blank group, so 41 is left
        // out; at most cap_groups bytes are kept.
        if (g == empty_group || bytes.size() == cap_groups) break;
        const auto byte = group_byte(g);
        if (!byte) break;  // the mask lets nothing else in; end the bytes here
        bytes.push_back(*byte);
    }
    return bytes;
}

std::vector<int> cap_gaps(std::string_view shown) {
    const auto groups = groups_of(trimmed(shown));
    std::vector<int> gaps;
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i] != empty_group && groups[i - 1] == empty_group) gaps.push_back(int(i));
    return gaps;
}

void store_cap_bytes(ConfigImage& image, int block, const std::vector<uint8_t>& bytes) {
    image.copy_in(cap_data_address(block), bytes);
    // The length byte holds the count modulo 256.
    image[cap_length_address(block)] = static_cast<uint8_t>(bytes.size());
}

std::string cap_text(const ConfigImage& image, int block, int n) {
    std::string text;
    // n is capped at the block size; a zero or negative n gives an empty text.
    for (int i = 0; i < std::min(n, cap_block_bytes); ++i)
        text += hex_byte_text(image[cap_data_address(block) + i]);
    return text;
}

}  // namespace vx

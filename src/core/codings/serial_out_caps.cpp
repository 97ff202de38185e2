// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/serial_out_caps.h"

#include <algorithm>

#include "core/codings/serial_out.h"

namespace vx {

namespace {

constexpr std::string_view empty_group = "__";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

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
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    const auto v = parse_hex(digits);
    if (!v) return std::nullopt;
    return static_cast<uint8_t>(*v);
}

}  // namespace

std::optional<std::vector<uint8_t>> cap_bytes(std::string_view shown) {
    shown = trimmed(shown);
    if (shown.find(';') == std::string_view::npos) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::string_view g : groups_of(shown)) {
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
    image[cap_length_address(block)] = static_cast<uint8_t>(bytes.size());
}

std::string cap_text(const ConfigImage& image, int block, int n) {
    std::string text;
    for (int i = 0; i < std::min(n, cap_block_bytes); ++i)
        text += hex_byte_text(image[cap_data_address(block) + i]);
    return text;
}

namespace {

constexpr int shown_length = 3 * cap_groups - 1;

bool separator_at(int i) { return i % 3 == 2; }

// Blanks the digits of a selection; the cursor goes to its start.
CapEdit blank_selection(std::string_view shown, int sel_start, int sel_length) {
    std::string s(shown);
    for (int i = sel_start; i < sel_start + sel_length && i < int(s.size()); ++i)
        if (!separator_at(i)) s[i] = '_';
    return {s, sel_start};
}

// Where typing goes on after the last digit of the box (0 when it has none).
int after_last_digit(std::string_view shown) {
    int at = int(std::min<size_t>(shown.size(), size_t(shown_length)));
    while (at > 0 && (shown[size_t(at - 1)] == '_' || separator_at(at - 1))) --at;
    return at;
}

}  // namespace

std::string cap_groups_text(std::string_view digits) {
    std::string s;
    for (int g = 0; g < cap_groups; ++g) {
        if (g) s += ';';
        for (int k = 0; k < 2; ++k) {
            const size_t i = size_t(2 * g + k);
            s += i < digits.size() ? digits[i] : '_';
        }
    }
    return s;
}

CapEdit cap_type(std::string_view shown, int cursor, int sel_start, int sel_length, char digit) {
    CapEdit e = sel_length > 0 ? blank_selection(shown, sel_start, sel_length)
                               : CapEdit{std::string(shown), cursor};
    // A click behind the groups leaves the cursor past the last one, where
    // no digit fits: the digit goes after the digits already typed instead
    // of being lost without a word.
    if (e.cursor >= shown_length) e.cursor = after_last_digit(e.shown);
    if (e.cursor < shown_length && separator_at(e.cursor)) ++e.cursor;
    if (e.cursor >= shown_length || e.cursor >= int(e.shown.size())) return e;
    e.shown[e.cursor++] = digit;
    if (e.cursor < shown_length && separator_at(e.cursor)) ++e.cursor;
    return e;
}

CapEdit cap_backspace(std::string_view shown, int cursor, int sel_start, int sel_length) {
    if (sel_length > 0) return blank_selection(shown, sel_start, sel_length);
    CapEdit e{std::string(shown), cursor};
    if (e.cursor > 0 && separator_at(e.cursor - 1)) --e.cursor;
    if (e.cursor <= 0 || e.cursor > int(e.shown.size())) return e;
    e.shown[--e.cursor] = '_';
    return e;
}

CapEdit cap_delete(std::string_view shown, int cursor, int sel_start, int sel_length) {
    if (sel_length > 0) return blank_selection(shown, sel_start, sel_length);
    CapEdit e{std::string(shown), cursor};
    int at = separator_at(cursor) ? cursor + 1 : cursor;
    if (at < int(e.shown.size())) e.shown[at] = '_';
    return e;
}

}  // namespace vx

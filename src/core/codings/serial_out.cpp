// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codings/serial_out.h"

#include <cstdio>

#include "core/codings/numeric_entry.h"

namespace vx {

std::optional<int> baud_index(uint8_t code) {
    for (size_t i = 0; i < baud_codes.size(); ++i)
        if (baud_codes[i] == code) return int(i);
    return std::nullopt;
}

int parity_index(uint8_t line_format) {
    // When bit 6 is clear the result is "None" (0). Otherwise bit 5 chooses Odd (1) or Even (2).
    // For example, 0xA5 has bit 6 clear, so it gives 0.
    if ((line_format >> 6 & 1) == 0) return 0;
    return 1 + (line_format >> 5 & 1);
}

void apply_parity(ConfigImage& image, int index) {
    image.set_bits(line_format_address, 6, index == 0 ? 0 : 1, 1);
    // For "None" bit 5 is left as it was, since parity_index ignores it while bit 6 is clear.
    if (index != 0) image.set_bits(line_format_address, 5, index == 2 ? 1 : 0, 1);
}

// Only bits 0..2 are compared, so 4 gives 7 bits and every other code, 5 included, gives 8 bits.
int data_bits_index(uint8_t line_format) { return (line_format & 7) == 4 ? 0 : 1; }

void apply_data_bits(ConfigImage& image, int index) {
    image.set_bits(line_format_address, 0, index == 0 ? 4 : 5, 4);
}

int stop_bits_index(uint8_t line_format) { return line_format >> 4 & 1; }

void apply_stop_bits(ConfigImage& image, int index) {
    image.set_bits(line_format_address, 4, static_cast<uint8_t>(index), 1);
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<uint32_t> parse_hex(std::string_view text) {
    // More than eight digits is refused before reading, so the 4-bit shifts never lose digits. (c
    // | 0x20) lowers a capital letter, so 'B' and 'b' both give 11.
    if (text.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        if (!is_hex_digit(c)) return std::nullopt;
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return v;
}

std::string hex_byte_text(uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

EntryCheck check_end_code_entry(std::string_view text) {
    if (text.empty()) return EntryCheck::empty();
    const auto v = parse_hex(text);
    // For example, "80" reads as 128, which is above 0x7F and gets the same message as a
    // non-hexadecimal text.
    if (!v || *v > max_end_code) return EntryCheck::refused(msg_end_code_range);
    return EntryCheck::accepted(static_cast<int32_t>(*v));
}

EntryCheck check_line_length_typing(std::string_view text) {
    if (!text.empty() && !parse_number(text)) return EntryCheck::refused(msg_decimal_numeric);
    // A text that is accepted while typing still returns empty, so no value is taken before the
    // box is left.
    return EntryCheck::empty();
}

EntryCheck check_line_length_entry(std::string_view text) {
    if (text.empty()) return EntryCheck::empty();
    const auto number = parse_number(text);
    if (!number) return EntryCheck::refused(msg_decimal_numeric);
    // The length is a byte: a number that rounds beyond it cannot be stored.
    const auto length = round_to_int32(*number);
    if (*number < 0 || !length || *length < 0 || *length > 255)
        return EntryCheck::refused(msg_line_length_range);
    return EntryCheck::accepted(*length);
}

bool is_line_length(int length) { return length >= 1 && length <= 254; }

int line_length_to_offer(const ConfigImage& image) {
    const int stored = image[line_length_address];
    // A stored 0 or 0xFF means no line feed, so 20 is offered in their place.
    return stored != 0 && stored != 0xFF ? stored : 20;
}

void apply_serial_output_defaults(ConfigImage& image) {
    // 0xFF marks an erased byte. 25 is the 9600 bps divisor, and 0xA5 holds data code 5 (8 bits)
    // with bits 4 and 6 clear (one stop bit, no parity).
    if (image[baud_code_address] == 0xFF) image[baud_code_address] = 25;
    if (image[line_format_address] == 0xFF) image[line_format_address] = 0xA5;
}

}  // namespace vx

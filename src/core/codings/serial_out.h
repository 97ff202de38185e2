// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the pager passes received messages on through its own serial port.
//   0x456 bit 2  serial output off (1) / on (0)
//   0x456 bit 4  date before the time string (1 = on)
//   0x456 bit 5  time string before the message (0 = on)
//   0x456 bit 6  RTS control (0 = on)
//   0x03B bit 3  date order (0 DD/MM/YY, 1 MM/DD/YY); also the pager's own
//                date display order
//   0xD84        line format: bits 0..3 data bits code (4 = 7 bits, 5 = 8
//                bits; read from bits 0..2), bit 4 two stop bits, bit 5 even
//                parity, bit 6 parity on, bit 7 left alone
//   0xD85        baud-rate divisor code
//   0xD86        line length for the automatic line feed (0 or 0xFF: none)
//   0xD8C        ending code 0x00..0x7F (0xFF: none)

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/codings/entry_check.h"
#include "core/image/config_image.h"

namespace vx {

inline constexpr int serial_flags_address = 0x456;
/// The date order of the serial output, which is the pager's own date
/// display order as well.
inline constexpr BitField date_order_field{0x03B, 3, 1};
inline constexpr int line_format_address = 0xD84;
inline constexpr int baud_code_address = 0xD85;
inline constexpr int line_length_address = 0xD86;
inline constexpr int end_code_address = 0xD8C;
inline constexpr uint8_t no_end_code = 0xFF;
inline constexpr uint8_t max_end_code = 0x7F;

inline constexpr char msg_hex_keys[] = "Please input A ~ F or a ~ f or 0 ~ 9 only!";
inline constexpr char msg_end_code_range[] = "Please input a number between 0 to Hex(7F) !";
inline constexpr char msg_line_length_range[] = "Please insert a number between 0 to 255";

/// Baud list "2400 bps", "4800 bps", "9600 bps", "19200 bps": the divisor codes.
inline constexpr std::array<uint8_t, 4> baud_codes{104, 52, 25, 12};
std::optional<int> baud_index(uint8_t code);

/// Parity list "None", "Odd", "Even".
int parity_index(uint8_t line_format);
void apply_parity(ConfigImage& image, int index);
/// Data bits list "7 bits", "8 bits".
int data_bits_index(uint8_t line_format);
void apply_data_bits(ConfigImage& image, int index);
/// Stop bits list "One", "Two".
int stop_bits_index(uint8_t line_format);
void apply_stop_bits(ConfigImage& image, int index);

bool is_hex_digit(char c);
/// Hexadecimal digits only (at most eight); an empty text reads as 0.
std::optional<uint32_t> parse_hex(std::string_view text);
/// A byte as two upper-case hexadecimal digits ("0A").
std::string hex_byte_text(uint8_t byte);

/// The ending-code box on leaving: an empty box does nothing; 0..7F is the
/// code; anything else (too large, too long, not hexadecimal) is refused.
EntryCheck check_end_code_entry(std::string_view text);

/// The line-length box at a key release: only a text that is not a number
/// is refused.
EntryCheck check_line_length_typing(std::string_view text);
/// The line-length box on leaving: an empty box does nothing; a number is
/// rounded to a whole number and must lie in 0..255 (0 and 255 switch the
/// line feed off).
EntryCheck check_line_length_entry(std::string_view text);
/// A length that "Line length" can offer: 1..254.
bool is_line_length(int length);
/// The line length "Line length" offers after a load: the stored one, or 20.
int line_length_to_offer(const ConfigImage& image);
/// Erased line parameters become 9600 bps, 8 data bits, no parity, one
/// stop bit (a loaded image and a table file both get them).
void apply_serial_output_defaults(ConfigImage& image);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pager prompt record: 20 bytes of the image. Byte 0 is the attribute
// (bits 0..3: blanks the pager shows before the text, bits 4..7: display
// attribute owned by the pager), byte 1 the text length, bytes 2..19 the
// characters, padded with spaces in the factory tables.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr int prompt_record_size = 20;
inline constexpr int prompt_text_max = 18;

using PromptRecord = std::array<uint8_t, prompt_record_size>;

/// A factory record: attribute, length = characters of text, text padded
/// with spaces. Characters are single bytes (Windows-1252 above 0x7F).
PromptRecord prompt_record(uint8_t attribute, std::string_view text);

/// Concatenates records into one table of 20 bytes each.
std::vector<uint8_t> prompt_table(std::initializer_list<PromptRecord> records);

}  // namespace vx

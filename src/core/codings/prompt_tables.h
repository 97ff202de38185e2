// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's prompt texts in each language it can show: the 31 records of
// 0x100..0x36B, the FLASH ONLY record of 0x0A0 and, for French and German,
// the history pair of 0x3B8..0x3DF. Characters above 0x7F are Windows-1252
// bytes, as the image holds them.

#include <cstdint>
#include <optional>
#include <span>

namespace vx {

/// 0x100..0x36B in Spanish, French and German (English is default_prompts).
std::span<const uint8_t, 620> prompts_spanish();
std::span<const uint8_t, 620> prompts_french();
std::span<const uint8_t, 620> prompts_german();

/// The FLASH ONLY record of 0x0A0 in each language that has its own.
std::span<const uint8_t, 20> flash_english();
std::span<const uint8_t, 20> flash_spanish();
std::span<const uint8_t, 20> flash_french();
std::span<const uint8_t, 20> flash_german();

/// SET HISTORY and HISTORY SET (0x3B8 and 0x3CC) in French and German.
std::span<const uint8_t, 40> history_french();
std::span<const uint8_t, 40> history_german();

/// What one item of the prompt language list lays into the image.
struct LanguageTables {
    int code;                                   // 0x03A and 0x03E bits 0..3
    std::span<const uint8_t, 620> prompts;      // for 0x100..0x36B
    std::span<const uint8_t, 20> flash;         // for 0x0A0..0x0B3
    std::optional<std::span<const uint8_t, 40>> history;  // for 0x3B8..0x3DF
};

/// The tables of cboLng item index (0 English, 1 Spanish, 2 French,
/// 3 German, 4 Danish, 5 Swedish; Danish and Swedish use the English
/// texts). Throws std::out_of_range for another index.
LanguageTables language_tables(int list_index);

}  // namespace vx

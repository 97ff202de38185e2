// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing the pager's prompt records: the text a field shows for a record,
// storing an edited text back, the alignment buttons, the default button and
// the prompt language list. Texts here are PC bytes (Windows-1252), one byte
// per character, exactly as the image holds them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/image/config_image.h"

namespace vx {

/// The power-up logo record; 0x03B bits 0..1 say whether the pager shows it.
inline constexpr int logo_record_at = 0x100;
inline constexpr int flash_only_at = 0x0A0;
inline constexpr int history_pair_at = 0x3B8;

/// What the user is told when an edited text does not fit its record.
inline constexpr const char* prompt_too_long_message =
    "Can not exceed 18 characters exclude left space!";

/// The text a field shows for the record at address: as many blanks as the
/// attribute's bits 0..3 say, then the record's n characters. A length byte
/// above 18 reads on into the following bytes (nothing is repaired), up to
/// the end of the image.
std::string visible_text(const ConfigImage& image, int address);

enum class StoreResult { Stored, TooLong };

/// Stores an edited field text into the record at address: trailing blanks
/// are dropped, up to 15 leading blanks go into the attribute's bits 0..3
/// (its bits 4..7 are kept), leading blanks beyond 15 stay in the text, an
/// empty text becomes one blank. For the logo, 0x03B bits 0..1 become 0 for
/// an empty text and 2 otherwise. A text of more than 18 characters after
/// its leading blanks, or one that would need more than 18 characters in
/// the record, is refused (TooLong) and the record is left as it was.
StoreResult store_prompt_text(ConfigImage& image, int address, std::string_view text,
                              bool logo);

enum class Align { Left, Center, Right };

/// The alignment buttons: the text without leading and trailing blanks, put
/// left, centred or right in a field of limit characters.
std::string align_text(std::string_view text, Align how, int limit);

/// The 20 bytes the default button lays into the record at address for the
/// prompt language of cboLng item list_index.
std::span<const uint8_t, 20> default_record(int address, int list_index);
/// The default button: the record's default, and for French and German
/// also their history pair, whichever record it was.
void load_default_record(ConfigImage& image, int address, int list_index);

/// The prompt language list: the logo shown, the language code into 0x03A
/// and 0x03E, and the language's prompt table, FLASH ONLY record and (French
/// and German) history pair laid into the image.
void select_language(ConfigImage& image, int list_index);

}  // namespace vx

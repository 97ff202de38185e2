// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Language codes shared by the national character set (0x03A), the prompt
// language (0x03E) and the logo font (0x03F): 2 English, 5 Spanish, 6 French,
// 8 German, 11 Danish, 15 Swedish; in 0x03F, 0 is English in the large font.

#include <array>
#include <optional>

#include "core/image/config_image.h"

namespace vx {

/// The national character set of the prompt texts.
inline constexpr BitField charset_code_field{0x03A, 0, 4};
/// Whether the pager shows the power-up logo: 2 shown, 0 not.
inline constexpr BitField logo_shown_field{0x03B, 0, 2};
/// Source prompts: their order (0 forward, 1 backward) and on (1) or off.
inline constexpr BitField source_order_field{0x03B, 5, 1};
inline constexpr BitField source_on_field{0x03B, 6, 1};
inline constexpr BitField language_code_field{0x03E, 0, 4};
inline constexpr BitField logo_font_field{0x03F, 0, 4};

/// Codes of the prompt language list cboLng, by list index.
inline constexpr std::array<int, 6> language_codes = {2, 5, 6, 8, 11, 15};
/// Codes of the logo font list cboLogo, by list index.
inline constexpr std::array<int, 7> logo_font_codes = {0, 2, 5, 6, 8, 11, 15};

/// The cboLng index that shows a prompt language code: 0, 1 and 2 show as
/// English; a code of no language selects nothing.
std::optional<int> language_index_for_code(int code);
/// The cboLogo index that shows a logo font code: 0 and 1 show as
/// "English(Large)"; a code of no font selects nothing.
std::optional<int> logo_index_for_code(int code);

/// Stores the logo font of list index.
void apply_logo_font(ConfigImage& image, int list_index);

/// The source prompt list: 0 "Disable", 1 "Forward", 2 "Backward".
int source_prompt_index(const ConfigImage& image);
/// Stores a source prompt list entry ("Disable" leaves the order as it is).
void apply_source_prompt_index(ConfigImage& image, int list_index);

}  // namespace vx

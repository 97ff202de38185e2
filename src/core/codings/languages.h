#pragma once
// Language codes shared by the national character set (0x03A), the prompt
// language (0x03E) and the logo font (0x03F): 2 English, 5 Spanish, 6 French,
// 8 German, 11 Danish, 15 Swedish; in 0x03F, 0 is English in the large font.

#include <array>
#include <optional>

namespace vx {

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

}  // namespace vx

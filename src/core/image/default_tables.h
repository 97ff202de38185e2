// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The factory content of the pager's configuration memory, laid into the
// image at start and copied again piecewise by the prompt "default" button.

#include <cstdint>
#include <span>
#include <string_view>

namespace vx {

inline constexpr int default_settings_at = 0x000;
inline constexpr int default_prompts_at = 0x100;
inline constexpr int default_misc_at = 0x36C;
inline constexpr int default_ext_at = 0x400;
inline constexpr int default_source_prompts_at = 0x540;

/// 0x000..0x0FF: synthesiser, options, capcodes, menu list, alert lengths.
std::span<const uint8_t, 256> default_settings();
/// 0x100..0x36B: the English prompt records (31 of 20 bytes).
std::span<const uint8_t, 620> default_prompts();
/// 0x36C..0x3FF: function bits, password, history prompts, version field.
std::span<const uint8_t, 148> default_misc();
/// 0x400..0x53F: extended settings, the CHARGING prompt, the battery byte.
std::span<const uint8_t, 320> default_ext();
/// 0x540..0x7FF: 32 source prompts, their switches and the menu key bytes.
std::span<const uint8_t, 704> default_source_prompts();

/// The program's model and version, written into 0x3E1..0x3EE at start.
inline constexpr std::string_view version_stamp = "VX420   V01.08";
inline constexpr int version_stamp_at = 0x3E1;
/// The first five characters name the model that pagers and files must carry.
inline constexpr std::string_view model_name = version_stamp.substr(0, 5);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pager's own four-digit password, one decimal digit per byte: the first
// digit at 0x3B3, then 0x3B2, 0x3B1, and the last digit at 0x3B0.

#include <string>
#include <string_view>

#include "core/codings/entry_check.h"
#include "core/image/config_image.h"

namespace vx {

inline constexpr char msg_password_range[] = "Please insert a number between 0000 to 9999";

/// The stored digits as the box shows them, first digit first.
std::string password_text(const ConfigImage& image);

/// Stores 0..9999 as four digits, missing leading digits as 0.
void store_password(ConfigImage& image, int value);

/// The check at every key release: an empty box does nothing; a text that
/// is not a number, or a number that is not plain digits (a sign, a point,
/// an exponent), is refused as not decimal; a number outside 0..9999 or
/// longer than four characters is refused as out of range.
EntryCheck check_password_entry(std::string_view text);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row in doubt is settled by reading back the pager it was being written
// to. What matters is whether that pager can ring for any of the row's
// capcodes: then it keeps the row (it is written again onto it), and no
// other pager may get them. A write cut off half-way can leave them in
// either bank, so both are looked at, checked or not.

#include <QString>
#include <optional>
#include <span>

#include "core/image/config_image.h"

namespace vx {

/// Where the banks hold a capcode that the row's image has switched on
/// ("capcode 1200301 in bank 0"), or nothing when neither holds any.
std::optional<QString> row_found_in_banks(const ConfigImage& row_image, std::span<const uint8_t> bank0,
                                          std::span<const uint8_t> bank1);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a verify finds when the pager does not hold what it should: the
// differences between the image it should hold and its bank 0, by setting.
// One rule for the window's Changes window after "Verify Error", for the
// command line's verify and for the programming log. The write mark (0x3E0)
// and the bank's trailer are left out, as the verify leaves them out.

#include <QString>
#include <span>

#include "core/catalogue/field_diff.h"

namespace vx {

/// The pager's bank as the program would hold it beside the expected image
/// (PC characters): the bank's bytes with its prompt texts converted, the
/// write mark, the trailer and the file-only bytes from the expected image.
ConfigImage pager_image_for_comparison(const ConfigImage& expected,
                                       std::span<const uint8_t> bank);

/// What differs from the expected image (PC characters) to the bank.
ImageDiff verify_differences(const ConfigImage& expected, std::span<const uint8_t> bank);

/// The differences on one line, as the programming log keeps them:
/// "alerts.tone Music 1 -> Music 5; 0x070 41 -> 5a".
QString differences_summary(const ImageDiff& d);

}  // namespace vx

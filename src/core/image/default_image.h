// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/image/config_image.h"

namespace vx {

/// The factory image before any frequency range or table file is applied:
/// erased memory, the five default tables and the fixed bytes.
ConfigImage build_default_image_bytes();

/// Writes the version stamp into 0x3E1..0x3EE.
void write_version_stamp(ConfigImage& image);

}  // namespace vx

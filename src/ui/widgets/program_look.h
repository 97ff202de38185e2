// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of every window of the program, whatever the desktop: the
// Fusion style and DejaVu Sans at 9 points, the sizes the pages are
// designed for.

namespace vx {

/// Sets the application's style and font; call once the application exists.
void apply_program_look();

}  // namespace vx

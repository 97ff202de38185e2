// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's first size: the design size when the screen has room
// for it, else the largest size of the same proportions that fits.

#include <QSize>

namespace vx {

/// The client size for a window whose client area is designed at design,
/// when room is what the screen leaves for the client area (its available
/// area less the window frame and the menu bar).
QSize fitted_client_size(QSize design, QSize room);

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's first size: the design size when the screen has room
// for it, else the largest size of the same proportions that fits. A
// window of the program's own (Program From List) gets its design size or
// what the screen has room for, centred on the window it belongs to.

#include <QSize>

class QWidget;

namespace vx {

/// The client size for a window whose client area is designed at design,
/// when room is what the screen leaves for the client area (its available
/// area less the window frame and the menu bar).
QSize fitted_client_size(QSize design, QSize room);

/// Sizes w at its design size, or smaller where its screen (anchor's) has
/// less room, its frame included, and centres it on anchor, inside the
/// screen.
void fit_window_to_screen(QWidget* w, QSize design, QWidget* anchor);

}  // namespace vx

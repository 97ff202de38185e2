// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the program's borderless windows share (splash, About, the
// transfer dialog): a stretched blue background and white captions on it.

#include <QLabel>
#include <QRect>

namespace vx {

/// Paints the background picture over the whole window, with a thin edge.
void paint_dialog_background(QWidget* window);
/// A white caption on the background, in the given size and weight.
QLabel* dialog_label(QWidget* parent, const char* name, const QString& text, QRect at,
                     int point_size, bool bold = false);

}  // namespace vx

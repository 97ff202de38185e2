// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which the Tab key visits a window's controls: the order a
// page is read in, frame by frame, top to bottom and left to right,
// leaving out what is hidden, disabled or never takes the keyboard.

#include <QList>

class QWidget;

namespace vx {

/// The controls under container that Tab stops at, in reading order. A
/// child holding controls of its own (a frame, a panel) is read as a whole
/// where it stands.
QList<QWidget*> tab_stops(const QWidget* container);

}  // namespace vx

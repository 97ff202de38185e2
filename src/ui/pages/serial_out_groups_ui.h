// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header and trailer entry boxes: a line edit that always shows its 21
// groups of two hexadecimal digits ("1B;0D;__; ... __"). The digits are typed
// over the blanks; Backspace and Delete blank them again; the cursor keys
// move as usual. Nothing else edits the text, so it always keeps its groups.

#include <string>

class QKeyEvent;
class QLineEdit;

namespace vx {

/// Gives the box its blank groups and shuts the ways around the keys
/// (context menu, drops).
void make_group_box(QLineEdit* box);

/// The box's groups filled from the first with the digits.
void fill_groups(QLineEdit* box, const std::string& digits);

/// Keys the box handles itself without changing the text: cursor movement,
/// selection, copy, and modifier keys on their own.
bool leaves_groups_alone(const QKeyEvent& e);

/// Applies a digit, Backspace or Delete to the groups.
void edit_groups(QLineEdit* box, const QKeyEvent& e);

}  // namespace vx

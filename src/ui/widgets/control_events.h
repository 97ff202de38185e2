// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four control events the editors react to, taken from Qt's events:
// GotFocus and LostFocus (focus moved by the user or the program; a window
// being activated or deactivated, as when a message box opens, is neither),
// KeyPress (may swallow the key) and KeyUp.

#include <QKeyEvent>
#include <functional>

class QWidget;

namespace vx::events {

void on_got_focus(QWidget* control, std::function<void()> handler);
void on_lost_focus(QWidget* control, std::function<void()> handler);
/// The handler returns true to swallow the key.
void on_key_press(QWidget* control, std::function<bool(QKeyEvent&)> handler);
void on_key_up(QWidget* control, std::function<void(QKeyEvent&)> handler);

/// Return or Enter.
bool is_enter(const QKeyEvent& e);

/// Runs move (which moves the focus) without a LostFocus: the field that
/// loses the focus stores nothing. For an image about to be replaced whole,
/// where an entry left pending in a field has nothing to go into.
void without_lost_focus(const std::function<void()>& move);

}  // namespace vx::events

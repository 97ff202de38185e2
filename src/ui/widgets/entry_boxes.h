// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces the entry boxes of the pages and dialogs share.

#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QLineEdit;

namespace vx {

/// The name of a control array's element: "txtAddr(3)".
inline QString indexed(const char* name, int index) {
    return QString("%1(%2)").arg(name).arg(index);
}

/// A dialog's control, named and placed.
template <class W>
W* place_child(QWidget* parent, const QString& name, QRect at) {
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(at);
    return w;
}

/// The whole text is selected when the box gets the focus, so that typing
/// replaces it.
void select_all_on_focus(QLineEdit* box);

/// Shows a stored value whole. Qt would cut a text longer than the box's
/// limit, and the box would then show (and on leaving store) a value the
/// image does not hold; a longer stored value (erased memory) widens the
/// limit instead, and a normal one sets it back to what the keyboard may
/// type.
void show_stored_text(QLineEdit* box, const QString& text, int typed_limit);

/// A key that types a character (Backspace, Enter and control characters
/// included), as opposed to Delete and the keys that move the cursor or the
/// focus.
bool is_character_key(const QKeyEvent& e);

}  // namespace vx

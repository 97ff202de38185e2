// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/serial_out_groups_ui.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/codings/serial_out_caps.h"

namespace vx {

// Filling with no digits gives the box its all-blank groups, so it never starts as an empty line
// edit that the group editing could not work on.
void make_group_box(QLineEdit* box) {
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    fill_groups(box, {});
}

void fill_groups(QLineEdit* box, const std::string& digits) {
    box->setText(QString::fromStdString(cap_groups_text(digits)));
    // setText leaves the cursor at the end; putting it back at 0 makes the first typed digit land
    // in the first group.
    box->setCursorPosition(0);
}

bool leaves_groups_alone(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Insert:
            return true;
        default:
            // Any key not listed here, and not Copy or Select All, goes to the caller's key
            // handler instead of the line edit's own editing.
            return e.matches(QKeySequence::Copy) || e.matches(QKeySequence::SelectAll);
    }
}

void edit_groups(QLineEdit* box, const QKeyEvent& e) {
    const std::string shown = box->text().toStdString();
    const int cursor = box->cursorPosition();
    // With nothing selected, the selection is taken as zero characters at the cursor: cursor 3
    // gives sel_start 3 and sel_length 0, so the cap_* functions need no separate no-selection
    // case.
    const int sel_start = box->hasSelectedText() ? box->selectionStart() : cursor;
    const int sel_length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
    CapEdit edit;
    // A key whose text is not exactly one character (a bare function key, for one) leaves the box
    // unchanged.
    if (e.key() == Qt::Key_Backspace)
        edit = cap_backspace(shown, cursor, sel_start, sel_length);
    else if (e.key() == Qt::Key_Delete)
        edit = cap_delete(shown, cursor, sel_start, sel_length);
    else if (e.text().size() == 1)
        edit = cap_type(shown, cursor, sel_start, sel_length, char(e.text()[0].unicode()));
    else
        return;
    // The whole text is replaced, and setText moves the cursor to the end, so the cursor from the
    // edit has to be set after it.
    box->setText(QString::fromStdString(edit.shown));
    box->setCursorPosition(edit.cursor);
}

}  // namespace vx

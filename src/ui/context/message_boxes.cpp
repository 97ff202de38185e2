// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace vx {

namespace {
const char* const title = "VX420 Programmer";

QMessageBox::Icon qt_icon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QWidget* owner() { return QApplication::activeWindow(); }

// A message with no window to sit on (one shown while the main window loads
// behind the splash) stays on top, so that the always-on-top splash cannot
// hide the box the user has to answer.
void keep_ownerless_on_top(QMessageBox& box) {
    if (!box.parentWidget()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
}
}  // namespace

void MessageBoxes::show(const QString& text, MsgIcon icon) {
    QMessageBox box(qt_icon(icon), title, text, QMessageBox::Ok, owner());
    keep_ownerless_on_top(box);
    box.exec();
}

bool MessageBoxes::ask_yes_no(const QString& text, MsgIcon icon) {
    QMessageBox box(qt_icon(icon), title, text, QMessageBox::Yes | QMessageBox::No, owner());
    keep_ownerless_on_top(box);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vx

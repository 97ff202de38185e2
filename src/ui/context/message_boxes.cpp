// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/message_boxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "ui/context/messages_over.h"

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

/// The window the box belongs to: the dialog an operation runs in, else
/// the active window.
QWidget* owner() {
    if (QWidget* over = MessagesOver::current()) return over;
    return QApplication::activeWindow();
}

/// Makes the box ready to show: centred on its owner, above everything
/// when it has none, and wide enough for its title.
void prepare(QMessageBox& box) {
    // A message with no window to sit on (one shown while the main window
    // loads behind the splash) stays on top, so that the always-on-top
    // splash cannot hide the box the user has to answer.
    if (!box.parentWidget()) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // A short message ("Verify Error") makes a box narrower than its title
    // bar needs: the title would be cut to "VX420 Pro...".
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(message_title_room(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
}  // namespace

int message_title_room(const QWidget& box) {
    // The title bar's font is the window system's, bold on most desktops and
    // often larger; its buttons and icon take a few text heights beside it.
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(box.windowTitle()) + 6 * fm.height();
}

void MessageBoxes::show(const QString& text, MsgIcon icon) {
    QMessageBox box(qt_icon(icon), title, text, QMessageBox::Ok, owner());
    prepare(box);
    box.exec();
}

bool MessageBoxes::ask_yes_no(const QString& text, MsgIcon icon) {
    QMessageBox box(qt_icon(icon), title, text, QMessageBox::Yes | QMessageBox::No, owner());
    prepare(box);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vx

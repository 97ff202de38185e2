// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/modal_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace vx::test {

void show_modal_boxes(RecordingMessages& messages) {
    messages.on_show = [](const QString& text) {
        QWidget* owner = QApplication::activeWindow();
        QMessageBox box(QMessageBox::NoIcon, "VX420 Programmer", text, QMessageBox::Ok, owner);
        QTimer::singleShot(0, &box, [&box] { box.accept(); });
        box.exec();
        // The window system gives the activation back to the owner only
        // after the box has gone, when the code that showed the box has
        // moved on.
        if (owner)
            QTimer::singleShot(0, owner, [owner] {
                owner->activateWindow();
                QApplication::setActiveWindow(owner);
            });
    };
}

}  // namespace vx::test

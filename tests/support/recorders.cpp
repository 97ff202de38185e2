// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recorders.h"

#include <QCoreApplication>
#include <QThread>

namespace vx::test {

void VirtualPump::process_events() {
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        QCoreApplication::processEvents();
        if (on_events) on_events();
        return;
    }
    // A box's thread waits: the test's hook runs on the window's thread,
    // with the operation held at this point until it returns (and after
    // everything the operation has shown so far).
    if (on_events)
        QMetaObject::invokeMethod(
            app, [this] { if (on_events) on_events(); }, Qt::BlockingQueuedConnection);
}

}  // namespace vx::test

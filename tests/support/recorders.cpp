// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recorders.h"

#include <QCoreApplication>
#include <QThread>

namespace vx::test {

void VirtualPump::process_events() {
    QCoreApplication::processEvents();
    if (on_events) on_events();
}

void VirtualPump::checkpoint() {
    QCoreApplication* app = QCoreApplication::instance();
    // An operation run on the test's own thread (the transfers' tests).
    if (QThread::currentThread() == app->thread()) return process_events();
    // A box's thread waits: the test's hook runs on the window's thread,
    // with the operation held at this point until it returns (and after
    // everything the operation has shown so far).
    if (on_events)
        QMetaObject::invokeMethod(
            app, [this] { if (on_events) on_events(); }, Qt::BlockingQueuedConnection);
}

}  // namespace vx::test

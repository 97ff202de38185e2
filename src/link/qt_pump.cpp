// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt_pump.h"

#include <QCoreApplication>
#include <QThread>

namespace vx {

void QtPump::process_events() {
    // Only the window's thread has window events; a programmer box's thread
    // waits on its port and runs nothing else in between.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPump::sleep_ms(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt_pump.h"

#include <QCoreApplication>
#include <QThread>

namespace vx {

void QtPump::process_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtPump::sleep_ms(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace vx

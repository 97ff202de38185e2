// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt_pump.h"

#include <QThread>

namespace vx {

void QtPump::sleep_ms(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace vx

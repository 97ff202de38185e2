// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recorders.h"

#include <QCoreApplication>

namespace vx::test {

void VirtualPump::process_events() {
    QCoreApplication::processEvents();
    if (on_events) on_events();
}

}  // namespace vx::test

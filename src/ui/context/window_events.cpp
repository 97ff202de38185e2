// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/context/window_events.h"

#include <QCoreApplication>

namespace vx {

namespace {

class QtWindowEvents : public WindowEvents {
public:
    // AllEvents runs the events already pending, of every kind, without waiting for new ones.
    void process_events() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

}  // namespace

WindowEvents& qt_window_events() {
    // A single function-local instance is shared by every caller and made on the first call.
    static QtWindowEvents events;
    return events;
}

}  // namespace vx

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/pump.h"

#include <QElapsedTimer>

namespace vx {

/// The program's pump: the real clock, and on the window's thread Qt's
/// event loop (on a programmer box's thread there are no events to run).
class QtPump : public Pump {
public:
    QtPump() { clock_.start(); }
    void process_events() override;
    void sleep_ms(int ms) override;
    int64_t now_ms() override { return clock_.elapsed(); }

private:
    QElapsedTimer clock_;
};

}  // namespace vx

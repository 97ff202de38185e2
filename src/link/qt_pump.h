// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/pump.h"

#include <QElapsedTimer>

namespace vx {

/// The program's pump: Qt's event loop and the real clock.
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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/pump.h"

#include <QElapsedTimer>

namespace vx {

/// The program's clock: real time, and the thread's own sleep.
class QtPump : public Pump {
public:
    QtPump() { clock_.start(); }
    void sleep_ms(int ms) override;
    int64_t now_ms() override { return clock_.elapsed(); }

private:
    QElapsedTimer clock_;
};

}  // namespace vx

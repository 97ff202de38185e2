// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock of a box's waits. Every operation runs on its box's own thread
// and waits there by sleeping and looking at a millisecond clock. The
// program uses the real clock; tests use a virtual one, so that time-outs
// cost nothing.

#include <cstdint>

namespace vx {

class Pump {
public:
    virtual ~Pump() = default;
    /// Sleeps ms milliseconds.
    virtual void sleep_ms(int ms) = 0;
    /// A millisecond clock.
    virtual int64_t now_ms() = 0;
    /// A point in an operation (a byte sent, an empty poll, a step of a
    /// wait) where a test's clock may hold the operation to look in. The
    /// program's clock does nothing here.
    virtual void checkpoint() {}
};

}  // namespace vx

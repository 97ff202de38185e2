// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting without threads: every wait of the program lets pending window
// events run, sleeps a little and looks at a millisecond clock. The program
// uses the real clock; tests use a virtual one so that time-outs cost nothing.

#include <cstdint>

namespace vx {

class Pump {
public:
    virtual ~Pump() = default;
    /// Lets pending window events run once.
    virtual void process_events() = 0;
    /// Sleeps ms milliseconds (without running events).
    virtual void sleep_ms(int ms) = 0;
    /// A millisecond clock.
    virtual int64_t now_ms() = 0;
};

}  // namespace vx

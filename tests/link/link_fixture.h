// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame-protocol link over a port that a test scripts byte by byte, or
// over the simulated programmer, on the virtual clock.

#include <deque>
#include <vector>

#include "core/image/config_image.h"
#include "link/programmer_link.h"
#include "link/serial_link.h"
#include "link/simulated_programmer.h"
#include "support/recorders.h"

namespace vx::test {

/// A port whose incoming bytes the test queues and whose output it reads.
class ScriptedPort : public SerialLink {
public:
    int open() override {
        if (opened) return -1;
        opened = true;
        return 0;
    }
    int set_line() override { return opened ? 0 : -1; }
    void close() override { opened = false; }
    void flush() override {
        ++flushes;
        incoming.clear();
    }
    void write(std::span<const uint8_t> bytes) override {
        if (opened) written.insert(written.end(), bytes.begin(), bytes.end());
    }
    int status() override { return opened ? 0 : -1; }
    int bytes_waiting() override { return opened ? int(incoming.size()) : 0; }
    int next_byte() override {
        const uint8_t b = incoming.front();
        incoming.pop_front();
        return b;
    }
    void queue(std::initializer_list<uint8_t> bytes) { incoming.insert(incoming.end(), bytes); }

    bool opened = true;
    std::vector<uint8_t> written;
    std::deque<uint8_t> incoming;
    int flushes = 0;
};

template <class Port>
struct LinkOn {
    Port port;
    LinkState state;
    VirtualPump pump;
    RecordingMessages messages;
    ConfigImage image;
    ProgrammerLink link{port, state, pump, messages};
};

using ScriptedLink = LinkOn<ScriptedPort>;

/// The link over the simulated programmer, on the virtual clock.
struct SimLink : LinkOn<SimulatedProgrammer> {
    SimLink() { port.set_clock([this] { return double(pump.now_ms()); }); }
};

}  // namespace vx::test

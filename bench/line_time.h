// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time the serial line needs for an operation's requests and answers:
// every byte at 19200 baud, the one-second pause after the link test's
// preamble, and the box's erase time. A twin of the box, not paced, is
// given the same requests and its answers are counted.

#include <vector>

#include "link/frame.h"
#include "link/simulated_programmer.h"

namespace vx::bench {

/// One byte on the line: start bit, 8 data bits, stop bit at 19200 baud.
inline constexpr double byte_ms = 10.0 * 1000.0 / 19200.0;
inline constexpr int preamble_bytes = 3;
inline constexpr double preamble_wait_ms = 1000.0;

struct LineTime {
    long bytes_out = 0;
    long bytes_in = 0;
    int link_tests = 0;
    int erases = 0;
    double ms(int erase_ms) const {
        return (bytes_out + bytes_in) * byte_ms + link_tests * preamble_wait_ms +
               erases * double(erase_ms);
    }
};

inline LineTime replay(SimulatedProgrammer& twin, const std::vector<SimRequest>& requests,
                       size_t from) {
    LineTime t;
    for (size_t i = from; i < requests.size(); ++i) {
        const FrameRequest& r = requests[i].request;
        std::vector<uint8_t> frame = build_frame(r.seq, r.kind, r.address, r.count, r.data);
        stuff_frame(frame);
        frame.push_back(ETX);
        t.bytes_out += long(frame.size());
        if (r.kind.command == link_test.command) {
            ++t.link_tests;
            t.bytes_out += preamble_bytes;
        }
        if (r.kind.command == erase_bank.command) ++t.erases;
        twin.receive(frame);
        std::vector<uint8_t> answer;
        twin.take_due(answer);
        t.bytes_in += long(answer.size());
    }
    return t;
}

}  // namespace vx::bench

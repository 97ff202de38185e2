// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Talking to the VX800 programmer box on the chosen port: sending request
// frames, collecting acknowledgements and reply frames, the link test, and
// the waits in between. It runs on its box's own thread: every wait polls
// the port and looks at the stop request, so that a Cancel click or an
// interrupt gets through at the next poll.
//
// Every exchange says whether it worked: an acknowledged request returns
// false when its acknowledgement is missing or wrong, a read returns its
// reply marked as lost when it did not arrive in time. A receive time-out
// also tells the user "Transmit Error !" at once (not during a link test).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "link/frame.h"
#include "link/link_state.h"

namespace vx {

class ConfigImage;
class Messages;
class Pump;
class SerialLink;

/// Empty polls before a byte counts as lost, and the pause after each.
inline constexpr int byte_polls = 101;
inline constexpr int poll_interval_ms = 50;
inline constexpr int quiet_poll_interval_ms = 3;
/// The box needs a second after the preamble before it takes a frame.
inline constexpr int preamble_wait_ms = 1000;

class ProgrammerLink {
public:
    ProgrammerLink(SerialLink& port, LinkState& state, Pump& pump, Messages& messages);

    /// Called once for every byte sent (the transfer dialog's progress bar).
    void set_progress(std::function<void()> step) { progress_ = std::move(step); }

    /// A request to stop at the next safe point (an interrupt, a program
    /// that is closing), raised from anywhere, a signal handler included.
    /// Once it is up no further frame goes out and every wait gives up at
    /// once, silently: the frame on the line is finished or abandoned, and
    /// the operation closes the port and ends as interrupted.
    void set_stop_request(std::function<bool()> asked) { stop_ = std::move(asked); }
    /// The stop request was seen: the operation ended early on it.
    bool stopped() const { return stopped_; }

    SerialLink& port() { return port_; }
    LinkState& state() { return state_; }
    Pump& pump() { return pump_; }
    /// Where the operations tell the user and ask their questions.
    Messages& messages() { return messages_; }

    /// Opens the port and sets 19200 baud 8N1; on failure the port is closed.
    bool open_port();
    void close_port();

    /// Opens the port and runs one link test; on success the port stays
    /// open for the operation that follows, on failure it is closed.
    bool link_programmer();
    /// One link test on an open port: preamble, one second, flush, then a
    /// quiet link_test request. True when it was acknowledged.
    bool test_link();

    /// Builds, stuffs and sends one request; for requests other than reads
    /// waits for the acknowledgement. False when it is missing or wrong.
    /// A write request carries image[address - bank base + i].
    bool send_frame(int32_t address, uint16_t count, uint8_t command, uint8_t subcommand,
                    uint8_t bank, const ConfigImage* image = nullptr);
    bool send_frame(RequestKind kind, int32_t address, uint16_t count, uint8_t bank,
                    const ConfigImage* image = nullptr) {
        return send_frame(address, count, kind.command, kind.subcommand, bank, image);
    }

    /// Reads n raw bytes into buffer (resized to what arrived). False on a
    /// time-out (queues flushed, "Transmit Error !" unless a link test is
    /// running) or at once, silently, when the port is not open.
    bool read_bytes(std::vector<uint8_t>& buffer, int n);

    /// Collects one reply frame up to its closing 0x03 into buffer (still
    /// stuffed). A 0x03 that comes before more than 14 bytes are stored is
    /// dropped. count is set only on success. A time-out, or a reply longer
    /// than capacity, fails like read_bytes (the message always shows).
    bool read_reply(std::vector<uint8_t>& buffer, int& count, int capacity);

    /// The reply of a read exchange: the data from offset 14 (at most the
    /// count asked for), and whether the reply was lost (not received in
    /// time, or the port not open); a lost reply holds what had arrived.
    struct Reply {
        std::vector<uint8_t> data;
        bool lost = false;
    };
    /// The read exchange: a read_block request, its reply, un-stuffed.
    Reply read_block(int32_t address, uint16_t count);

    /// 0x0D 0x0D 0x03 in one write: wakes the box before a link test.
    void send_preamble();
    /// Waits ms milliseconds while the window stays responsive.
    void wait_ms(int ms);

private:
    /// Waits for one byte: up to 101 polls, interval_ms apart.
    bool wait_byte(uint8_t& byte, int interval_ms);
    void receive_failed(bool tell_user);

    SerialLink& port_;
    LinkState& state_;
    Pump& pump_;
    Messages& messages_;
    /// Whether a stop was asked for; notes it when it was.
    bool stop_requested();

    std::function<void()> progress_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    /// Set only around a link test: fast, silent polling.
    bool quiet_ = false;
};

/// Reply buffer for a read of count bytes: room for the header, the data and
/// the checksum even if every byte came stuffed.
int reply_capacity(int count);

}  // namespace vx

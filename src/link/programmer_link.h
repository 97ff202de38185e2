#pragma once
// Talking to the VX800 programmer box on the chosen port: sending request
// frames, collecting acknowledgements and reply frames, the link test, and
// the waits in between. Every wait polls the port and lets window events
// run, so the window stays alive and a Cancel click gets through.
//
// Failures are not returned up the call chain: they are recorded in
// LinkState::link_error (and a receive time-out tells the user
// "Transmit Error !"); the caller clears the flag before an exchange and
// tests it after.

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
    /// image supplies the data of write requests.
    ProgrammerLink(SerialLink& port, LinkState& state, Pump& pump, Messages& messages,
                   const ConfigImage& image);

    /// Called once for every byte sent (the transfer dialog's progress bar).
    void set_progress(std::function<void()> step) { progress_ = std::move(step); }

    SerialLink& port() { return port_; }
    LinkState& state() { return state_; }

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
    /// waits for the acknowledgement and sets link_error = -1 when it is
    /// missing or wrong. Write data is image[address - bank base + i].
    void send_frame(int32_t address, uint16_t count, uint8_t command, uint8_t subcommand,
                    uint8_t bank);
    void send_frame(RequestKind kind, int32_t address, uint16_t count, uint8_t bank) {
        send_frame(address, count, kind.command, kind.subcommand, bank);
    }

    /// Reads n raw bytes into buffer (resized to what arrived). False on a
    /// time-out (queues flushed, "Transmit Error !" unless quiet_link,
    /// link_error = -1) or at once, silently, when the port is not open.
    bool read_bytes(std::vector<uint8_t>& buffer, int n);

    /// Collects one reply frame up to its closing 0x03 into buffer (still
    /// stuffed). A 0x03 that comes before more than 14 bytes are stored is
    /// dropped. count is set only on success. A time-out, or a reply longer
    /// than capacity, fails like read_bytes (the message always shows).
    bool read_reply(std::vector<uint8_t>& buffer, int& count, int capacity);

    /// The read exchange: a read_block request, its reply, un-stuffed; the
    /// data from offset 14 is returned (at most count bytes). When link_error
    /// is set afterwards the reply was lost (on a port that is not open it is
    /// set too, without a message); the bytes are what had arrived.
    std::vector<uint8_t> read_block(int32_t address, uint16_t count);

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
    const ConfigImage& image_;
    std::function<void()> progress_;
};

/// Reply buffer for a read of count bytes: room for the header, the data and
/// the checksum even if every byte came stuffed.
int reply_capacity(int count);

}  // namespace vx
